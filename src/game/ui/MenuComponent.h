#pragma once
// Runs the game's menus: in the main menu on its root object, in a level on "Menu_pause". A menu
// is an object whose direct children are its buttons; every (menu, button) pair names one action
// of this component. It moves the highlight by keys, stick and mouse, glides the main menu's
// camera between its screens, fades the main screen's buttons in after the logo's strike, opens
// the one confirmation window and changes the game state once the black fade has ended.
#include "foundation/CallBack.h"
#include "foundation/CoolDown.h"
#include "foundation/Interpolator.h"
#include "foundation/Vector2.h"
#include "objects/Component.h"

#include <map>
#include <memory>
#include <string>

class ButtonComponent;
class Entity;
class KeyDownEvent;
class LogicUpdateEvent;
class SpriteLayer;

class MenuComponent : public Component {
public:
    enum class ConfirmationType : unsigned char {
        GameExit = 0,
        BackToMain = 1,
        LevelRestart = 2,
        RestartFromCheck = 3,
        DeleteSlot = 4,
        None = 5,
    };

    MenuComponent();
    // The copy starts with no actions: its own Initialize registers them on itself.
    MenuComponent(const MenuComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // "sprite_layer", "camera_interp_time", "confirm_window_interp_time",
    // "main_menu_buttons_alpha_interp_time", "joystick_input_cd"; "active" is not read.
    void Load(const Json::Value& value) override;
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;
    void OnKeyDown(const KeyDownEvent& event);

    // A second action for the same pair is refused with a warning.
    void AddCallBack(const std::string& menu, const std::string& button, std::shared_ptr<CallBack> action);
    void InvokeCallback(const std::string& menu, const std::string& button);
    void InvokeButton(const std::shared_ptr<ButtonComponent>& button);
    void InvokePauseEnter();

    void SetCurrentMenu(const std::shared_ptr<Entity>& menu);
    void ShowMenu(const std::string& object_name);
    // Glides the camera to the main menu's screen of that name.
    void MoveToMenu(const std::string& object_name);
    // The pause menu's buttons, under its child "dummy".
    void ShowPauseMenu();

    // Buttons anywhere below the current menu.
    int CountButtons() const;
    bool HighlightButton(int index, bool play_sound);
    void NextButton();
    void PrevButton();

    void SetInputEnabled(bool value) { input_enabled = value; }
    // Every renderable below root, not root's own.
    static void SetTreeVisible(bool visible, const std::shared_ptr<Entity>& root);
    static bool IsMainMenuState();

    // The confirmation window.
    void OpenConfirmationWindow();
    void CloseConfirmationWindow();
    void OnConfirmYes();

    bool input_enabled = true;
    bool camera_moving = false;
    std::weak_ptr<Entity> pause_overlay;
    std::weak_ptr<Entity> pause_htp_menu;
    bool restart_pending = false;
    bool back_to_main_pending = false;
    std::weak_ptr<Entity> screen_insects;
    std::string pending_state;
    bool state_change_pending = false;
    std::map<std::string, std::map<std::string, std::shared_ptr<CallBack>>> callbacks;
    std::string sprite_layer;
    std::weak_ptr<SpriteLayer> layer;
    std::weak_ptr<ButtonComponent> highlighted;
    int selected_index = -1;
    std::weak_ptr<Entity> current_menu_entity;
    std::string current_menu;
    CoolDown joystick_cooldown;
    unsigned char last_input_device = 3;
    std::weak_ptr<Entity> confirmation_menu;
    std::weak_ptr<Entity> hide_object;
    float confirm_window_interp_time = 0.0f;
    bool confirmation_sliding = false;
    bool confirmation_opening = false;
    Interpolator<Vector2> confirmation_slide;
    Interpolator<Vector2> camera_position_interp;
    Vector2 camera_position;
    Interpolator<float> camera_rotation_interp;
    float camera_rotation = 0.0f;
    float camera_interp_time = 0.0f;
    unsigned char buttons_alpha = 255;
    Interpolator<unsigned char> buttons_alpha_interp;
    float main_menu_buttons_alpha_interp_time = 1.0f;
    ConfirmationType confirmation_type = ConfirmationType::None;

private:
    using Action = void (MenuComponent::*)();
    void Register(const std::string& menu, const std::string& button, Action action);
    void RegisterMainMenu();
    void RegisterConfirmation();
    void InitializeMainMenu();
    void RegisterPauseMenu();
    void InitializeLevel();
    void PrepareConfirmationWindow();
    // The fades a pause would stop, and a confirmed restart or return once the black fade ended.
    void UpdatePausedObjects(const LogicUpdateEvent& event);
    // Starts the pending restart or return to the main menu.
    void LeaveLevel();
    void UpdateMainMenuFadeIn(const LogicUpdateEvent& event);
    void UpdateMouseNavigation();
    void UpdateStickNavigation(float dt);
    void UpdateCamera(float dt);
    void UpdateConfirmationSlide(float dt);
    void StartConfirmationSlide(bool opening);
    // Steps the highlight in that direction, each index tried at most once.
    void StepButton(int step);
    bool IntroHasEnded() const;
    void SetButtonsAlpha(unsigned char alpha);
    void ForgetHighlight();
    void PlaySound(const char* name);
    void WarnOnce(const char* what);

    // The actions.
    void OnPlay();
    void OnHowToPlay();
    void OnOptions();
    void OnOptionsBack();
    void OnCredits();
    void OnCreditsCameraArrived();
    void OnInfoBack();
    void OnExit();
    void OnVolumeUp();
    void OnVolumeDown();
    void OnFullscreen();
    void OnSlot1() { SelectSlot("slot_1"); }
    void OnSlot2() { SelectSlot("slot_2"); }
    void OnSlot3() { SelectSlot("slot_3"); }
    void OnLevel1() { StartLevel("Level1"); }
    // The second level starts with the story.
    void OnLevel2() { StartLevel("Level18"); }
    void OnLevel3() { StartLevel("Level3"); }
    void OnLevel4() { StartLevel("Level4"); }
    void OnLevel5() { StartLevel("Level5"); }
    void OnLevel6() { StartLevel("Level6"); }
    void OnDeleteSlot();
    void OnSlotMenuBack();
    void EraseCurrentSlot();
    void OnPauseEnter();
    void OnResume();
    void OnRestartLevel();
    void OnRestartFromCheckpoint();
    void OnReturnToMenu();
    void OnPauseHowToPlay();
    void OnPauseHowToPlayBack();

    void StartLevel(const std::string& state);
    void SelectSlot(const std::string& slot_button);
    void ChangeVolume(float step);
    static void SetSoundBar(const std::shared_ptr<Entity>& menu, float value);

    std::map<std::string, bool> warned;
};
