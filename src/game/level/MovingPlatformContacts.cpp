// What gets on, off and wakes a moving platform.
#include "game/level/MovingPlatformComponent.h"

#include "game/player/ExplosionEvents.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "physics/ShapeTests.h"

#include <algorithm>

namespace {

void SetApplyDrag(const std::shared_ptr<Entity>& entity, bool on) {
    if (const auto physics = entity->GetComponent<PhysicsComponent>())
        physics->applyDrag = on;
}

// Only a normal pointing exactly along negative y counts; a slanted or sideways contact does not.
bool StandsOnTop(const CollisionEvent& event) {
    return event.normal.y == -1.0f;
}

} // namespace

void MovingPlatformComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    const std::shared_ptr<Entity>& other = event.other;
    // An idle platform does not move, so it takes no riders and ignores arrows, but the player on
    // top still gets drag.
    if (IsCurrentState("Idle")) {
        if (other && other->getName() == "red_davide" && StandsOnTop(event))
            SetApplyDrag(other, true);
        return;
    }
    if (!other || !other->isAlive())
        return;
    const std::string& name = other->getName();
    // Only the player has to land on top; other objects are accepted from any side.
    if (name == "red_davide" && !StandsOnTop(event))
        return;
    const bool listed = std::find(objectsToStick.begin(), objectsToStick.end(), name) != objectsToStick.end();
    // A listed name containing "enemy" is still refused as a rider.
    if (listed && name.find("enemy") == std::string::npos) {
        AddRider(other);
        SetApplyDrag(other, true);
    }
    // The arrow wakes the platform whether or not it is listed as a rider.
    if (name == "mana_arrow")
        ChangeState("Cycle");
}

void MovingPlatformComponent::OnCollisionEnded(const CollisionEndedEvent& event) {
    const std::shared_ptr<Entity>& other = event.other;
    // A dead entity is left in the list for MoveRiders to erase.
    if (!other || !other->isAlive())
        return;
    // These keep their drag setting when contact ends, and a sticky arrow that is riding goes on
    // being carried.
    if (other->getName() == "sticky_arrow" || other->getName() == "wall_enemy")
        return;
    SetApplyDrag(other, false);
    RemoveRider(other);
}

void MovingPlatformComponent::OnManaExplosion(const ManaExplosionEvent& event) {
    const auto transform = GetOwnerComponent<TransformComponent>();
    if (!transform || IsCurrentState("Idle"))
        return;
    const Transform& placement = transform->transform.get();
    // The blast reaches twice its event radius here: a radius of 50 is tested as a circle of 100
    // against the platform's box.
    if (AabbVsCircle(placement.translation, event.position, placement.scale.x, placement.scale.y,
                     event.radius * 2.0f))
        ChangeState("Cycle");
}
