// The main menu's actions: the screens it glides to, the options, the save slots and the start
// of a game; and the table that ties every (menu, button) pair to one of them.
#include "app/Application.h"
#include "app/WindowManager.h"
#include "engine/Engine.h"
#include "game/ambient/ScreenInsectsSystemComponent.h"
#include "game/level/TrainComponent.h"
#include "game/ui/ButtonComponent.h"
#include "game/ui/FadingObject.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "game/ui/MenuComponent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "graphics/FadingComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "sound/SoundSystem.h"

#include <algorithm>
#include <cstdlib>

// Wraps the action in a callback of its own bound to this component; use it for pairs that share
// no action.
void MenuComponent::Register(const std::string& menu, const std::string& button, Action action) {
    AddCallBack(menu, button, MakeMemberCallBack<MenuComponent>(this, action));
}

// The key is the pair, not the button alone: "back_button" asks about leaving the game in the main
// menu, but returns to the main menu from the others. A new button needs its pair listed here
// under the exact names used by the menu and button objects.
void MenuComponent::RegisterMainMenu() {
    // Pairs that share an action share one callback.
    const auto shared = [this](Action action) { return MakeMemberCallBack<MenuComponent>(this, action); };
    Register("main_menu", "play", &MenuComponent::OnPlay);
    Register("main_menu", "htp", &MenuComponent::OnHowToPlay);
    Register("main_menu", "options", &MenuComponent::OnOptions);
    Register("main_menu", "credits", &MenuComponent::OnCredits);
    const auto exit = shared(&MenuComponent::OnExit);
    AddCallBack("main_menu", "exit", exit);
    AddCallBack("main_menu", "back_button", exit);
    Register("options_menu", "volume_up", &MenuComponent::OnVolumeUp);
    Register("options_menu", "volume_down", &MenuComponent::OnVolumeDown);
    Register("options_menu", "fullscreen", &MenuComponent::OnFullscreen);
    const auto optionsBack = shared(&MenuComponent::OnOptionsBack);
    AddCallBack("options_menu", "back_to_main", optionsBack);
    AddCallBack("options_menu", "back_button", optionsBack);
    Register("slot_menu", "slot_1", &MenuComponent::OnSlot1);
    Register("slot_menu", "slot_2", &MenuComponent::OnSlot2);
    Register("slot_menu", "slot_3", &MenuComponent::OnSlot3);
    const auto level1 = shared(&MenuComponent::OnLevel1);
    AddCallBack("slot_menu", "Level1", level1);
    AddCallBack("slot_menu", "StartNewGame", level1);
    Register("slot_menu", "Level2", &MenuComponent::OnLevel2);
    Register("slot_menu", "Level3", &MenuComponent::OnLevel3);
    Register("slot_menu", "Level4", &MenuComponent::OnLevel4);
    Register("slot_menu", "Level5", &MenuComponent::OnLevel5);
    Register("slot_menu", "Level6", &MenuComponent::OnLevel6);
    Register("slot_menu", "delete_slot", &MenuComponent::OnDeleteSlot);
    const auto slotBack = shared(&MenuComponent::OnSlotMenuBack);
    AddCallBack("slot_menu", "back_button", slotBack);
    AddCallBack("slot_menu", "back_to_main", slotBack);
    const auto infoBack = shared(&MenuComponent::OnInfoBack);
    AddCallBack("htp_menu", "back_to_main", infoBack);
    AddCallBack("htp_menu", "back_button", infoBack);
    AddCallBack("credits_menu", "back_to_main", infoBack);
    AddCallBack("credits_menu", "back_button", infoBack);
}

// Kept apart from the main menu's table; "no" and "back_button" share one callback that closes the
// window without running the pending action.
void MenuComponent::RegisterConfirmation() {
    Register("confirmation_menu", "yes", &MenuComponent::OnConfirmYes);
    const auto close = MakeMemberCallBack<MenuComponent>(this, &MenuComponent::CloseConfirmationWindow);
    AddCallBack("confirmation_menu", "no", close);
    AddCallBack("confirmation_menu", "back_button", close);
}

