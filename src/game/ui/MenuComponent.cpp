/*
 * Sets up the menu component and drives it from two events, the logic update and the key press.
 * Initialize binds actions, interpolators and helper objects, then branches for the main menu or a
 * level. Keys and buttons reach their actions through the callbacks map, looked up by current_menu
 * or by the button's own menu name. The flags input_enabled, camera_moving and
 * confirmation_sliding decide what each update does: a camera glide or window slide turns input
 * off when it starts and on again when it finishes.
 */
#include "game/ui/MenuComponent.h"

#include "app/Application.h"
#include "app/Input.h"
#include "app/InputEvents.h"
#include "engine/Engine.h"
#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/ui/ButtonComponent.h"
#include "game/ui/FadingObject.h"
#include "game/ui/MouseComponent.h"
#include "game/ui/QuellonIntroComponent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "game/ambient/ScreenInsectsSystemComponent.h"
#include "graphics/Camera.h"
#include "graphics/FadingComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "sound/SoundComponent.h"

#include <cmath>

namespace {

// The registry name of a menu object.
std::string RegistryName(const std::string& object) {
    // The values here are the keys under which callbacks are looked up, so a new menu object needs
    // an entry that matches the menu name its actions are registered with.
    static const std::map<std::string, std::string> names = {
        {"Menu_main", "main_menu"},         {"Menu_options", "options_menu"},
        {"Menu_HTP", "htp_menu"},           {"Menu_credits", "credits_menu"},
        {"Menu_confirmation", "confirmation_menu"}, {"Menu_Slot", "slot_menu"},
        {"Menu_pause_htp", "pause_htp"},
    };
    const auto found = names.find(object);
    // An object that is not listed is treated as the pause menu: "Menu_options" gives
    // "options_menu", while "Menu_pause" falls through to "pause_menu".
    return found == names.end() ? "pause_menu" : found->second;
}

// The ease-out of every menu move.
constexpr unsigned char kEaseOut = 2;

} // namespace

MenuComponent::MenuComponent() : Component("MenuComponent") {}

// Fields are copied by hand, so a new field has to be added to this list or the copy gets its
// default. The callbacks, the four interpolators and the warned map are left out on purpose.
MenuComponent::MenuComponent(const MenuComponent& other)
    : Component(other), input_enabled(other.input_enabled), camera_moving(other.camera_moving),
      pause_overlay(other.pause_overlay), pause_htp_menu(other.pause_htp_menu),
      restart_pending(other.restart_pending), back_to_main_pending(other.back_to_main_pending),
      screen_insects(other.screen_insects), pending_state(other.pending_state),
      state_change_pending(other.state_change_pending), sprite_layer(other.sprite_layer), layer(other.layer),
      highlighted(other.highlighted), selected_index(other.selected_index),
      current_menu_entity(other.current_menu_entity), current_menu(other.current_menu),
      joystick_cooldown(other.joystick_cooldown), last_input_device(other.last_input_device),
      confirmation_menu(other.confirmation_menu), hide_object(other.hide_object),
      confirm_window_interp_time(other.confirm_window_interp_time),
      confirmation_sliding(other.confirmation_sliding), confirmation_opening(other.confirmation_opening),
      camera_position(other.camera_position), camera_rotation(other.camera_rotation),
      camera_interp_time(other.camera_interp_time), buttons_alpha(other.buttons_alpha),
      main_menu_buttons_alpha_interp_time(other.main_menu_buttons_alpha_interp_time),
      confirmation_type(other.confirmation_type) {
    // The source's actions and interpolator targets point into the source; Initialize binds
    // this copy's own.
}

std::shared_ptr<IClonable> MenuComponent::Clone() const {
    return CloneOf(*this);
}

// A missing key leaves most timings at their current value, so defaults set in the class survive.
// The layer name and the confirmation window's time fall back to empty and zero instead.
void MenuComponent::Load(const Json::Value& value) {
    sprite_layer = value.get("sprite_layer", "").asString();
    camera_interp_time = value.get("camera_interp_time", camera_interp_time).asFloat();
    confirm_window_interp_time = value.get("confirm_window_interp_time", 0.0f).asFloat();
    main_menu_buttons_alpha_interp_time =
        value.get("main_menu_buttons_alpha_interp_time", main_menu_buttons_alpha_interp_time).asFloat();
    joystick_cooldown.duration = value.get("joystick_input_cd", joystick_cooldown.duration).asFloat();
}

// The state named "Level16" counts as the main menu; in every other state the component behaves as
// a level's pause menu.
bool MenuComponent::IsMainMenuState() {
    return Application::getInstance().isCurrentState("Level16");
}

