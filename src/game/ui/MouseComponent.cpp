/*
 * Drives the game's cursor from three events. Each frame places it at the mouse position and
 * counts the time without movement, a movement restarts that count, and a change of application
 * state can end a lock. Showing and hiding all pass through SetVisible, which weighs the lock and
 * the countdown and keeps the visible flag in step with the renderable.
 */
#include "game/ui/MouseComponent.h"

#include "app/AppStateChangeEvent.h"
#include "app/Input.h"
#include "app/WindowManager.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"

MouseComponent::MouseComponent() : Component("MouseComponent") {}

std::shared_ptr<IClonable> MouseComponent::Clone() const {
    return CloneOf(*this);
}

void MouseComponent::Load(const Json::Value& value) {
    if (value.isMember("mouse_show_cd"))
        hideCountdown.Load(value["mouse_show_cd"]);
}

void MouseComponent::Initialize() {
    if (const std::shared_ptr<Entity> owner = getOwner()) {
        kesh::ListenerHandler& listener = owner->getEventListener();
        listener.Subscribe<MouseComponent, const AppStateChangeEvent>(this, &MouseComponent::OnStateChange);
        listener.Subscribe<MouseComponent, const MouseMoveEvent>(this, &MouseComponent::OnMouseMove);
        listener.Subscribe<MouseComponent, const LogicUpdateEvent>(this, &MouseComponent::OnLogicUpdate);
    }
    // From the first game cursor on, the system one stays hidden.
    if (IsSystemCursorVisible())
        SetSystemCursorVisible(false);
}

void MouseComponent::SetVisible(bool value, bool force) {
    if (locked && !force)
        return;
    // This holds for forced calls too: force overrides the lock, not the countdown of a still
    // mouse.
    if (value && hideCountdown.ready)
        return;
    if (value == visible)
        return;
    visible = value;
    if (const auto renderable = GetOwnerComponent<RenderableComponent>())
        renderable->setVisible(value);
}

void MouseComponent::Lock() {
    // The state is saved before the cursor is hidden, and the lock is set last, because SetVisible
    // would refuse the unforced call on a locked cursor.
    visibleBeforeLock = visible;
    SetVisible(false, false);
    locked = true;
}

void MouseComponent::Unlock() {
    locked = false;
    if (visibleBeforeLock)
        SetVisible(true, false);
}

void MouseComponent::OnStateChange(const AppStateChangeEvent&) {
    // A cursor that was already hidden when it was locked stays locked until Unlock is called.
    if (!locked || !visibleBeforeLock)
        return;
    locked = false;
    SetVisible(true, false);
}

void MouseComponent::OnMouseMove(const MouseMoveEvent&) {
    // The reset comes first, because SetVisible refuses to show the cursor while the countdown is
    // ready.
    hideCountdown.Reset();
    if (showOnMove)
        SetVisible(true, false);
}

void MouseComponent::OnLogicUpdate(const LogicUpdateEvent& event) {
    // The position follows even while the cursor is hidden, so it reappears in the right place.
    if (const auto transform = GetOwnerComponent<TransformComponent>())
        transform->transform.get().translation = GetCursorPosition();
    hideCountdown.Update(event.dt);
    if (hideCountdown.ready)
        SetVisible(false, false);
}
