/*
 * Spawns particle objects from a single "Emit" state. Each update adds the frame time to the
 * timer; once the wait is over, it makes at most one object and draws the next random wait. That
 * wait restarts even when nothing was made, so an emitter off screen keeps its rhythm instead of
 * firing the moment it comes into view.
 */
#include "graphics/SparkParticlesComponent.h"

#include "engine/Engine.h"
#include "foundation/Utils.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RendererCulling.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"

SparkParticlesComponent::SparkParticlesComponent() : StateMachineComponent("SparkParticlesComponent") {}

// The timer is copied with its progress, so a clone made in mid-wait goes on from there.
SparkParticlesComponent::SparkParticlesComponent(const SparkParticlesComponent& other)
    : StateMachineComponent(other), timer(other.timer), max_time(other.max_time), min_time(other.min_time),
      particle_archetypes(other.particle_archetypes) {}

std::shared_ptr<IClonable> SparkParticlesComponent::Clone() const {
    return CloneOf(*this);
}

void SparkParticlesComponent::Load(const Json::Value& value) {
    Utils::LoadVector<std::string>(value["particle_archetypes"], particle_archetypes);
}

Json::Value SparkParticlesComponent::Save() const {
    return Json::Value(Json::objectValue);
}

bool SparkParticlesComponent::ReadEditable(const Json::Value& object) {
    max_time.ReadEditable(object);
    min_time.ReadEditable(object);
    return false;
}

void SparkParticlesComponent::WriteEditable(Json::Value& object) const {
    max_time.WriteEditable(object);
    min_time.WriteEditable(object);
}

void SparkParticlesComponent::Initialize() {
    // The state has to be registered before ChangeState can enter it by name.
    AddState(this, "Emit", nullptr, &SparkParticlesComponent::EmitUpdate, nullptr);
    ChangeState("Emit");
}

void SparkParticlesComponent::EmitUpdate() {
    // A stopped timer freezes the emitter: no time is added and nothing spawns.
    if (timer.stopped)
        return;
    if (!timer.ready) {
        timer.elapsed += lastUpdateEvent.dt;
        if (timer.elapsed >= timer.duration)
            timer.ready = true;
        if (!timer.ready)
            return;
    }
    const auto placement = GetOwnerComponent<TransformComponent>();
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    const std::shared_ptr<Camera> camera = graphics ? graphics->getCamera("MainCamera") : nullptr;
    // Without the main camera nothing is on screen; an empty list has nothing to spawn.
    if (placement && camera && !particle_archetypes.empty()) {
        const Transform& spot = placement->transform.get();
        // The entity's own scale sets the extent tested, so a large emitter still spawns with its
        // centre slightly off screen.
        if (Renderer::IsOnScreen(spot, camera->getTransform().GetInverseMatrix()))
            Factory::CreateArchetypeAt(Utils::GetRandomElement(particle_archetypes), spot.translation);
    }
    // With the default bounds 5 and 1 the range is 4: a random number at half of kRandomMax gives
    // 2, plus the minimum, a wait of 3 s.
    const float range = max_time.value - min_time.value;
    // An empty or reversed range waits the minimum.
    timer.duration = range > 0.0f ? static_cast<float>(platform::Random()) /
                                            (static_cast<float>(platform::kRandomMax) / range) +
                                        min_time.value
                                  : min_time.value;
    timer.ready = false;
    // Time beyond the duration is dropped, not carried over, so a long frame causes one spawn and
    // no burst.
    timer.elapsed = 0.0f;
}
