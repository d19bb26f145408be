/*
 * Runs two countdowns side by side in a single state, "Emit". The suction countdown raises the
 * energy by a step and shows the rest on the bar; the emission countdown places a burst of arcs on
 * the machine and draws the next random interval. They are linked through suctionInterval: a value
 * drawn by a burst also becomes the length of the suction countdown, but only when that one next
 * restarts. The electroshock sound is not part of this cycle and is left to callers.
 */
#include "game/level/TortureMachineComponent.h"

#include "foundation/Log.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"
#include "sound/SoundComponent.h"

void TortureMachineComponent::Load(const Json::Value& value) {
    StateMachineComponent::Load(value);
}

bool TortureMachineComponent::ReadEditable(const Json::Value& object) {
    noAutomaticEmission.ReadEditable(object);
    suctionInterval.ReadEditable(object);
    return false;
}

void TortureMachineComponent::WriteEditable(Json::Value& object) const {
    noAutomaticEmission.WriteEditable(object);
    suctionInterval.WriteEditable(object);
}

void TortureMachineComponent::Initialize() {
    AddState(this, "Emit", &TortureMachineComponent::EmitEnter, &TortureMachineComponent::EmitUpdate,
             nullptr);
    SetInitialState("Emit");
}

// One warning per machine: after the first missing part, later ones go unreported.
void TortureMachineComponent::Warn(const char* missing) {
    if (warned)
        return;
    warned = true;
    GetLogStream() << "WARNING TortureMachineComponent: the machine has no " << missing << "." << std::endl;
}

std::shared_ptr<LifeBarRenderableComponent> TortureMachineComponent::Bar() {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    const auto bar =
        hierarchy ? hierarchy->GetChildComponent<LifeBarRenderableComponent>("energy_bar") : nullptr;
    if (!bar)
        Warn("\"energy_bar\" with a LifeBarRenderableComponent");
    return bar;
}

void TortureMachineComponent::SpawnParticles() {
    const std::shared_ptr<Entity> arcs = Factory::CreateArchetype("torture_machine_particles", true);
    const auto to = arcs ? arcs->GetComponent<TransformComponent>() : nullptr;
    const auto from = GetOwnerComponent<TransformComponent>();
    if (!to || !from) {
        Warn("arcs to burst");
        return;
    }
    // The place is copied once, so the arcs do not follow a machine that moves afterwards.
    Transform& placed = to->transform.value;
    placed.translation = from->transform.value.translation;
    placed.scale = from->transform.value.scale;
    placed.orientation = from->transform.value.orientation;
}

void TortureMachineComponent::PlayElectroshock() {
    if (const auto sound = GetOwnerComponent<SoundComponent>())
        sound->Play("electroshock");
    else
        Warn("SoundComponent");
}

void TortureMachineComponent::SetEnergyBar(float value) {
    if (const auto bar = Bar())
        bar->SetPercentage(1.0f - value);
}

void TortureMachineComponent::EmitEnter() {
    if (const auto bar = Bar())
        bar->SetPercentage(0.6f);
    energy = 0.6f;
    suctionInterval.value = baseInterval;
    suction.duration = suctionInterval.value;
    emission.duration = firstEmissionDelay;
    suction.Reset();
    emission.Reset();
}

void TortureMachineComponent::EmitUpdate() {
    // Returns before either countdown advances, so both keep their progress while the option is
    // set.
    if (noAutomaticEmission.value)
        return;
    const float dt = lastUpdateEvent.dt;
    suction.Update(dt);
    if (suction.isReady()) {
        // From 0.6 the steps give 0.7, 0.8 and 0.9; the next, 1.0, is above the ceiling of 0.95
        // and becomes 0.01, which shows as a nearly full bar of 0.99.
        energy += energyStep;
        if (energy > energyCeiling)
            energy = energyRestart;
        SetEnergyBar(energy);
        suction.duration = suctionInterval.value;
        suction.Reset();
    }
    // Stopping the emission ends the bursts alone; the energy steps above go on.
    if (emission.stopped)
        return;
    emission.Update(dt);
    if (emission.isReady()) {
        SpawnParticles();
        const float low = 0.8f * baseInterval;
        const float high = 1.2f * baseInterval;
        // Uniform between 80% and 120% of baseInterval: for 10 that is 8 to 12, and a draw at half
        // of kRandomMax gives 2 + 8 = 10. Starting from baseInterval, not from the last draw,
        // keeps the intervals from drifting.
        suctionInterval.value = static_cast<float>(platform::Random()) /
                                    (static_cast<float>(platform::kRandomMax) / (high - low)) +
                                low;
        emission.duration = suctionInterval.value;
        emission.Reset();
    }
}
