/*
 * Drives a two-state machine from collision to level end: a hit by "explosive_arrow" leads through
 * Explode into the waiting state, whose updates count down to EndLevel and then return to "Idle".
 * Both states call FollowEnergyGlow, so the glow does not depend on the hit. The rocks' light
 * passes through one shared value: the curve writes rockAlpha by pointer and WaitUpdate copies it
 * to their glows. Initialize has to run first, because it registers the states, gathers the rocks
 * and aims the curve.
 */
#include "game/level/FinalMachineComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/NextLevelLoader.h"
#include "game/level/PathComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "physics/CollisionEvent.h"

namespace {

constexpr const char* kName = "FinalMachineComponent";
constexpr float kDrainedEnergy = 0.05f;
constexpr float kFullEnergy = 0.95f;

// Null stands for both a missing descendant and one without a T, so callers test a single pointer.
template <class T> std::shared_ptr<T> ChildComponent(const std::shared_ptr<Entity>& owner, const char* name) {
    const std::shared_ptr<Entity> child = FindDescendant(owner, name);
    return child ? child->GetComponent<T>() : nullptr;
}

} // namespace

FinalMachineComponent::FinalMachineComponent() : StateMachineComponent(kName) {}

FinalMachineComponent::FinalMachineComponent(const FinalMachineComponent& other)
    : StateMachineComponent(other), finishCountdown(other.finishCountdown),
      glowCountdown(other.glowCountdown), rocks(other.rocks), energyDrainTime(other.energyDrainTime),
      rockAlpha(other.rockAlpha), rockAlphaCurve(other.rockAlphaCurve) {
    // The copy's curve writes the copy's alpha once initialised.
    rockAlphaCurve.setTarget(nullptr);
}

void FinalMachineComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["finish_level_cd"], finishCountdown.duration);
    if (!Utils::IsMissing(value["rock_alpha_interpolator"]))
        rockAlphaCurve.Load(value["rock_alpha_interpolator"]);
    Utils::LoadValue(value["energy_down_interp_time"], energyDrainTime);
    Utils::LoadValue(value["start_glow_cd"], glowCountdown.duration);
}

bool FinalMachineComponent::ReadEditable(const Json::Value& object) {
    particlesPosition.ReadEditable(object);
    return false;
}

void FinalMachineComponent::WriteEditable(Json::Value& object) const {
    particlesPosition.WriteEditable(object);
}

void FinalMachineComponent::Initialize() {
    getOwner()->getEventListener().AddHandler<FinalMachineComponent, const CollisionStartedEvent>(
        this, &FinalMachineComponent::OnCollisionStarted);
    AddState(this, "Idle", nullptr, &FinalMachineComponent::IdleUpdate, nullptr);
    // Explode passes this exact spelling to ChangeState, so the two strings must change together.
    AddState(this, "WaitForfinsihingLevel", &FinalMachineComponent::WaitEnter,
             &FinalMachineComponent::WaitUpdate, nullptr);
    SetInitialState("Idle");
    // A copy starts with the original's list; without clearing, the rocks would be entered twice.
    rocks.clear();
    for (const std::shared_ptr<Entity>& rock : Factory::FindObjects("Rock_prop")) {
        // The machine alone lights them from now on.
        if (const auto glow = rock->GetComponent<GlowRenderableComponent>()) {
            glow->SetActive(false);
            glow->setGlowAlpha(0);
        }
        // Rocks without a glow are held too and passed over in WaitUpdate. The weak pointer lets a
        // rock be destroyed meanwhile.
        rocks.push_back(rock);
    }
    rockAlphaCurve.setTarget(&rockAlpha);
}

// All three children are needed; if one is missing, the glow bar keeps its last alpha and fill.
void FinalMachineComponent::FollowEnergyGlow() {
    const std::shared_ptr<Entity> owner = getOwner();
    const auto glowBar = ChildComponent<LifeBarRenderableComponent>(owner, "final_machine_energy_glow");
    const auto pulse = ChildComponent<GlowRenderableComponent>(owner, "final_machine_energy_glow_interp_obj");
    const auto energy = ChildComponent<LifeBarRenderableComponent>(owner, "final_machine_energy");
    if (!glowBar || !pulse || !energy) {
        warning.Say(kName, "no children \"final_machine_energy\", \"final_machine_energy_glow\" and "
                           "\"final_machine_energy_glow_interp_obj\" with their bar, bar and glow");
        return;
    }
    glowBar->color.value.a = pulse->getGlowAlpha();
    glowBar->SetPercentage(energy->getPercentage());
}

void FinalMachineComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (event.IsOtherNamed("explosive_arrow"))
        Explode();
}

// The state change does not depend on the visuals: without a glow, a marker or a path that part is
// dropped and the countdown still runs.
void FinalMachineComponent::Explode() {
    ChangeState("WaitForfinsihingLevel");
    if (const auto front = GetOwnerComponent<GlowRenderableComponent>()) {
        front->SetTexture("machine_front_broken_eye");
        front->render_glow = false;
    }
    const std::shared_ptr<Entity> marker = particlesPosition.get().getEntity();
    // The marker has to carry a PathComponent; its first node places the burst.
    if (const auto path = marker ? marker->GetComponent<PathComponent>() : nullptr)
        Factory::CreateArchetypeAt("drone_die_particles", path->GetNodePosition(0));
}

void FinalMachineComponent::IdleUpdate() {
    FollowEnergyGlow();
}

void FinalMachineComponent::WaitEnter() {
    const auto energy = ChildComponent<LifeBarRenderableComponent>(getOwner(), "final_machine_energy");
    if (!energy)
        return;
    energy->interpolation_time = energyDrainTime;
    // With interpolation off the bar jumps to 0.05; switched on again, the second call makes it
    // travel to 0.95 over energyDrainTime. The order of these four lines matters.
    energy->interpolate_percentage = false;
    energy->SetPercentage(kDrainedEnergy);
    energy->interpolate_percentage = true;
    energy->SetPercentage(kFullEnergy);
}

void FinalMachineComponent::EndLevel() {
    const std::shared_ptr<Entity> object = Factory::FindObject("NextLevelLoader");
    if (const auto loader = object ? object->GetComponent<NextLevelLoader>() : nullptr)
        loader->EndLevel();
    else
        warning.Say(kName, "no object \"NextLevelLoader\" with a NextLevelLoader to end the level");
}

// Both countdowns advance only in this state. With a finish of 5 and a glow of 2, the rocks stay
// dark for 2 and follow the curve for the remaining 3; a glow time beyond the finish time leaves
// them dark.
void FinalMachineComponent::WaitUpdate() {
    const float dt = lastUpdateEvent.dt;
    finishCountdown.Update(dt);
    if (finishCountdown.isReady()) {
        EndLevel();
        // There is no return here, so the rest of this last update still moves the glow and the
        // rocks.
        ChangeState("Idle");
    }
    FollowEnergyGlow();
    glowCountdown.Update(dt);
    if (!glowCountdown.isReady())
        return;
    rockAlphaCurve.Update(dt);
    for (const std::weak_ptr<Entity>& held : rocks)
        if (const std::shared_ptr<Entity> rock = held.lock())
            if (const auto glow = rock->GetComponent<GlowRenderableComponent>())
                glow->setGlowAlpha(rockAlpha);
}
