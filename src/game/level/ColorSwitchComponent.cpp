/*
 * Turns the hero's contact into a single press of the switch. Press reports to the manager, lowers
 * the owner and disables its collider, and the pressed flag makes later calls do nothing. The
 * manager is held weakly and set from outside; without one the switch still sinks, but nobody is
 * told.
 */
#include "game/level/ColorSwitchComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/ColorSwitchManagerComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"

ColorSwitchComponent::ColorSwitchComponent() : StateMachineComponent("ColorSwitchComponent") {}

void ColorSwitchComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["offset_y"], offset);
}

void ColorSwitchComponent::Initialize() {
    getOwner()->getEventListener().AddHandler<ColorSwitchComponent, const CollisionStartedEvent>(
        this, &ColorSwitchComponent::OnCollisionStarted);
}

void ColorSwitchComponent::Press(bool notify) {
    if (pressed)
        return;
    // Set before the manager is called, so a Press that comes back from there returns at once
    // instead of lowering the switch twice.
    pressed = true;
    if (notify)
        if (const auto held = manager.lock())
            held->SwitchActivated(getOwner());
    // Lowers the switch for good: at a height of 50 with an offset of 4 it stays at 46.
    if (const auto transform = GetOwnerComponent<TransformComponent>())
        transform->transform.get().translation.y -= offset;
    if (const auto collider = GetOwnerComponent<CollisionComponent>())
        collider->active = false;
}

void ColorSwitchComponent::SpawnFailParticles() {
    const auto transform = GetOwnerComponent<TransformComponent>();
    Factory::CreateArchetypeAt("button_fail_particles",
                               transform ? transform->transform.get().translation : Vector2());
}

void ColorSwitchComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (event.IsOtherNamed("red_davide"))
        Press(true);
}
