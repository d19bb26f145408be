/*
 * Finds live scene objects by going through the factory's table, and plays a bow shot as mouse
 * messages spread over many frames. ShootAt works in stages kept in two frame numbers, -1 when
 * unset: aimFrom while an aim is on, shotAt while a shot is being let go. It has to be called on
 * each frame, because the wheel turns and button releases are tied to run.frame.
 */
#include "RouteBow.h"

#include "app/Input.h"
#include "game/enemies/BulletComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "graphics/TailRenderableComponent.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "platform/WindowMessage.h"

#include "../player/PlayerDriver.h"
#include "Route.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.1415927f;

} // namespace

bool BulletFlying() {
    for (const auto& [key, entity] : Factory::getObjects()) {
        const auto bullet = entity && entity->isAlive() ? entity->GetComponent<BulletComponent>() : nullptr;
        if (bullet && bullet->IsCurrentState("Fly"))
            return true;
    }
    return false;
}

std::shared_ptr<Entity> ById(std::int32_t id) {
    for (const auto& [key, entity] : Factory::getObjects())
        if (entity && entity->isAlive() && Factory::GetSceneId(entity) == id)
            return entity;
    return nullptr;
}

Vector2 PlaceOf(std::int32_t id) {
    const auto transform = ComponentById<TransformComponent>(id);
    return transform ? transform->getWorldTransform().translation : Vector2();
}

void Bow::LetGo() {
    HandleInputMessage(platform::MessageKind::LeftButtonUp, 0);
    HandleInputMessage(platform::MessageKind::RightButtonUp, 0);
    aimFrom = shotAt = -1;
}

bool Bow::Over(bool done) {
    if (done)
        LetGo();
    return done;
}

bool Bow::ShootAt(RouteRun& run, const Vector2& target, float tolerance, const char* arrow, int notches,
                  float from) {
    const auto control = PlayerDriver::Control();
    // Each release waits for its exact frame, so a skipped call would leave a button down. A shot
    // on frame 100 lets go of the left button on 101 and the right on 103; with reaimAfter 40,
    // frame 140 clears shotAt and the next call may aim.
    if (shotAt >= 0) {
        if (run.frame == shotAt + 1)
            HandleInputMessage(platform::MessageKind::LeftButtonUp, 0);
        if (run.frame == shotAt + 3)
            HandleInputMessage(platform::MessageKind::RightButtonUp, 0);
        if (run.frame >= shotAt + reaimAfter)
            shotAt = -1;
        return false;
    }
    if (aimFrom < 0) {
        if (!run.HeroIn("Idle"))
            return false;
        // Chosen by a call, where a player would pick it on the arrow ring.
        control->SetSelectedArrow(arrow);
        HandleInputMessage(platform::MessageKind::RightButtonDown, 0);
        aimFrom = run.frame;
        degrees = from;
    }
    // One notch a frame: with 9 notches, down on aimFrom to aimFrom + 9, up on aimFrom + 10 to
    // aimFrom + 18. Going down first makes the force independent of the one left before.
    if (run.frame < aimFrom + 10)
        HandleInputMessage(platform::MessageKind::MouseWheel,
                           static_cast<std::uint64_t>(-platform::kWheelDelta));
    else if (run.frame < aimFrom + 10 + notches)
        HandleInputMessage(platform::MessageKind::MouseWheel, platform::kWheelDelta);
    // A target on the left mirrors the angle: 30 degrees becomes 150, which flips the cosine and
    // keeps the sine, so the sweep still climbs.
    const bool left = target.x < run.HeroAt().x;
    const float radians = (left ? 180.0f - degrees : degrees) * kPi / 180.0f;
    const auto camera = PlayerDriver::Player()->GetComponent<RenderableComponent>()->getCamera();
    PlayerDriver::PointAt(
        camera->WorldToView(run.HeroAt() + Vector2(std::cos(radians), std::sin(radians)) * 300.0f));
    if (run.frame <= aimFrom + 30 || !run.HeroIn("Aim"))
        return false;
    // A miss raises the angle for the next frame; past 75 degrees the sweep starts over, so the
    // aim goes on until a shot is found.
    if (PreviewMiss(target) > tolerance) {
        degrees += 0.5f;
        if (degrees > 75.0f)
            degrees = from;
        return false;
    }
    HandleInputMessage(platform::MessageKind::LeftButtonDown, 0);
    shotAt = run.frame;
    aimFrom = -1;
    return true;
}
