/*
 * Runs the pause as a state machine that switches off the very system driving it. PauseEnter stops
 * the world and starts the slide, which moves on the frame event, and the end of the slide opens
 * the menu's input. Whoever ends the pause must switch the state machines on before asking for
 * "Running". RunningEnter then releases the rest and slides the menu back from wherever it is, and
 * RunningUpdate hides it on arrival. The paused flag tells the end of a slide in from the end of a
 * slide out.
 */
#include "game/ui/PauseGameComponent.h"

#include "app/ControlType.h"
#include "app/WindowManager.h"
#include "engine/Engine.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/WindowFocusEvent.h"
#include "game/level/NextLevelLoader.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/MenuComponent.h"
#include "game/ui/MouseComponent.h"
#include "game/ui/PauseEvents.h"
#include "graphics/FadingComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/StateMachineSystem.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"

namespace {

constexpr unsigned char kEaseIn = 3;

// Looked up by name at each use, so no pointer outlives the object. Null means there is no hero,
// and callers then skip their checks.
std::shared_ptr<PlayerControlComponent> Player() {
    const std::shared_ptr<Entity> player = Factory::FindObject("red_davide");
    return player ? player->GetComponent<PlayerControlComponent>() : nullptr;
}

std::shared_ptr<MouseComponent> Cursor() {
    const std::shared_ptr<Entity> mouse = Factory::FindObject("Mouse");
    return mouse ? mouse->GetComponent<MouseComponent>() : nullptr;
}

void SetSystemActive(System* system, bool active) {
    if (system)
        system->setActive(active);
}

} // namespace

PauseGameComponent::PauseGameComponent() : StateMachineComponent("PauseGameComponent") {}

PauseGameComponent::PauseGameComponent(const PauseGameComponent& other)
    : StateMachineComponent(other), paused(other.paused), slide(other.slide),
      saved_cursor_visible(other.saved_cursor_visible), hidden_position(other.hidden_position),
      shown_position(other.shown_position), slide_time(other.slide_time) {
    // The source's target and callback point into the source.
    slide.setTarget(nullptr);
    slide.setCallBack(nullptr);
}

std::shared_ptr<IClonable> PauseGameComponent::Clone() const {
    return CloneOf(*this);
}

bool PauseGameComponent::IsGamePaused() {
    const std::shared_ptr<Entity> menu = Factory::FindObject("Menu_pause");
    const auto pause = menu ? menu->GetComponent<PauseGameComponent>() : nullptr;
    return pause && pause->paused;
}

void PauseGameComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    kesh::ListenerHandler& listener = owner->getEventListener();
    listener.Subscribe<PauseGameComponent, const LogicUpdateEvent>(this, &PauseGameComponent::OnLogicUpdate);
    listener.Subscribe<PauseGameComponent, const WindowFocusEvent>(this, &PauseGameComponent::OnWindowFocus);
    AddState(this, "Running", &PauseGameComponent::RunningEnter, &PauseGameComponent::RunningUpdate, nullptr);
    AddState(this, "Pause", &PauseGameComponent::PauseEnter, nullptr, nullptr);
    AddState(this, "Idle", nullptr, nullptr, nullptr);
    // "Idle" has no functions, so nothing happens at the start. Starting in "Running" would
    // confine the cursor and send an end-of-pause event.
    SetInitialState("Idle");

    const auto transform = owner->GetComponent<TransformComponent>();
    // The slide writes through this raw pointer, so the transform has to live as long as the slide
    // is updated.
    slide.setTarget(transform ? &transform->transform.value.translation : nullptr);
    // A cloned component brings its source's frames along, and the new one would otherwise be
    // added behind them.
    slide.frames.clear();
    slide.AddKeyFrame(hidden_position, shown_position, slide_time);
    slide.setInterpFunction(kEaseIn);
    slide.setCallBack(MakeMemberCallBack<PauseGameComponent>(this, &PauseGameComponent::OnSlideFinished));
    slide.loop = false;
    // Stays inactive until PauseEnter or RunningEnter restarts it, so the menu waits at its hidden
    // position.
    slide.setActive(false);
    if (transform)
        transform->transform.value.translation = hidden_position;
    // The level's bullseyes and collectible are shown right from the start.
    if (const auto player = Player())
        player->UpdateProgressFeedback(owner);
}

void PauseGameComponent::Terminate() {
    // The systems belong to the engine, not to this object. One left switched off would still be
    // off after the menu is gone.
    SetSystemActive(Engine::find<StateMachineSystem>(), true);
    SetSystemActive(Engine::find<PhysicsSystem>(), true);
    SetSystemActive(Engine::find<CollisionSystem>(), true);
    paused = false;
}

