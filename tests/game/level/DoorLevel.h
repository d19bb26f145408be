#pragma once
// The door fixture (tests/game/fixtures/door): a floor whose top is y -256, the hero at x -1100, a
// checkpoint at -1000, a switch at -800 for the door at -500 ("Time before it closes" 3), a
// stay-open final switch at 0 for the trapdoor at 300, and a city switch at 700 that opens the
// city door at 1000 without a show.
#include "game/level/DoorComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/StateMachineComponent.h"
#include "objects/TransformComponent.h"

#include "../player/PlayerDriver.h"

#include <memory>
#include <string>

inline constexpr const char* kDoorLevel = "Level-22";
inline constexpr float kDoorFloorY = -192.0f;
// Left of everything: the hero walks in from there unless a test places him.
inline const Vector2 kHeroAway(-1200.0f, kDoorFloorY);

inline void UseDoorFixture(PlayerDriver& driver) {
    driver.settings = "tests\\game\\fixtures\\door\\Application.json";
}

template <class T> std::shared_ptr<T> ObjectComponent(const std::string& object) {
    const std::shared_ptr<Entity> entity = Factory::FindObject(object);
    return entity ? entity->GetComponent<T>() : nullptr;
}

inline std::shared_ptr<DoorComponent> Door(const std::string& name = "door") {
    return ObjectComponent<DoorComponent>(name);
}

template <class T> std::shared_ptr<T> PartOf(const std::string& object, const std::string& part) {
    const std::shared_ptr<Entity> entity = Factory::FindObject(object);
    const auto hierarchy = entity ? entity->GetComponent<ObjectHierarchyComponent>() : nullptr;
    const std::shared_ptr<Entity> child = hierarchy ? hierarchy->FindChild(part) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

inline std::string StateName(const StateMachineComponent& machine) {
    return machine.getCurrentState() ? machine.getCurrentState()->getName() : std::string();
}
