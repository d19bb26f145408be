// Possession of the hero's own stuck sticky arrows: the nearest in reach is marked, the possess
// key sends a tail to it and, when the tail arrives and the mana pays, the hero rides it in the
// state "Travel" until it lets go, the arrow goes or the mana runs out.
#include "app/Input.h"
#include "foundation/Log.h"
#include "game/player/ArrowLogicComponent.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/PossessionFeedbackComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"

#include <algorithm>
#include <limits>

namespace {

// Runs possession as a chain of steps spread over many updates. The states call UpdatePossession,
// which either waits for a tail already sent or looks for the nearest arrow and hands it to
// TryPossessArrow for the key test. When the tail arrives, BeginTravel takes the mana and switches
// to "Travel", whose handlers hide the hero, start the arrow and watch for its end. The arrows and
// the pending tail are held by weak references, so each step locks them again and copes with one
// that has gone.
std::shared_ptr<ManaComponent> Mana() {
    const std::shared_ptr<Entity> bar = Factory::FindObject("ManaBar");
    return bar ? bar->GetComponent<ManaComponent>() : nullptr;
}

Vector2 PointOf(const std::shared_ptr<Entity>& entity) {
    const auto transform = entity ? entity->GetComponent<TransformComponent>() : nullptr;
    return transform ? transform->transform.get().translation : Vector2();
}

// Any kind of arrow: the look-up falls back to derived classes.
std::shared_ptr<ArrowLogicComponent> ArrowOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<ArrowLogicComponent>() : nullptr;
}

std::shared_ptr<PossessionFeedbackComponent> TailOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<PossessionFeedbackComponent>() : nullptr;
}

bool PressedNow(const char* action) {
    return IsActionPressed(action, true);
}

} // namespace

bool PlayerControlComponent::IsPossessable(const std::shared_ptr<Entity>& arrow) const {
    // The arrow being ridden is left out, so a hero in "Travel" can only pick another one. The
    // arrow must also have hit something.
    if (!arrow || arrow->getName() != "sticky_arrow" || arrow == travelArrow.lock())
        return false;
    const auto logic = ArrowOf(arrow);
    return logic && logic->hit;
}

Vector2 PlayerControlComponent::PlayerPoint() const {
    return PointOf(getOwner());
}

bool PlayerControlComponent::UpdatePossession() {
    // While a tail is under way nothing else is searched, marked or launched, so only one attempt
    // runs at a time. A true result means that the tail arrived; whether the mana paid is decided
    // in BeginTravel.
    if (const std::shared_ptr<Entity> tail = pendingPossessionTail.lock()) {
        const std::shared_ptr<Entity> arrow = pendingPossessionArrow.lock();
        // The target went while the tail was flying, so the attempt is dropped and the next call
        // searches afresh.
        if (!arrow) {
            pendingPossessionArrow.reset();
            pendingPossessionTail.reset();
            return false;
        }
        const auto feedback = TailOf(tail);
        if (!feedback || !feedback->HasArrived())
            return false;
        pendingPossessionArrow.reset();
        pendingPossessionTail.reset();
        BeginTravel(arrow);
        return true;
    }
    // Reached when no tail is left, which also clears an arrow whose tail vanished before
    // arriving.
    pendingPossessionArrow.reset();
    pendingPossessionTail.reset();

    // Strong references keep these arrows in existence until the search is over.
    std::vector<std::shared_ptr<Entity>> sticky;
    for (const std::weak_ptr<Entity>& shot : GetShotArrows())
        if (const std::shared_ptr<Entity> arrow = shot.lock(); arrow && arrow->getName() == "sticky_arrow")
            sticky.push_back(arrow);
    if (sticky.empty()) {
        possessMarker.SetVisible(false);
        return false;
    }
    const Vector2 player = PlayerPoint();
    // Squared distances are compared, which saves a square root. With a range of 300 the limit is
    // 90000; an arrow 180 across and 240 up gives exactly 90000 and is out of reach, as the test
    // is strict.
    const float rangeSquared = possessionRange * possessionRange;
    std::shared_ptr<Entity> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const std::shared_ptr<Entity>& arrow : sticky) {
        if (!IsPossessable(arrow))
            continue;
        const float d = (player - PointOf(arrow)).LengthSquared();
        // On equal distances the arrow found first stays the best.
        if (d < rangeSquared && d < bestDistance) {
            best = arrow;
            bestDistance = d;
        }
    }
    if (best)
        return TryPossessArrow(best);
    possessMarker.SetVisible(false);
    // The key still gets an answer when sticky arrows exist but none is in reach.
    if (PressedNow("player_possess"))
        LaunchFailedTails();
    return false;
}

