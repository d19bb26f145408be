#pragma once
// Drops a one-shot particle object at its entity now and then: at random intervals it makes a
// random archetype of its list at its position, while that position is on the main camera's screen.
#include "foundation/CoolDown.h"
#include "foundation/Property.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>
#include <vector>

class SparkParticlesComponent : public StateMachineComponent {
public:
    SparkParticlesComponent();
    SparkParticlesComponent(const SparkParticlesComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // "particle_archetypes" only.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    // The one state, "Emit", entered at the first update.
    void Initialize() override;

    const CoolDown& getTimer() const { return timer; }
    const std::vector<std::string>& getParticleArchetypes() const { return particle_archetypes; }

private:
    void EmitUpdate();

    // Starts finished at 0 s: the first update spawns.
    CoolDown timer;

public:
    Property<float> max_time{"Maximun time between emmisions", 5.0f};
    Property<float> min_time{"Minimun time between emissions", 1.0f};

private:
    std::vector<std::string> particle_archetypes;
};
