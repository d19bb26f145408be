/*
 * Answers whether an enemy can see or shoot the hero, or notice his arrows, by testing a few
 * sample points in place of whole shapes. For the hero, points that pass the tile map (and the
 * cone, when seeing) are gathered, an aim is chosen from them, and the moving colliders are then
 * tested once on the line to that aim. The arrow tests stop at the first arrow or stick point that
 * settles the answer. Results go out through reference and pointer arguments, and some are written
 * before the last test, so callers should use them only after a true return.
 */
#include "game/enemies/EnemySight.h"

#include "foundation/LineSegment.h"
#include "foundation/MathUtils.h"
#include "game/enemies/ViewCone.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/StickyArrowComponent.h"
#include "graphics/Camera.h"
#include "graphics/RendererCulling.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/TileMapComponent.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether a centre line of a collider's box crosses the line of sight.
bool CrossesCollider(const Vector2& from, const Vector2& to,
                     const std::vector<std::weak_ptr<Entity>>& colliders, bool horizontalToo) {
    Vector2 crossing;
    for (const std::weak_ptr<Entity>& entry : colliders) {
        // Entries may have expired or lost their collider since the list was made; those block
        // nothing.
        const std::shared_ptr<Entity> entity = entry.lock();
        const auto collider = entity ? entity->GetComponent<CollisionComponent>() : nullptr;
        if (!collider)
            continue;
        const Transform box = collider->getWorldTransform();
        const Vector2& c = box.translation;
        const Vector2 half = box.scale * 0.5f;
        const LineSegment down({c.x, c.y + half.y}, {c.x, c.y - half.y});
        if (down.valid && down.Intersect(from, to, crossing) >= 0.0f)
            return true;
        const LineSegment across({c.x - half.x, c.y}, {c.x + half.x, c.y});
        // The second line catches steep views: a box 100 wide and 20 high at (0, 0) is missed by
        // its upright centre line when the view runs from (30, 50) to (30, -50), but its level one
        // is crossed at (30, 0).
        if (horizontalToo && across.valid && across.Intersect(from, to, crossing) >= 0.0f)
            return true;
    }
    return false;
}

// The hero when he can be looked at: alive and, unless ignored, not travelling.
std::shared_ptr<Entity> WatchableHero(bool ignoreTravel) {
    const std::shared_ptr<Entity> hero = Factory::FindObject("red_davide");
    const auto control = hero ? hero->GetComponent<PlayerControlComponent>() : nullptr;
    if (!control || !control->alive || (control->travelling && !ignoreTravel))
        return nullptr;
    return hero;
}

// The pointer leads into the entity's component, so it is good only while that component lives;
// use it within the call and do not store it.
const Transform* TransformOf(const std::shared_ptr<Entity>& entity) {
    const auto component = entity ? entity->GetComponent<TransformComponent>() : nullptr;
    return component ? &component->transform.get() : nullptr;
}

bool SamePoint(const Vector2& a, const Vector2& b) {
    // Each axis is compared with a tolerance, so tiny rounding differences still count as the same
    // point.
    return math::IsNearZero(a.x - b.x) && math::IsNearZero(a.y - b.y);
}

void SetPair(std::vector<Vector2>* pair, const Vector2& first, const Vector2& last) {
    // A null pair means the caller does not want the points.
    if (!pair)
        return;
    pair->clear();
    pair->push_back(first);
    pair->push_back(last);
}

} // namespace

bool IsTileLineClear(const Vector2& from, const Vector2& to) {
    const std::shared_ptr<Entity> map = Factory::FindObject("TileMap");
    const auto tiles = map ? map->GetComponent<TileMapComponent>() : nullptr;
    // RayCast reports a hit, so a clear line is its opposite.
    return !tiles || !tiles->RayCast(from, to);
}

Vector2 PushPointAway(const Vector2& a, const Vector2& b) {
    // With a at (10, 0) and b at (0, 0) the result is (30, 0).
    return a + (a - b).GetNormalized() * 20.0f;
}

bool CanSeePlayer(const ViewCone& cone, Vector2& aim, float headOffset,
                  const std::vector<std::weak_ptr<Entity>>& colliders, std::vector<Vector2>* pair) {
    // The scripted second archer is watched instead, alive or not.
    std::shared_ptr<Entity> target = Factory::FindObject("ExtraPlayer");
    if (!target)
        target = WatchableHero(false);
    const Transform* transform = TransformOf(target);
    if (!transform)
        return false;
    const Vector2& t = transform->translation;
    const Vector2& s = transform->scale;
    // For a hero at height 100 who is 40 tall, a head offset of 5 gives samples at 115, 110, 100
    // and 90. The pair is later taken from the front and the back of the visible ones, so the
    // order of this list matters.
    const Vector2 samples[] = {
        {t.x, t.y + s.y / 2 - headOffset}, {t.x, t.y + s.y / 4}, {t.x, t.y}, {t.x, t.y - s.y / 4}};
    std::vector<Vector2> visible;
    for (const Vector2& sample : samples)
        if (cone.IsInside(sample) && IsTileLineClear(cone.Eye(), sample))
            visible.push_back(sample);
    // When nothing shows, aim and pair keep their earlier values.
    if (visible.empty())
        return false;
    // This comes before the collider test, so the pair can change even when the answer is false.
    if (visible.size() > 1)
        SetPair(pair, visible.front(), visible.back());
    // With several points visible the aim is the centre, even if the centre itself is among the
    // hidden ones.
    aim = visible.size() == 1 ? visible.front() : t;
    return !CrossesCollider(cone.Eye(), aim, colliders, true);
}

