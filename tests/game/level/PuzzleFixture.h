#pragma once
// The puzzle fixture (tests/game/fixtures/puzzle: the shipped archetypes but the loading screen,
// whose fade would wait for a clock that moves only with the frames, on a flat floor whose
// top is y -384): "Level3" the colour puzzle with its door, "Level4" two glass barriers (the
// first mirrored, holding a crate back and linked to an object that does not exist; the second
// in the other frame) and an invisible rock, "Level6" the final machine with two rocks and a loader
// out of reach that leads to "Level3".
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "physics/PhysicsComponent.h"

#include "PickupFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace puzzle {

inline constexpr const char* kSettings = "tests\\game\\fixtures\\puzzle\\Application.json";
inline constexpr float kFloorTop = -384.0f;

using pickups::ById;
using pickups::Playing;
using pickups::PositionOf;
using pickups::StateOf;
using pickups::Touch;

inline std::shared_ptr<Entity> Child(const std::shared_ptr<Entity>& entity, const char* name) {
    return entity->GetComponent<ObjectHierarchyComponent>()->FindChild(name);
}

// An arrow flying right into the entity's middle, as the bow would shoot it.
inline std::shared_ptr<Entity> ShootAt(const std::shared_ptr<Entity>& target, const char* arrow,
                                       float height = 0.0f) {
    const Vector2 at = PositionOf(target) + Vector2(-140.0f, height);
    const auto shot = Factory::CreateArchetypeAt(arrow, at);
    shot->GetComponent<PhysicsComponent>()->velocity = Vector2(900.0f, 0.0f);
    return shot;
}

// Objects of that name seen so far, each counted once.
class Arrivals {
public:
    explicit Arrivals(std::string name) : name(std::move(name)) {}
    int Count() {
        for (const std::shared_ptr<Entity>& entity : Factory::FindObjects(name)) {
            bool known = false;
            for (const std::weak_ptr<Entity>& held : seen)
                known = known || held.lock() == entity;
            if (!known) {
                seen.push_back(entity);
                places.push_back(PositionOf(entity));
            }
        }
        return static_cast<int>(seen.size());
    }
    // Where each was made.
    std::vector<Vector2> places;

private:
    std::string name;
    std::vector<std::weak_ptr<Entity>> seen;
};

} // namespace puzzle
