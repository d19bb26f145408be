#pragma once
// Lets a scene retune the particle effect of one placed object: the values the scene gives under
// their labels go into the first emitter of the entity's particle system when the entity is
// initialised, and the component then removes itself.
#include "foundation/Color.h"
#include "foundation/Property.h"
#include "foundation/Vector2.h"
#include "objects/Component.h"

class ParticleEmitter;

class ParticleEditableComponent : public Component {
public:
    // A labelled value and whether the last editor read found its label.
    template <class T> struct Editable {
        Property<T> property;
        bool set = false;
        void Read(const Json::Value& object) { set = property.ReadEditable(object); }
    };

    ParticleEditableComponent();
    ParticleEditableComponent(const ParticleEditableComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    // Copies the values the scene gave and leaves the entity; nothing, and it stays, without a
    // particle system or an emitter.
    void Initialize() override;

    Editable<float> lifetime_min{{"lifetime_min", 0.0f}};
    Editable<float> lifetime_max{{"lifetime_max", 0.0f}};
    Editable<unsigned> emit_rate_per_second_min{{"emit_rate_per_second_min", 1u}};
    Editable<unsigned> emit_rate_per_second_max{{"emit_rate_per_second_max", 1u}};
    Editable<Vector2> scale_start_min{{"scale_start_min", Vector2()}};
    Editable<Vector2> scale_start_max{{"scale_start_max", Vector2()}};
    Editable<Vector2> scale_end_min{{"scale_end_min", Vector2()}};
    Editable<Vector2> scale_end_max{{"scale_end_max", Vector2()}};
    Editable<float> direction_start_min{{"direction_start_min", 0.0f}};
    Editable<float> direction_start_max{{"direction_start_max", 360.0f}};
    Editable<float> direction_end_min{{"direction_end_min", 0.0f}};
    Editable<float> direction_end_max{{"direction_end_max", 360.0f}};
    Editable<float> velocity_start_min{{"velocity_start_min", 0.0f}};
    Editable<float> velocity_start_max{{"velocity_start_max", 0.0f}};
    Editable<float> velocity_end_min{{"velocity_end_min", 0.0f}};
    Editable<float> velocity_end_max{{"velocity_end_max", 0.0f}};
    Editable<float> rotation_start_min{{"rotation_start_min", 0.0f}};
    Editable<float> rotation_start_max{{"rotation_start_max", 0.0f}};
    Editable<float> rotation_end_min{{"rotation_end_min", 0.0f}};
    Editable<float> rotation_end_max{{"rotation_end_max", 0.0f}};
    Editable<Color> color_start_min{{"color_start_min", Color()}};
    Editable<Color> color_start_max{{"color_start_max", Color()}};
    // Both ends of the mid colour share one label: one scene value sets the whole range.
    Editable<Color> color_mid_min{{"color_mid_max", Color()}};
    Editable<Color> color_mid_max{{"color_mid_max", Color()}};
    Editable<Color> color_end_min{{"color_end_min", Color()}};
    Editable<Color> color_end_max{{"color_end_max", Color()}};

private:
    // Calls f on every value with its label, in declaration order.
    template <class Self, class F> static void ForEach(Self& self, F f);
    void Apply(ParticleEmitter& emitter) const;
};