bool CanShootPlayer(const Transform& enemy, Vector2& aim, const std::vector<std::weak_ptr<Entity>>& colliders,
                    Camera* camera, float headOffset, bool ignoreTravel, std::vector<Vector2>* pair,
                    const Vector2& from) {
    const Transform* transform = TransformOf(WatchableHero(ignoreTravel));
    if (!transform)
        return false;
    if (camera && !Renderer::IsOnScreen(enemy, camera->getViewMatrix()))
        return false;
    const Vector2& t = transform->translation;
    const Vector2& s = transform->scale;
    // Here the offset lowers all three points: height 100, 40 tall and an offset of 5 give 115,
    // 105 and 95.
    const Vector2 samples[] = {
        {t.x, t.y + s.y / 2 - headOffset}, {t.x, t.y + s.y / 4 - headOffset}, {t.x, t.y - headOffset}};
    std::vector<Vector2> visible;
    for (const Vector2& sample : samples)
        if (IsTileLineClear(from, sample))
            visible.push_back(sample);
    if (visible.empty()) {
        // A hero wholly behind tiles empties the pair, whereas a collider in the way, found
        // further down, leaves the pair as it was.
        if (pair)
            pair->clear();
        return false;
    }
    aim = visible.size() == 1 ? visible.front() : t;
    if (CrossesCollider(from, aim, colliders, true))
        return false;
    if (visible.size() > 1) {
        SetPair(pair, visible.front(), visible.back());
    } else {
        const Vector2& only = visible.front();
        // The far point is pushed away from the top sample, or from the lowest when the top is the
        // one that shows, so there is a direction to push in. With samples at 115, 105 and 95, a
        // lone 115 pairs with 135 and a lone 105 with 85.
        const Vector2& other = SamePoint(only, samples[0]) ? samples[2] : samples[0];
        SetPair(pair, only, PushPointAway(only, other));
    }
    return true;
}

bool SpotArrowInView(const ViewCone& cone, std::vector<std::weak_ptr<Entity>>& spotted,
                     const std::vector<std::weak_ptr<Entity>>& colliders) {
    const std::shared_ptr<Entity> hero = Factory::FindObject("red_davide");
    const auto control = hero ? hero->GetComponent<PlayerControlComponent>() : nullptr;
    if (!control)
        return false;
    for (const std::weak_ptr<Entity>& shot : control->GetShotArrows()) {
        const std::shared_ptr<Entity> arrow = shot.lock();
        const Transform* transform = TransformOf(arrow);
        // An arrow that is gone or no longer alive is passed over and does not use up the single
        // try.
        if (!transform || !arrow->isAlive())
            continue;
        const Vector2& p = transform->translation;
        // Arrows reported before are skipped, so each one is noticed once for as long as the
        // caller keeps the list.
        const bool known =
            std::any_of(spotted.begin(), spotted.end(),
                        [&](const std::weak_ptr<Entity>& seen) { return SameEntity(seen, shot); });
        if (known || !cone.IsInside(p))
            continue;
        // Only the first candidate is tried.
        if (CrossesCollider(cone.Eye(), p, colliders, false))
            return false;
        // Only an arrow actually seen is recorded; one hidden by a collider stays unknown and can
        // be tried again on a later call.
        spotted.push_back(shot);
        return true;
    }
    return false;
}

bool StickyArrowInView(const ViewCone& cone, const std::weak_ptr<Entity>& arrow, const Transform& enemy,
                       Vector2& point) {
    const std::shared_ptr<Entity> live = arrow.lock();
    const auto sticky = live && live->isAlive() ? live->GetComponent<StickyArrowComponent>() : nullptr;
    if (!sticky)
        return false;
    Vector2 front;
    Vector2 back;
    sticky->GetStickColliderPositions(front, back);
    // The tile line starts from the body and not from the cone's eye: an enemy at height 100 who
    // is 40 tall looks from 110.
    const Vector2 from(enemy.translation.x, enemy.translation.y + enemy.scale.y / 4.0f);
    for (const Vector2& stick : {front, back}) {
        if (cone.IsInside(stick) && IsTileLineClear(from, stick)) {
            // The front is tried first and wins when both show; point is written only on success.
            point = stick;
            return true;
        }
    }
    return false;
}