void PlayerControlComponent::LaunchFailedTails() {
    const Vector2 player = PlayerPoint();
    unsigned count = 0;
    for (const std::weak_ptr<Entity>& shot : shotArrows) {
        const std::shared_ptr<Entity> arrow = shot.lock();
        if (!IsPossessable(arrow))
            continue;
        const Vector2 d = PointOf(arrow) - player;
        if (d.LengthSquared() < possessionFailedRangeSquared) {
            ++count;
            const auto tail = TailOf(Factory::CreateArchetypeAt("Failed_Possession_Tail", TailOrigin()));
            // The tail heads for the arrow but stops at the possession range. For a hero at (0,
            // 0), an arrow at (600, 0) and a range of 300, it goes to (300, 0).
            if (tail)
                tail->MoveToPoint(player + d.GetNormalized() * possessionRange);
        }
        if (count > maxPossessionFailTails)
            break;
    }
}

Vector2 PlayerControlComponent::TailOrigin() const {
    const auto transform = OwnTransform();
    const float height = transform ? transform->transform.get().scale.y : 0.0f;
    // The start lies a quarter of the hero's height above its centre: 25 for a height of 100, or 0
    // without a transform.
    return PlayerPoint() + Vector2(0.0f, height * 0.25f);
}

bool PlayerControlComponent::TryPossessArrow(const std::shared_ptr<Entity>& arrow) {
    const Vector2 a = PointOf(arrow);
    // The marker is moved before it is shown, so it does not appear at its last place first.
    possessMarker.MoveTo(a);
    possessMarker.SetVisible(true);
    if (PressedNow("player_possess")) {
        possessMarker.SetVisible(false);
        pendingPossessionArrow = arrow;
        // The same archetype serves as the probing tail for a reachable arrow. The one that
        // follows the arrow is made later, in LaunchPossessionTail.
        const std::shared_ptr<Entity> tail = Factory::CreateArchetypeAt("Failed_Possession_Tail", TailOrigin());
        if (const auto feedback = TailOf(tail))
            feedback->MoveToPoint(a);
        // If no tail could be made this stays empty, and the next UpdatePossession drops the
        // pending arrow.
        pendingPossessionTail = tail;
    } else if (PressedNow("player_cancel_possessing")) {
        arrow->Destroy(false);
        possessMarker.SetVisible(false);
        // Cancelling pays back the arrow's cost without passing the limit: at 95 of 100, a cost of
        // 10 gives 100. An arrow without a table entry pays back 0.
        if (const auto mana = Mana(); mana && mana->mana != mana->manaLimit) {
            const auto entry = arrowTable.find("sticky_arrow");
            const int refund = entry == arrowTable.end() ? 0 : entry->second.manaCost;
            mana->mana = std::min(mana->manaLimit, mana->mana + refund);
        }
    }
    // Even a successful key press returns false, because the travel starts only when the tail
    // arrives.
    return false;
}

bool PlayerControlComponent::BeginTravel(const std::shared_ptr<Entity>& arrow) {
    // The ridden arrow is destroyed before the mana is tested, so a jump to another arrow that
    // cannot be paid still ends the present ride.
    if (const std::shared_ptr<Entity> previous = travelArrow.lock())
        previous->Destroy(false);
    const auto mana = Mana();
    if (!mana || mana->mana < possessionCost)
        return false;
    mana->mana -= possessionCost;
    // Set before the state change, because TravelEnter reads it to know which arrow to launch.
    travelArrow = arrow;
    ChangeState("Travel");
    return true;
}