// Load must have run before this, since the layer name and the key frame durations are read here.
// The shared parts are built first, because the main menu and level branches at the end rely on
// the layer, the actions and the interpolators. Without an owner nothing is set up at all.
void MenuComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    layer = graphics ? graphics->getSpriteLayer(sprite_layer) : nullptr;
    if (layer.expired())
        WarnOnce("the sprite layer");
    owner->getEventListener().Subscribe<MenuComponent, const LogicUpdateEvent>(this, &MenuComponent::Update);
    owner->getEventListener().Subscribe<MenuComponent, const KeyDownEvent>(this, &MenuComponent::OnKeyDown);

    const bool mainMenu = IsMainMenuState();
    if (mainMenu) {
        RegisterMainMenu();
        Factory::CreateArchetype("BGSound", true);
    } else {
        RegisterPauseMenu();
    }
    RegisterConfirmation();

    // The interpolator writes through this pointer into the component's own field, and
    // UpdateCamera then hands the value to the camera. That is why a copy has to bind its own
    // target.
    camera_position_interp.setTarget(&camera_position);
    camera_position_interp.setInterpFunction(kEaseOut);
    // Clearing first leaves exactly one key frame even if Initialize runs again. MoveToMenu
    // overwrites frames[0] and depends on that frame existing.
    camera_position_interp.frames.clear();
    camera_position_interp.AddKeyFrame(Vector2(), Vector2(), camera_interp_time);
    camera_position_interp.setActive(false);
    camera_position_interp.setCallBack(nullptr);
    camera_rotation_interp.setTarget(&camera_rotation);
    camera_rotation_interp.setInterpFunction(kEaseOut);
    camera_rotation_interp.frames.clear();
    camera_rotation_interp.AddKeyFrame(0.0f, 0.0f, camera_interp_time);
    camera_rotation_interp.setActive(false);
    camera_rotation_interp.setCallBack(nullptr);

    // Needs confirm_window_interp_time from Load, as the slide's duration is fixed here.
    PrepareConfirmationWindow();

    if (const std::shared_ptr<Entity> hide = Factory::CreateArchetype("Menu_HideObject", true)) {
        hide_object = hide;
        if (const auto renderable = hide->GetComponent<RenderableComponent>()) {
            renderable->setZOrder(98);
            renderable->visible.value = false;
        }
        if (const auto transform = hide->GetComponent<TransformComponent>())
            transform->transform.get().scale *= 1.5f;
    }

    // A cursor object that already exists is reused, so a second one is created only when none is
    // found.
    std::shared_ptr<Entity> mouse = Factory::FindObject("Mouse");
    if (!mouse)
        mouse = Factory::CreateArchetype("Mouse", true);
    if (const auto cursor = mouse ? mouse->GetComponent<MouseComponent>() : nullptr) {
        cursor->SetVisible(false, false);
        cursor->showOnMove = true;
    }

    if (mainMenu)
        InitializeMainMenu();
    else
        InitializeLevel();
}

