/*
 * Gives the patroler tests short accessors that look the enemy up by name on each call, so nothing
 * is cached across a level restart. The component and part helpers build on that lookup, and
 * InPatrolLevel runs a check with the level loaded. Apart from Patroler(), the helpers that start
 * from the entity need it to exist.
 */
#pragma once
// The player fixture's patrol level and quick ways to its patroler and the patroler's parts.
#include "game/enemies/PatrolerBehaviorComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

#include "InLevel.h"

#include <memory>
#include <string>

inline constexpr const char* kPatrolLevel = "Level10";

inline std::shared_ptr<Entity> PatrolerEntity() {
    return Factory::FindObject("enemy_patroler");
}

inline std::shared_ptr<PatrolerBehaviorComponent> Patroler() {
    const auto entity = PatrolerEntity();
    return entity ? entity->GetComponent<PatrolerBehaviorComponent>() : nullptr;
}

// A machine that has no current state yet gives an empty string, so callers can compare names
// without a null check.
inline std::string StateOf(const StateMachineComponent& machine) {
    return machine.getCurrentState() ? machine.getCurrentState()->getName() : std::string();
}

inline Vector2 PatrolerPosition() {
    return PatrolerEntity()->GetComponent<TransformComponent>()->transform.get().translation;
}

// The plain renderable: the body.
inline std::shared_ptr<RenderableComponent> Body() {
    return PatrolerEntity()->GetComponent<RenderableComponent>();
}

// A missing child gives null, but the entity and its hierarchy component are dereferenced
// unchecked. Callers that use the result directly rely on the part being there.
template <class T> std::shared_ptr<T> PartComponent(const std::string& part) {
    const auto child = PatrolerEntity()->GetComponent<ObjectHierarchyComponent>()->FindChild(part);
    return child ? child->GetComponent<T>() : nullptr;
}

inline std::shared_ptr<RenderableComponent> PartRenderable(const std::string& part) {
    return PartComponent<RenderableComponent>(part);
}

inline std::shared_ptr<TransformComponent> PartTransform(const std::string& part) {
    return PartComponent<TransformComponent>(part);
}

inline std::shared_ptr<AnimationComponent> PartAnimation(const std::string& part) {
    return PartComponent<AnimationComponent>(part);
}

inline void InPatrolLevel(const std::function<void()>& check) {
    InLevel(kPatrolLevel, check);
}
