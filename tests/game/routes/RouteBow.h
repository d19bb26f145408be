#pragma once
// What the routes that shoot share: the scene's objects found by their ids, and the bow used as a
// player uses it, aimed by the preview's curve.
#include "RouteLevel.h"

#include "foundation/Vector2.h"
#include "objects/Entity.h"

#include <cstdint>
#include <memory>

class RouteRun;

// The live scene object with that id; null when there is none.
std::shared_ptr<Entity> ById(std::int32_t id);
// Where it is in the world; (0, 0) when it is gone.
Vector2 PlaceOf(std::int32_t id);

template <typename T> std::shared_ptr<T> ComponentById(std::int32_t id) {
    const auto object = ById(id);
    return object ? object->GetComponent<T>() : nullptr;
}

// An enemy's bullet still in flight: a shooter shot down may have fired one first.
bool BulletFlying();

// The bow: aim from standing, the wheel down to the least force and up again by `notches` (each
// adds 100), the angle swept up from `from` degrees until the preview passes the target, the shot,
// then the bow let go.
struct Bow {
    int aimFrom = -1;
    int shotAt = -1;
    float degrees = 0.0f;
    // Frames after a shot before the bow aims again, should the target still stand.
    int reaimAfter = 40;

    bool Aiming() const { return aimFrom >= 0 || shotAt >= 0; }

    // Lets go of both buttons, as a step ends, so that no aim outlives its target.
    void LetGo();

    // True, letting go of the bow, once `done`.
    bool Over(bool done);

    // Call every frame; true on the frame the arrow is loosed.
    bool ShootAt(RouteRun& run, const Vector2& target, float tolerance, const char* arrow = "arrow",
                 int notches = 9, float from = -4.0f);
};
