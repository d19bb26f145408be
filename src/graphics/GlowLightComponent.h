#pragma once
// Sits on a light and makes the light's alpha follow the flicker of a glowing object (or of its
// own glow), so that the object and the light it casts pulse together.
#include "foundation/Property.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class Entity;

class GlowLightComponent : public StateMachineComponent {
public:
    GlowLightComponent();
    // Copies the two settings; the copy has no states and tracks nothing until it is initialised.
    GlowLightComponent(const GlowLightComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // "track_myself" and "original_alpha", each only when present.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    // The "Glow" state; the alpha to scale (from the light's colour unless given); the tracked
    // glow learns its light.
    void Initialize() override;

    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;

    void setObjectToTrack(const std::shared_ptr<Entity>& entity);

    Property<Factory::CogPath> object_to_track{"object_to_track", Factory::CogPath()};
    bool track_myself = false;
    // Factor of the glow alpha; below 0 until taken from the light's colour.
    float original_alpha = -1.0f;

private:
    // Resolved again every frame: a tracked object that is gone leaves the last alpha.
    void GlowUpdate();
};