void MenuComponent::OnPlay() {
    // The slot options are hidden on every entry, so they do not show before a slot has been
    // picked.
    MoveToMenu("Menu_Slot");
    if (const auto slots = GetOwnerComponent<SlotSelectionComponent>())
        slots->HideSlotOptions();
}

void MenuComponent::OnHowToPlay() {
    MoveToMenu("Menu_HTP");
}

void MenuComponent::OnOptions() {
    MoveToMenu("Menu_options");
    // The insects are held weakly and may be gone, in which case only the menu changes.
    const std::shared_ptr<Entity> insects = screen_insects.lock();
    if (const auto system = insects ? insects->GetComponent<ScreenInsectsSystemComponent>() : nullptr) {
        system->Restart();
        // Undoes the flag that OnOptionsBack leaves set; without this a second visit would run
        // with it still on.
        system->stop_when_done = false;
        system->SetActive(true);
    }
}

void MenuComponent::OnOptionsBack() {
    MoveToMenu("Menu_main");
    const std::shared_ptr<Entity> insects = screen_insects.lock();
    // Only the flag is set and the system is not deactivated here, so insects already on screen
    // are not cut off by this call.
    if (const auto system = insects ? insects->GetComponent<ScreenInsectsSystemComponent>() : nullptr)
        system->stop_when_done = true;
}

void MenuComponent::OnCredits() {
    MoveToMenu("Menu_credits");
    // The train is put in its waiting state below and set moving by this callback once the camera
    // has arrived.
    camera_position_interp.setCallBack(
        MakeMemberCallBack<MenuComponent>(this, &MenuComponent::OnCreditsCameraArrived));
    const std::shared_ptr<Entity> train = Factory::FindObject("Train");
    if (const auto component = train ? train->GetComponent<TrainComponent>() : nullptr) {
        component->SnapToCurrentKeyFrame();
        component->SetInitialState("WaitForNextTrip");
    }
}

void MenuComponent::OnCreditsCameraArrived() {
    // The current menu is checked because the player may have left the credits before the camera
    // arrived; the train then stays as it is.
    const std::shared_ptr<Entity> menu = current_menu_entity.lock();
    if (!menu || menu->getName() != "Menu_credits")
        return;
    const std::shared_ptr<Entity> train = Factory::FindObject("Train");
    if (const auto component = train ? train->GetComponent<TrainComponent>() : nullptr)
        component->SetInitialState("Move");
}

void MenuComponent::OnInfoBack() {
    MoveToMenu("Menu_main");
}

void MenuComponent::OnExit() {
    // The type is stored before the window opens, as the same window serves both leaving the game
    // and deleting a slot, and it tells the two apart.
    confirmation_type = ConfirmationType::GameExit;
    OpenConfirmationWindow();
}

void MenuComponent::OnVolumeUp() {
    ChangeVolume(0.1f);
}

void MenuComponent::OnVolumeDown() {
    ChangeVolume(-0.1f);
}

void MenuComponent::ChangeVolume(float step) {
    SoundSystem* sound = Engine::find<SoundSystem>();
    if (!sound)
        return;
    // The clamp absorbs a step past either end: 0.95 plus 0.1 gives 1, and 0.05 minus 0.1 gives 0.
    const float volume = std::clamp(sound->getMasterVolume() + step, 0.0f, 1.0f);
    // Also the copy the focus brings back; nothing is written to a file.
    sound->SetMasterVolume(volume);
    // Called after the master volume is set, so the voices are brought in line with the new value,
    // and the bar below shows the same clamped number.
    sound->UpdateVoiceVolumes();
    SetSoundBar(current_menu_entity.lock(), volume);
}

// Does nothing when the menu, its hierarchy or a "SoundBar" child is missing, so it can be called
// with an empty menu.
void MenuComponent::SetSoundBar(const std::shared_ptr<Entity>& menu, float value) {
    const auto hierarchy = menu ? menu->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (const auto bar = hierarchy ? hierarchy->GetChildComponent<LifeBarRenderableComponent>("SoundBar")
                                   : nullptr)
        bar->SetPercentage(value);
}