void PlayerControlComponent::LaunchPossessionTail(const std::shared_ptr<Entity>& arrow) {
    // An arrow already going (an unpaid travel destroyed it) is not ridden: the hero falls.
    if (!arrow || !arrow->isAlive())
        return;
    PlaySound("possess");
    const Vector2 player = PlayerPoint();
    const Vector2 dir = (PointOf(arrow) - player).GetNormalized();
    if (const auto body = physics.lock())
        body->velocity = Vector2();
    // The tail starts possessionTailDist from the hero's centre on the way to the arrow, then
    // follows the arrow.
    const auto tail = TailOf(Factory::CreateArchetypeAt("Possession_Tail", player + dir * possessionTailDist));
    if (tail)
        tail->Follow(true, arrow);
    if (const auto logic = ArrowOf(arrow)) {
        logic->shooter = getOwner();
        logic->Activate();
        logic->possessing = true;
    }
}

void PlayerControlComponent::ClearArrowReferences() {
    // Only the references go; the arrows themselves are not destroyed.
    lastShotArrow.reset();
    travelArrow.reset();
}

void PlayerControlComponent::TravelEnter() {
    aimFeedback.SetVisible(false);
    possessMarker.SetVisible(false);
    SetHidden(true);
    // While this is set OnKeyDown ignores the shoot keys, so TravelUpdate handles shooting itself.
    travelling = true;
    shotAllowed = false;
    if (const std::shared_ptr<Entity> arrow = travelArrow.lock())
        LaunchPossessionTail(arrow);
    else
        ReturnToPreviousState("Idle");
}

void PlayerControlComponent::TravelUpdate() {
    UpdateCooldowns();
    // Only the dash arrow can be shot out of a ride, and the ridden arrow is given up for it.
    if (PressedNow("player_shoot") && selectedArrow == "dash_arrow") {
        if (const std::shared_ptr<Entity> arrow = travelArrow.lock())
            arrow->Destroy(false);
        ChangeState("Shoot");
    }
    if (const std::shared_ptr<Entity> arrow = travelArrow.lock()) {
        if (UpdatePossession())
            if (const std::shared_ptr<Entity> next = travelArrow.lock())
                LaunchPossessionTail(next);
        if (PressedNow("player_unpossess")) {
            // Locked again, because UpdatePossession above may have put a different arrow in
            // travelArrow.
            const std::shared_ptr<Entity> ridden = travelArrow.lock();
            const auto logic = ArrowOf(ridden);
            // The hero is placed while the arrow still exists, before it is destroyed below.
            if (logic)
                logic->PlaceShooter(getOwner());
            // Letting go, the hero faces back along the arrow's flight.
            if (const auto sprite = OwnRenderable()) {
                const auto body = ridden ? ridden->GetComponent<PhysicsComponent>() : nullptr;
                const int flags = sprite->flip_axis.get();
                sprite->flip_axis.value = body && body->velocity.x > 0.0f ? (flags | 1) : (flags & ~1);
            }
            PlaySound("arrow_break");
            if (ridden)
                ridden->Destroy(false);
            ChangeState("Fall");
        }
    }
    // Catches a ride whose arrow has gone for any other reason.
    if (!travelArrow.lock())
        ChangeState("Fall");
}

void PlayerControlComponent::TravelExit() {
    // Brings back the sprite, light, collider and body that TravelEnter switched off.
    SetHidden(false);
    travelling = false;
}

void PlayerControlComponent::PossessMarker::Create() {
    const std::shared_ptr<Entity> marker = Factory::CreateArchetype("arrow_possess_feedback_particles", true);
    if (marker)
        markers.push_back(marker);
    // The flag and the sprites are set together. SetVisible skips a value equal to the flag, so a
    // marker left showing here could not be hidden by SetVisible(false).
    visible = false;
    for (const std::weak_ptr<Entity>& held : markers)
        if (const std::shared_ptr<Entity> object = held.lock())
            if (const auto sprite = object->GetComponent<RenderableComponent>())
                sprite->setVisible(false);
}

void PlayerControlComponent::PossessMarker::SetVisible(bool value) {
    // UpdatePossession calls this on many updates, and an unchanged value costs nothing.
    if (value == visible)
        return;
    visible = value;
    for (const std::weak_ptr<Entity>& held : markers)
        if (const std::shared_ptr<Entity> object = held.lock())
            if (const auto sprite = object->GetComponent<RenderableComponent>())
                sprite->setVisible(value);
}

void PlayerControlComponent::PossessMarker::MoveTo(const Vector2& point) {
    for (const std::weak_ptr<Entity>& held : markers)
        if (const std::shared_ptr<Entity> object = held.lock())
            if (const auto transform = object->GetComponent<TransformComponent>())
                transform->transform.get().translation = point;
}