// Shows the main screen, then takes one of two ways: straight to the credits with input left on,
// or the normal start, where the buttons are invisible and input is off until the intro is over.
void MenuComponent::InitializeMainMenu() {
    const std::shared_ptr<Entity> owner = getOwner();
    ShowMenu("Menu_main");
    // The menu's music comes from the background sound object, so "Menu" is played only when
    // the root names it.
    if (const auto sound = owner->GetComponent<SoundComponent>())
        if (sound->getSounds().count("Menu") != 0)
            sound->PlayLooped("Menu", false, -1.0f);
    // Runs the smoke ahead by 300 steps of 1/60 s, which is 5 seconds, so the screen opens with
    // smoke already spread instead of an empty emitter.
    for (const std::shared_ptr<Entity>& smoke : Factory::FindObjects("menu_smoke_particles"))
        if (const auto particles = smoke->GetComponent<ParticleSystemComponent>())
            for (int i = 0; i < 300; ++i)
                particles->UpdateEmitters(LogicUpdateEvent(1.0f / 60.0f, 0));

    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    const std::shared_ptr<Camera> camera = graphics ? graphics->getCamera("MainCamera") : nullptr;
    const std::shared_ptr<SpriteLayer> menuLayer = layer.lock();
    if (camera && menuLayer) {
        // The glide and the confirmation window ask the layer for its camera, so without this
        // assignment they would not be working with the main camera.
        menuLayer->setCamera(camera);
        if (const auto transform = owner->GetComponent<TransformComponent>())
            camera->setPosition(transform->transform.get().translation);
    } else {
        WarnOnce("the camera \"MainCamera\"");
    }

    if (const std::shared_ptr<Entity> insects = Factory::CreateArchetype("ScreenInsectSystem", true)) {
        screen_insects = insects;
        if (const auto system = insects->GetComponent<ScreenInsectsSystemComponent>()) {
            // The insects exist from the start but stay inactive here; other code has to switch
            // them on through screen_insects.
            system->SetActive(false);
            system->SetScreenInsectTime(6.0f, 12.0f);
        }
    }
    if (const auto fading = FadingOf(Factory::FindObject("FadingObject")))
        fading->FadeIn();
    if (const auto slots = owner->GetComponent<SlotSelectionComponent>()) {
        slots->SetSlotMenu(Factory::FindObject("Menu_Slot"));
        slots->HideSlotOptions();
    }

    // This frame is only a placeholder that holds full alpha. The normal start below replaces it
    // with the real fade from 0 to 255.
    buttons_alpha_interp.setTarget(&buttons_alpha);
    buttons_alpha_interp.frames.clear();
    buttons_alpha_interp.AddKeyFrame(255, 255, 0.0f);
    buttons_alpha_interp.setCallBack(nullptr);
    if (Application::getInstance().isPreviousState("Level18")) {
        // Back from the story: the credits at once, usable.
        ShowMenu("Menu_credits");
        // Marking the fade as finished makes UpdateMainMenuFadeIn return at once, so the credits
        // are neither faded nor made to wait for the intro.
        buttons_alpha_interp.active = false;
        buttons_alpha_interp.finished = true;
        const std::shared_ptr<Entity> credits = current_menu_entity.lock();
        const auto transform = credits ? credits->GetComponent<TransformComponent>() : nullptr;
        // The camera jumps to the credits rather than gliding, so camera_moving stays false and
        // input need not be turned back on.
        if (camera && transform) {
            camera->setPosition(transform->transform.get().translation);
            camera->setRotation(transform->transform.get().orientation);
        }
        const std::shared_ptr<Entity> logo = Factory::FindObject("QuellonIntro");
        if (const auto intro = logo ? logo->GetComponent<QuellonIntroComponent>() : nullptr)
            intro->DisableCameraShake();
        return;
    }
    // UpdateMainMenuFadeIn turns input on again once the intro has ended.
    input_enabled = false;
    buttons_alpha_interp.frames[0] = {0, 255, main_menu_buttons_alpha_interp_time};
    buttons_alpha_interp.Restart();
    // Done before SetButtonsAlpha, which walks this hierarchy's children and would miss those not
    // yet in it.
    if (const std::shared_ptr<Entity> menu = current_menu_entity.lock())
        if (const auto hierarchy = menu->GetComponent<ObjectHierarchyComponent>())
            hierarchy->Initialize();
    // Applied at once, since the fade does not touch the buttons until the intro ends and they
    // would otherwise show at full alpha during it.
    SetButtonsAlpha(0);
}

// The order matters. The paused objects come before the active check, the fade-in comes before
// input because it may enable it, and the camera and window slides come last, so the input they
// restore is first used in the next update.
void MenuComponent::Update(const LogicUpdateEvent& event) {
    // Must stay above the active check: OnConfirmYes deactivates this component and still relies
    // on this call to finish a pending restart or return.
    if (!IsMainMenuState())
        UpdatePausedObjects(event);
    if (!isActive())
        return;
    if (state_change_pending) {
        // Without a fading object there is no fade to wait for, and the state changes straight
        // away.
        const auto fading = FadingOf(Factory::FindObject("FadingObject"));
        // Requested every frame until the state ends, as the fade may end in any frame.
        if (!fading || fading->colorCurve.isFinished())
            Application::getInstance().setState(pending_state);
    }
    if (IsMainMenuState())
        UpdateMainMenuFadeIn(event);
    if (input_enabled) {
        const Vector2 movement = GetCursorMovement();
        // The small threshold filters out rounding noise. Real cursor movement sets the device to
        // 0, which hands the highlight to the mouse.
        if (std::fabs(movement.x) > 0.00001f || std::fabs(movement.y) > 0.00001f)
            last_input_device = 0;
        // Skipped while another device was used last, so a cursor resting on a button does not
        // take the highlight back from keys or stick.
        if (last_input_device == 0)
            UpdateMouseNavigation();
        UpdateStickNavigation(event.dt);
    }
    if (camera_moving)
        UpdateCamera(event.dt);
    if (confirmation_sliding)
        UpdateConfirmationSlide(event.dt);
}