void PauseGameComponent::OnLogicUpdate(const LogicUpdateEvent& event) {
    slide.Update(event.dt);
    // The level's fade goes on while the machines stand still; while they run it is updated
    // twice a frame.
    const std::shared_ptr<Entity> loaderObject = Factory::FindObject("NextLevelLoader");
    const auto loader = loaderObject ? loaderObject->GetComponent<NextLevelLoader>() : nullptr;
    if (const auto fade = loader ? loader->GetFadingComponent() : nullptr)
        if (fade->isActive())
            fade->Update(event);
}

void PauseGameComponent::OnWindowFocus(const WindowFocusEvent& event) {
    // InvokePauseEnter toggles, so calling it during a pause would resume the game. The state
    // stays "Pause" for the whole pause, because the change to "Idle" is not taken while the
    // machines are off.
    if (event.focused || IsCurrentState("Pause"))
        return;
    if (const auto menu = GetOwnerComponent<MenuComponent>())
        menu->InvokePauseEnter();
}

bool PauseGameComponent::TogglePause() {
    if (const auto player = Player())
        if (!player->hasControl || player->levelExit)
            return false;
    // The flag flips at once, before the state is entered, so IsGamePaused already gives the new
    // answer in the same frame.
    paused = !paused;
    if (paused) {
        ChangeState("Pause");
        return true;
    }
    // Without this the change to "Running" would be requested but not carried out.
    SetSystemActive(Engine::find<StateMachineSystem>(), true);
    ChangeState("Running");
    return true;
}

void PauseGameComponent::PauseEnter() {
    WindowManager::SetCursorConfinement(false);
    if (const auto cursor = Cursor()) {
        // Saved before the cursor is forced visible, so that RunningEnter can restore what the
        // player had. With a controller the cursor is left as it is.
        saved_cursor_visible = cursor->visible;
        if (ControlType != kControlController)
            cursor->SetVisible(true, true);
    }
    slide.SetFirstFrame(hidden_position, shown_position, slide_time, true);
    slide.Restart();
    paused = true;
    SetTreeVisible(true);
    SetSystemActive(Engine::find<PhysicsSystem>(), false);
    SetSystemActive(Engine::find<StateMachineSystem>(), false);
    SetSystemActive(Engine::find<CollisionSystem>(), false);
    // Sent after the three systems are off, so listeners are told of a world that already stands
    // still.
    PauseStartedEvent started;
    kesh::EventDispatcher::getInstance().SendEvent(started);
    // Never taken while the machines stand still: the request that ends the pause replaces it.
    ChangeState("Idle");
}

void PauseGameComponent::OnSlideFinished() {
    // The callback fires at the end of both slides. After a slide out the flag is false, and the
    // menu must stay closed to input.
    if (!paused)
        return;
    if (const auto menu = GetOwnerComponent<MenuComponent>()) {
        menu->SetActive(true);
        menu->SetInputEnabled(true);
    }
}

void PauseGameComponent::RunningEnter() {
    const auto transform = GetOwnerComponent<TransformComponent>();
    // Starting from the present position lets a slide in that was cut short turn back without a
    // jump.
    const Vector2 from = transform ? transform->transform.value.translation : shown_position;
    // With the default values a menu fully shown has 1000 of 1000 to go and takes 0.7 * 1 * 0.5 =
    // 0.35 seconds. One caught halfway, at y = -500, takes 0.175. Equal positions give a time of 0
    // instead of a division by zero.
    const float full = (shown_position - hidden_position).Length();
    const float rest = (from - hidden_position).Length();
    // The share of the way back still to go, at half the slide-in's pace.
    const float time = full > 0.0f ? slide_time * (rest / full) * 0.5f : 0.0f;
    slide.SetFirstFrame(from, hidden_position, time, true);
    slide.Restart();
    // The menu is already at its hidden position. The slide is marked finished by hand, so
    // RunningUpdate hides the tree on its next run.
    if (rest <= 0.00001f) {
        slide.setActive(false);
        slide.finished = true;
    }
    // OnResume does not clear the flag itself, so on that path the pause ends here. It has to be
    // false before the slide out finishes, or OnSlideFinished would open the menu again.
    paused = false;
    WindowManager::SetCursorConfinement(true);
    if (const auto cursor = Cursor())
        cursor->SetVisible(saved_cursor_visible, true);
    if (const auto menu = GetOwnerComponent<MenuComponent>()) {
        menu->SetActive(false);
        menu->SetInputEnabled(false);
    }
    // The state machines are not switched on here, because this state could not have been entered
    // without them.
    SetSystemActive(Engine::find<PhysicsSystem>(), true);
    SetSystemActive(Engine::find<CollisionSystem>(), true);
    PauseEndedEvent ended;
    kesh::EventDispatcher::getInstance().SendEvent(ended);
}

void PauseGameComponent::RunningUpdate() {
    if (!slide.isFinished())
        return;
    // The tree stays visible until the slide out is over, so the menu is seen leaving.
    SetTreeVisible(false);
    ChangeState("Idle");
}

void PauseGameComponent::SetTreeVisible(bool visible) {
    MenuComponent::SetTreeVisible(visible, getOwner());
}
