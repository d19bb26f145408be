/*
 * Moves and scales the camera's transform once per update. The zoom is stepped first in every
 * mode; then exactly one branch runs, which follows the object, advances the glide or animates the
 * bars. Initialize has to come before the first update, because it finds the followed object,
 * takes the starting zoom and gives each interpolator its key frame. Other objects are held by
 * weak pointers and checked at each use, so they may vanish at any time. MoveTo, ZoomTo and the
 * Boundings methods only set up an interpolation, which later updates carry out.
 */
#include "graphics/PrettyCameraBehaviorCMP.h"

#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/ManaBar.h"
#include "graphics/PlayerAim.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include <cmath>

namespace {

constexpr unsigned char kSmoothstep = 4;
// How far ahead of the player the view looks along the aim.
constexpr float kLookAhead = 300.0f;

std::shared_ptr<TransformComponent> LiveTransform(const std::weak_ptr<Entity>& entity) {
    const std::shared_ptr<Entity> held = entity.lock();
    // An entity that is still referenced but no longer alive counts as gone.
    return held && held->isAlive() ? held->GetComponent<TransformComponent>() : nullptr;
}

} // namespace

PrettyCameraBehaviorCMP::PrettyCameraBehaviorCMP() : CameraController("CameraBehaviorComponent") {}

void PrettyCameraBehaviorCMP::Load(const Json::Value& value) {
    CameraController::Load(value["CameraController"]);
    cinematic_bound_percentage = value["cinematic_bound_percentage"].asFloat();
    cinematic_bound_time = value["cinematic_bound_time"].asFloat();
    interpolation_duration = value["interpolation_duration"].asFloat();
    object_to_follow = value["object_to_follow"].asString();
    move_factor = value["move_factor"].asFloat();
    aim_factor = value["aim_factor"].asFloat();
}

Json::Value PrettyCameraBehaviorCMP::Save() const {
    Json::Value value(Json::objectValue);
    value["interpolation_duration"] = static_cast<double>(interpolation_duration);
    value["object_to_follow"] = object_to_follow;
    value["CameraController"] = CameraController::Save();
    return value;
}

void PrettyCameraBehaviorCMP::Initialize() {
    CameraController::Initialize();
    Transform& placement = getTransform();

    // An empty name is not looked up. Without a followed object the camera keeps the translation
    // it already has.
    const std::shared_ptr<Entity> followed =
        object_to_follow.empty() ? nullptr : Factory::FindObject(object_to_follow);
    followedObject = followed;
    if (const auto transform = followed ? followed->GetComponent<TransformComponent>() : nullptr) {
        followedTransform = transform;
        placement.translation = transform->transform.value.translation;
    }

    positionInterpolator.setTarget(&placement.translation);
    // Exactly one frame is left here, whatever frames the interpolator held before.
    positionInterpolator.frames.assign(1, {Vector2(), Vector2(), 0.0f});

    // Only the x scale is read; Update writes the zoom back to both axes. The key frame starts and
    // ends at the same value, so the zoom holds until ZoomTo is called.
    zoom = startZoom = placement.scale.x;
    zoomInterpolator.setTarget(&zoom);
    zoomInterpolator.frames.assign(1, {startZoom, startZoom, 0.0f});
    zoomInterpolator.setInterpFunction(kSmoothstep);
    zoomInterpolator.Restart();

    barsObject = Factory::CreateArchetype("cinematic_boundings", true);
    barsInterpolator.frames.assign(1, {1.0f, cinematic_bound_percentage, cinematic_bound_time});
    barsInterpolator.setInterpFunction(kSmoothstep);
    // The bars rest until BoundingsIn or BoundingsOut restarts them.
    barsInterpolator.setActive(false);
    barsInterpolator.setTarget(nullptr);
}

void PrettyCameraBehaviorCMP::Update(const LogicUpdateEvent& event) {
    if (!isActive())
        return;
    // A copy of this camera holds the original's pointers: every step points them here first.
    zoomInterpolator.setTarget(&zoom);
    zoomInterpolator.Update(event.dt);
    Transform& placement = getTransform();
    // A zoom of zero, next to zero or below is not written, so the scale keeps its last positive
    // value.
    if (zoom > 0.00001f)
        placement.scale = Vector2(zoom, zoom);
    if (following) {
        Follow(event.dt);
    } else if (moving) {
        positionInterpolator.setTarget(&placement.translation);
        positionInterpolator.Update(event.dt);
    } else {
        UpdateBars(event.dt);
    }
}

void PrettyCameraBehaviorCMP::Follow(float dt) {
    Vector2 position;
    if (getFollowedPosition(position)) {
        Vector2 target = position;
        float factor = move_factor;
        // This lock needs no test of its own: getFollowedPosition has just found the entity alive.
        const std::shared_ptr<Entity> followed = followedObject.lock();
        const std::shared_ptr<IPlayerAim> aim = followed->GetComponent<IPlayerAim>();
        if (aim && aim->IsAiming() && aim->HasEnoughMana()) {
            const float angle = aim->GetAimAngle();
            // An angle of 0 puts the target 300 units to the right of the object, and a quarter
            // turn puts it 300 above. The camera then closes in at aim_factor instead of
            // move_factor.
            target = position + kLookAhead * Vector2(std::cos(angle), std::sin(angle));
            factor = aim_factor;
        }
        MoveTowards(factor, dt, target);
    }
    Transform& placement = getTransform();
    // The correction comes after the move, so it acts on the new position. It is also applied when
    // the followed object is gone; a glide does not get it.
    placement.translation += ComputeBoundsCorrection(placement.translation);
}