// Pause is handled before the input check and so also works while input is off or the component is
// inactive. The other actions need both.
void MenuComponent::OnKeyDown(const KeyDownEvent& event) {
    if (event.IsAction("Pause")) {
        // Goes by the current menu, so it does nothing where no "pause_enter" action is
        // registered, although the click is still played.
        InvokePauseEnter();
        PlaySound("Click");
    }
    if (!input_enabled || !isActive())
        return;
    if (event.IsAction("NextButton0") || event.IsAction("NextButton1")) {
        NextButton();
        // Remembering the device lets the next menu open with a button already highlighted, which
        // happens for devices 1 and 2.
        last_input_device = event.device;
    }
    if (event.IsAction("PrevButton0") || event.IsAction("PrevButton1")) {
        PrevButton();
        last_input_device = event.device;
    }
    if (event.IsAction("SelectButton")) {
        PlaySound("Click");
        // With nothing highlighted, lock() gives null and InvokeButton ignores it.
        InvokeButton(highlighted.lock());
    }
    if (event.IsAction("BackButton"))
        InvokeCallback(current_menu, "back_button");
}

// The first action registered for a pair stays and the new one is dropped. A null action is stored
// too and blocks later ones for that pair; InvokeCallback skips it.
void MenuComponent::AddCallBack(const std::string& menu, const std::string& button,
                                std::shared_ptr<CallBack> action) {
    std::map<std::string, std::shared_ptr<CallBack>>& buttons = callbacks[menu];
    if (buttons.count(button) != 0) {
        GetLogStream() << "WARNING MenuComponent::AddCallBack: " << "Adding a duplicate in menu \"" << menu
                       << "\" the button \"" << button << "\"" << std::endl;
        return;
    }
    buttons[button] = std::move(action);
}

// An unknown menu or button is silently ignored, so callers need not check whether a menu supports
// an action. Callers pass current_menu by reference and the action may change it, so both lookups
// are done before the call and neither name is read after it.
void MenuComponent::InvokeCallback(const std::string& menu, const std::string& button) {
    const auto buttons = callbacks.find(menu);
    if (buttons == callbacks.end())
        return;
    const auto action = buttons->second.find(button);
    if (action == buttons->second.end() || !action->second)
        return;
    // Held here: an action may change the registry's neighbourhood, never the action itself.
    const std::shared_ptr<CallBack> held = action->second;
    held->Call();
}

// Uses the menu name stored in the button, not current_menu, so the two must agree with the names
// used at registration.
void MenuComponent::InvokeButton(const std::shared_ptr<ButtonComponent>& button) {
    if (button)
        InvokeCallback(button->belonging_menu, button->name);
}

void MenuComponent::InvokePauseEnter() {
    InvokeCallback(current_menu, "pause_enter");
}

// With a null menu the entity is cleared but current_menu keeps its old name, so back and pause
// still reach the previous menu's actions. An index of -1 means that no button is selected.
void MenuComponent::SetCurrentMenu(const std::shared_ptr<Entity>& menu) {
    if (menu)
        current_menu = RegistryName(menu->getName());
    current_menu_entity = menu;
    selected_index = -1;
    ForgetHighlight();
}

void MenuComponent::ShowMenu(const std::string& object_name) {
    SetCurrentMenu(Factory::FindObject(object_name));
}

// Switches the menu at once but keeps input off until UpdateCamera sees both interpolators finish.
// Initialize must have run, as frames[0] of each is overwritten here.
void MenuComponent::MoveToMenu(const std::string& object_name) {
    const std::shared_ptr<Entity> target = Factory::FindObject(object_name);
    SetCurrentMenu(target);
    input_enabled = false;
    camera_moving = true;
    selected_index = -1;
    ForgetHighlight();
    // Keys and stick need a starting button, while the mouse finds its own. The main menu starts
    // on index 1 and the other screens on index 0, without a sound.
    if (last_input_device == 1 || last_input_device == 2)
        HighlightButton(object_name == "Menu_main" ? 1 : 0, false);
    const std::shared_ptr<SpriteLayer> menuLayer = layer.lock();
    const std::shared_ptr<Camera> camera = menuLayer ? menuLayer->getCamera() : nullptr;
    const auto transform = target ? target->GetComponent<TransformComponent>() : nullptr;
    if (!camera || !transform) {
        // Nowhere to glide to: the move ends at its first update.
        WarnOnce(camera ? "the menu object" : "the menu camera");
        // Start equals end and the duration is zero, so the camera fields keep their values and
        // UpdateCamera can still give input back.
        camera_position_interp.frames[0] = {camera_position, camera_position, 0.0f};
        camera_rotation_interp.frames[0] = {camera_rotation, camera_rotation, 0.0f};
    } else {
        const Transform& from = camera->getTransform();
        const Transform& to = transform->transform.get();
        camera_position_interp.frames[0] = {from.translation, to.translation, camera_interp_time};
        camera_rotation_interp.frames[0] = {from.orientation, to.orientation, camera_interp_time};
        // Seeds the fields with the camera's present placement, so the first value written back
        // continues from there and not from the end of an earlier glide.
        camera_position = from.translation;
        camera_rotation = from.orientation;
    }
    // Restarted only after the new frames are in place, so that the time of the previous glide
    // does not carry over.
    camera_position_interp.Restart();
    camera_rotation_interp.Restart();
    camera_position_interp.setCallBack(nullptr);
    camera_rotation_interp.setCallBack(nullptr);
}

