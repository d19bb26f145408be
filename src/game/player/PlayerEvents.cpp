// The player's event handlers: keys, contacts, the pause and the end of the level. What contacts
// kill is in PlayerDeath.cpp; checkpoints and the save slot in PlayerCheckpoints.cpp.
#include "app/Application.h"
#include "app/ControlType.h"
#include "app/InputEvents.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/PauseGameComponent.h"
#include "physics/CollisionEvent.h"

// Turns key, contact, pause and level events into state changes and into flags that the states
// read later. Key and contact-start events are dropped once the hero is dead, and contact handling
// also stops while the hero lacks control or is leaving the level. The contact handlers keep
// standing, which IsGrounded accepts as ground by itself, so a wrong value there reaches walking,
// jumping and falling.
void PlayerControlComponent::OnKeyDown(const KeyDownEvent& event) {
    if (!alive || PauseGameComponent::IsGamePaused())
        return;
    SetControlType(event.device);
    if (event.IsAction("player_aim") && !IsCurrentState("Aim") && !WasPreviousState("Aim"))
        currentShootForce = shootForce.max;
    if ((event.IsAction("player_shoot") || event.IsAction("controller_dash")) && !travelling) {
        if (CanShoot()) {
            ChangeState("Shoot");
            shotRequested = true;
        }
        RequestDash();
    }
}

void PlayerControlComponent::OnKeyUp(const KeyUpEvent& event) {
    if (alive && ControlType != kControlController && event.IsAction("player_aim")) {
        shotAllowed = false;
        stickReleaseLatch = true;
    }
}

void PlayerControlComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (!alive || levelExit || !hasControl)
        return;
    // The level-start trigger handles its own touch.
    if (event.IsOtherNamed("LevelStarting"))
        return;
    // This is tested before HandleContact, so touching the exit is not treated as an ordinary
    // contact. With levelExit set, later contacts are dropped and WalkForwardUpdate takes its
    // walking-out branch.
    if (event.IsOtherNamed("NextLevelLoader")) {
        levelExit = true;
        ChangeState("WalkForward");
        return;
    }
    HandleContact(event);
    // Only a solid contact with a downward normal counts as ground; a wall with normal (1, 0)
    // leaves standing alone.
    if (event.normal.y < 0.0f && event.other && !event.IsOtherGhost()) {
        standing = true;
        if (!IsHorizontalHeld())
            PlayAnimation("Land", false);
    }
}

void PlayerControlComponent::OnCollisionPersisted(const CollisionPersistedEvent& event) {
    if (!alive || levelExit || !hasControl)
        return;
    HandleContact(event);
    // The test of standing lets the landing happen once, not on every update the contact lasts.
    if (event.normal.y < 0.0f && !standing && event.other && !event.IsOtherGhost()) {
        standing = true;
        if (!IsCurrentState("Aim"))
            PlayAnimation("Land", false);
    }
}

void PlayerControlComponent::OnCollisionEnded(const CollisionEndedEvent& event) {
    // Leaving one solid contact clears the flag even if another remains; the next persisted ground
    // contact sets it again.
    if (!event.other || !event.IsOtherGhost())
        standing = false;
}

void PlayerControlComponent::OnPauseStarted(const PauseStartedEvent&) {
    if (!IsCurrentState("Aim") && !IsCurrentState("Move"))
        return;
    ChangeState("Idle");
    // The walk sounds stop and the hero stands before the machines freeze.
    Update(lastUpdateEvent);
}

void PlayerControlComponent::OnLevelFinished(const LevelFinishedEvent&) {
    PauseSound(CitySound("walk"));
    ChangeState("Idle");
}

void PlayerControlComponent::ToggleInvulnerability() {
    invulnerable = !invulnerable;
    Application::getInstance().setDebugFlag(invulnerable);
}

std::string PlayerControlComponent::CitySound(const std::string& name) {
    // In the city "walk" becomes "walk_city"; elsewhere the name is unchanged.
    return IsPlayerInCity() ? name + "_city" : name;
}
