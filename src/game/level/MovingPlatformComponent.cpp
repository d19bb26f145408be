#include "game/level/MovingPlatformComponent.h"

MovingPlatformComponent::MovingPlatformComponent() : StateMachineComponent("MovingPlatformComponent") {}

MovingPlatformComponent::MovingPlatformComponent(const MovingPlatformComponent& other)
    : StateMachineComponent(other), hackyPlatform(other.hackyPlatform) {}

bool MovingPlatformComponent::ReadEditable(const Json::Value& object) {
    return hackyPlatform.ReadEditable(object);
}

void MovingPlatformComponent::WriteEditable(Json::Value& object) const {
    hackyPlatform.WriteEditable(object);
}