// Advances both interpolators even when the camera is gone; otherwise the glide would never finish
// and input would stay off.
void MenuComponent::UpdateCamera(float dt) {
    const std::shared_ptr<SpriteLayer> menuLayer = layer.lock();
    const std::shared_ptr<Camera> camera = menuLayer ? menuLayer->getCamera() : nullptr;
    camera_position_interp.Update(dt);
    if (camera)
        camera->setPosition(camera_position);
    camera_rotation_interp.Update(dt);
    if (camera)
        camera->setRotation(camera_rotation);
    // Both have to be done, or the camera could stop with its position reached but its rotation
    // incomplete.
    if (camera_position_interp.isFinished() && camera_rotation_interp.isFinished()) {
        input_enabled = true;
        camera_moving = false;
        camera_position_interp.setActive(false);
        camera_rotation_interp.setActive(false);
    }
}

// Waits for the intro, then advances the fade each update until it is finished, after which the
// alpha is left alone. Input comes on with the first step of the fade, not at its end.
void MenuComponent::UpdateMainMenuFadeIn(const LogicUpdateEvent& event) {
    if (buttons_alpha_interp.isFinished() || !IntroHasEnded())
        return;
    input_enabled = true;
    buttons_alpha_interp.Update(event.dt);
    SetButtonsAlpha(buttons_alpha);
}

// The intro counts as over when its state is "Idle".
bool MenuComponent::IntroHasEnded() const {
    const std::shared_ptr<Entity> logo = Factory::FindObject("QuellonIntro");
    const auto intro = logo ? logo->GetComponent<QuellonIntroComponent>() : nullptr;
    // Without the logo there is no strike to wait for.
    return !intro || intro->IsCurrentState("Idle");
}

// Changes only the alpha of the renderables below the current menu, so their colours are kept. The
// menu's own renderable is not touched.
void MenuComponent::SetButtonsAlpha(unsigned char alpha) {
    const std::shared_ptr<Entity> menu = current_menu_entity.lock();
    const auto hierarchy = menu ? menu->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (!hierarchy)
        return;
    hierarchy->ForEachChild(
        [alpha](const std::shared_ptr<Entity>& child) {
            if (const auto renderable = child->GetComponent<RenderableComponent>())
                renderable->color.value.a = alpha;
        },
        true);
}

// Does nothing for a null root or one without a hierarchy, so callers can pass the result of
// lock() directly.
void MenuComponent::SetTreeVisible(bool visible, const std::shared_ptr<Entity>& root) {
    const auto hierarchy = root ? root->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (!hierarchy)
        return;
    hierarchy->ForEachChild(
        [visible](const std::shared_ptr<Entity>& child) {
            if (const auto renderable = child->GetComponent<RenderableComponent>())
                renderable->visible.value = visible;
        },
        true);
}

// The button has to be told before the pointer is dropped, or it would go on looking highlighted
// with nothing left to reset it. A button that is already destroyed is simply forgotten.
void MenuComponent::ForgetHighlight() {
    if (const std::shared_ptr<ButtonComponent> button = highlighted.lock())
        button->Unhighlight();
    highlighted.reset();
}

void MenuComponent::PlaySound(const char* name) {
    if (const auto sound = GetOwnerComponent<SoundComponent>())
        sound->Play(name);
}

// Remembers each text separately, so a missing camera and a missing layer are each reported once
// per component, even if MoveToMenu meets the problem on every move.
void MenuComponent::WarnOnce(const char* what) {
    if (warned[what])
        return;
    warned[what] = true;
    LogLine("WARNING MenuComponent::Initialize: ", std::string("no ") + what + "; its steps are skipped.");
}
