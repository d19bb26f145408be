// The dash: the key that asks for it, and the state in which the hidden hero rides its dash arrow
// until the arrow lets go.
#include "app/ControlType.h"
#include "app/Input.h"
#include "game/player/DashArrowComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"

#include <cmath>

namespace {

// Compares the squared length with zero, so the slightest push counts: (0.1, 0) gives 0.01 and
// passes. No dead zone is applied here.
bool IsStickDeflected(const Vector2& stick) {
    return stick.x * stick.x + stick.y * stick.y > 0.0f;
}

} // namespace

void PlayerControlComponent::RequestDash() {
    if (!IsDashArrowUnlocked())
        return;
    const bool controller = ControlType == kControlController;
    // On a controller the stick must be pushed, as it supplies the direction. The mouse key is
    // ignored while the aim key is held.
    const bool wanted =
        (controller && IsStickDeflected(GetLeftStick(true)) && IsActionPressed("controller_dash", true)) ||
        (!IsActionPressed("player_aim", false) && IsActionPressed("mouse_dash", true));
    // A second request during a dash would store "dash_arrow" in arrowBeforeDash, and DashExit
    // could no longer restore the earlier choice.
    if (!wanted || IsCurrentState("Dash"))
        return;
    aimFeedback.SetVisible(false);
    dashRequested = true;
    arrowBeforeDash = selectedArrow;
    SetSelectedArrow("dash_arrow");
    if (controller) {
        const Vector2 stick = GetLeftStick(false);
        // In radians: a stick at (1, 1) gives about 0.785.
        aimAngle = std::atan2(stick.y, stick.x);
    } else {
        const auto renderable = OwnRenderable();
        const auto camera = renderable ? renderable->getCamera() : nullptr;
        // Without a camera or body, aimAngle keeps its last value. The cursor is converted to
        // world coordinates first, to match the body's position.
        if (const auto body = physics.lock(); camera && body) {
            const Vector2 cursor = camera->ViewToWorld(GetCursorPosition());
            aimAngle = static_cast<float>(std::atan2(static_cast<double>(cursor.y) - body->position.y,
                                                     static_cast<double>(cursor.x) - body->position.x));
        }
    }
    // Comes last, so "Shoot" starts with the arrow, the angle and dashRequested already set.
    ChangeState("Shoot");
}

void PlayerControlComponent::DashEnter() {
    // Only the arrow this dash's shot made: an older one would carry the hero off or hold it.
    const std::shared_ptr<Entity> arrow = dashShotArrow.lock();
    const auto dash = arrow ? arrow->GetComponent<DashArrowComponent>() : nullptr;
    // With no dash arrow the state is left at once. The return is needed because ChangeState does
    // not end this function, and dash is null below.
    if (!dash) {
        if (ControlType == kControlController && IsStickDeflected(GetLeftStick(true)))
            ChangeState("Move");
        else
            ReturnToPreviousState("Idle");
        return;
    }
    dash->shooter = getOwner();
    dash->Activate();
    if (const auto body = physics.lock())
        body->velocity = Vector2();
    // DashUpdate ends the dash when this weak reference expires; an owning pointer would keep the
    // arrow alive and the dash running.
    travelArrow = arrow;
    SetHidden(true);
    standing = false;
    dashing = true;
}

void PlayerControlComponent::DashUpdate() {
    if (travelArrow.expired())
        ChangeState(IsRightHeld() || IsLeftHeld() ? "Move" : "Idle");
    // The next shot waits from the end of the dash.
    shootCooldown.Reset();
}

void PlayerControlComponent::DashExit() {
    SetHidden(false);
    // Set only once a dash has really begun, so an abandoned one leaves no particles but still
    // gets its earlier arrow back below.
    if (dashing) {
        if (const auto placement = OwnTransform())
            Factory::CreateArchetypeAt("dash_end_particles", placement->transform.get().translation);
        dashing = false;
    }
    SetSelectedArrow(arrowBeforeDash);
}