void MenuComponent::OnFullscreen() {
    // Toggles from the window's actual state rather than a remembered one, so a change made
    // elsewhere is respected.
    WindowManager::SetFullscreen(!WindowManager::IsFullscreen());
}

void MenuComponent::SelectSlot(const std::string& slot_button) {
    // Skips the five characters of "slot_" and turns the number into a zero-based index: "slot_2"
    // leaves "2" and gives 1. The min keeps substr from throwing on a shorter name, which leaves
    // an empty string and gives -1.
    const int index = std::atoi(slot_button.substr(std::min<std::size_t>(5, slot_button.size())).c_str()) - 1;
    // The choice is made before the menu is looked at, so it holds even when there are no buttons
    // to restyle.
    if (const auto slots = GetOwnerComponent<SlotSelectionComponent>())
        slots->ChooseSlot(index);
    const std::shared_ptr<Entity> menu = current_menu_entity.lock();
    const auto hierarchy = menu ? menu->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (!hierarchy)
        return;
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "slot_" + std::to_string(n);
        const std::shared_ptr<Entity> button = hierarchy->FindChild(name);
        const auto renderable = button ? button->GetComponent<RenderableComponent>() : nullptr;
        if (!renderable)
            continue;
        const bool chosen = name == slot_button;
        // The chosen slot cannot be picked again, while the others become pickable, including the
        // one chosen before. For "slot_2" the texture is "Slot2_SelectedHighlight"; the other
        // buttons return to their normal look through Unhighlight.
        renderable->pickable = !chosen;
        if (chosen)
            renderable->SetTexture("Slot" + std::to_string(n) + "_SelectedHighlight");
        else if (const auto other = button->GetComponent<ButtonComponent>())
            other->Unhighlight();
    }
    // Forgotten without unhighlighting: the chosen button keeps its selected look.
    highlighted.reset();
}

// Does not change the state itself: it records the target in pending_state and starts the
// fade-out. Input is turned off first so that no other button can act during the fade. The slot
// file is created beforehand, so the level starts with one present.
void MenuComponent::StartLevel(const std::string& state) {
    if (const auto slots = GetOwnerComponent<SlotSelectionComponent>())
        slots->CreateSlotFileIfMissing();
    input_enabled = false;
    state_change_pending = true;
    pending_state = state;
    // Uses FindObject rather than FindOrMakeFadingObject, so no fade is created here; without one
    // the change is still pending.
    if (const auto fading = FadingOf(Factory::FindObject("FadingObject")))
        fading->FadeOut();
}

void MenuComponent::OnDeleteSlot() {
    // Nothing is erased yet; the type tells the confirmation what "yes" stands for.
    confirmation_type = ConfirmationType::DeleteSlot;
    OpenConfirmationWindow();
}

void MenuComponent::OnSlotMenuBack() {
    // The buttons are reset before MoveToMenu, while the slot menu is still the current one.
    const std::shared_ptr<Entity> menu = current_menu_entity.lock();
    const auto hierarchy = menu ? menu->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (hierarchy) {
        hierarchy->ForEachChild(
            [](const std::shared_ptr<Entity>& child) {
                // Matches by substring and case: "slot_1" and "delete_slot" are reset, "Level1" is
                // not. This gives back the pickable flag that SelectSlot took from the chosen
                // slot, which could otherwise not be picked on the next visit.
                if (child->getName().find("slot") == std::string::npos)
                    return;
                if (const auto renderable = child->GetComponent<RenderableComponent>())
                    renderable->pickable = true;
                if (const auto button = child->GetComponent<ButtonComponent>())
                    button->Unhighlight();
            },
            false);
    }
    MoveToMenu("Menu_main");
}

// Passes the request on to the owner's SlotSelectionComponent, which knows the current slot;
// without that component nothing is erased.
void MenuComponent::EraseCurrentSlot() {
    if (const auto slots = GetOwnerComponent<SlotSelectionComponent>())
        slots->EraseCurrentSlot();
}