void PrettyCameraBehaviorCMP::MoveTowards(float factor, float dt, const Vector2& target) {
    Transform& placement = getTransform();
    const Vector2 distance = target - placement.translation;
    // With factor 2, a step of 0.1 and 50 units to go, the camera moves 10 and leaves 40. The
    // product of factor and dt must stay at or below 1, or the camera passes the target.
    placement.translation += distance.GetNormalized() * (distance.Length() * factor * dt);
}

bool PrettyCameraBehaviorCMP::getFollowedPosition(Vector2& position) {
    const std::shared_ptr<Entity> followed = followedObject.lock();
    if (!followed || !followed->isAlive())
        return false;
    std::shared_ptr<TransformComponent> transform = followedTransform.lock();
    // The cached transform is fetched again once it has expired.
    if (!transform) {
        transform = followed->GetComponent<TransformComponent>();
        followedTransform = transform;
    }
    if (!transform)
        return false;
    position = transform->transform.value.translation;
    return true;
}

Vector2 PrettyCameraBehaviorCMP::ComputeBoundsCorrection(const Vector2& candidate) {
    Vector2 correction;
    std::shared_ptr<TransformComponent> map = LiveTransform(tileMap);
    // The map is searched by name only when the remembered one is missing or dead, which also
    // picks up a replacement map.
    if (!map) {
        const std::shared_ptr<Entity> found = Factory::FindObject("TileMap");
        tileMap = found;
        map = LiveTransform(found);
    }
    if (!map)
        return correction;
    Transform& placement = getTransform();
    const Vector2 kept = placement.translation;
    // The corner getters work from the camera's own translation, so the candidate is put there for
    // the two calls and the real position is restored right after.
    placement.translation = candidate;
    const Vector2 half = map->transform.value.scale * 0.5f;
    const Vector2 topLeft = getTopLeftCorner();
    const Vector2 bottomRight = getBottomRightCorner();
    placement.translation = kept;
    // The map is taken to be centred on the origin with its scale as its full size. At scale 2000
    // the left edge is -1000, so a view starting at -1100 gets a correction of +100.
    if (topLeft.x < -half.x)
        correction.x = -half.x - topLeft.x;
    if (topLeft.y > half.y)
        correction.y = half.y - topLeft.y;
    if (bottomRight.x > half.x)
        correction.x = half.x - bottomRight.x;
    if (bottomRight.y < -half.y)
        correction.y = -half.y - bottomRight.y;
    return correction;
}

void PrettyCameraBehaviorCMP::MoveTo(const Vector2& target, float time) {
    Transform& placement = getTransform();
    positionInterpolator.setTarget(&placement.translation);
    positionInterpolator.setInterpFunction(kSmoothstep);
    // The glide starts from the present translation, so there is no jump. The following and moving
    // flags are left to the caller.
    positionInterpolator.SetFirstFrame(placement.translation, target, time, true);
    positionInterpolator.Restart();
}

void PrettyCameraBehaviorCMP::ZoomTo(float value, float time, std::uint8_t function) {
    zoomInterpolator.setInterpFunction(function);
    // Starting from the current zoom lets a new call take over a running zoom without a jump.
    zoomInterpolator.SetFirstFrame(zoom, value, time, true);
    zoomInterpolator.Restart();
}

void PrettyCameraBehaviorCMP::BoundingsIn() {
    RestartBars(1.0f, cinematic_bound_percentage, true);
}

void PrettyCameraBehaviorCMP::BoundingsOut() {
    RestartBars(cinematic_bound_percentage, 1.0f, false);
}

void PrettyCameraBehaviorCMP::RestartBars(float from, float to, bool slideOut) {
    if (const std::shared_ptr<Entity> bar = Factory::FindObject("ManaBar"))
        if (const std::shared_ptr<IManaBar> mana = bar->GetComponent<IManaBar>())
            mana->SlideOut(slideOut);
    // The bars start from the given end value, not from their present scale, even if the previous
    // animation was cut short.
    barsInterpolator.SetFirstFrame(from, to, cinematic_bound_time, true);
    barsInterpolator.Restart();
}

void PrettyCameraBehaviorCMP::UpdateBars(float dt) {
    const std::shared_ptr<TransformComponent> bars = LiveTransform(barsObject);
    // Without live bars the interpolation does not advance, so this step leaves the answer of
    // AreBarsFinished as it was.
    if (!bars)
        return;
    barsInterpolator.setTarget(&bars->transform.value.scale.y);
    barsInterpolator.Update(dt);
    barsInterpolator.setTarget(nullptr);
}
