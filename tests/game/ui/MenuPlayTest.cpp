// A player's ways through the main menu: options by keys, the slot screen by mouse, a new game
// in slot 2 by pad into "Level1"; a slot in use deleted after a "no" and a "yes", and the game
// left through its question.
#include "MenuDriver.h"

#include "engine/Engine.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/ui/FadingObject.h"
#include "game/ui/MenuComponent.h"
#include "graphics/FadingComponent.h"
#include "game/ui/QuellonIntroComponent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "platform/Gamepad.h"
#include "platform/VirtualKeys.h"
#include "sound/SoundSystem.h"
#include "support/VirtualPad.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Steps run one after another, each frame the current one until it answers true; a key or pad
// button pressed by a step is released at the next frame.
class Steps {
public:
    // A step answers true when it is finished and false to be called again in the next frame.
    void Add(std::function<bool()> step) { steps.push_back(std::move(step)); }
    // Pressed in frame n, the key is released at the start of n + 1. The wait takes n + 1 and n +
    // 2, so the following step runs in n + 3, when the menu has seen both press and release.
    void Key(std::uint64_t key) {
        Add([this, key] {
            MenuDriver::Press(key);
            releaseKey = key;
            return true;
        });
        Wait(2);
    }
    // The step and the release keep a reference to the pad, so the pad has to outlive this object.
    void Pad(VirtualPad& pad, SDL_GameControllerButton button) {
        Add([this, &pad, button] {
            pad.SetButton(button, true);
            releasePad = [&pad, button] { pad.SetButton(button, false); };
            return true;
        });
        Wait(2);
    }
    void Wait(int frames) {
        // The counter is shared because a std::function may copy its lambda, and it lets the
        // lambda change the count without being mutable. Even a wait of 0 takes one frame.
        auto left = std::make_shared<int>(frames);
        Add([left] { return --*left <= 0; });
    }
    // The action runs once and takes a whole frame, so two of them in a row happen in successive
    // frames.
    void Do(std::function<void()> action) {
        Add([action] {
            action();
            return true;
        });
    }
    void Frame() {
        // Releases come before the current step, so a key or button pressed by one step is down
        // for a single frame.
        if (releaseKey) {
            MenuDriver::Release(releaseKey);
            releaseKey = 0;
        }
        if (releasePad) {
            releasePad();
            releasePad = nullptr;
        }
        if (next >= steps.size())
            return;
        // At most one step is finished per frame, and each one that ends resets the count of
        // waiting frames.
        if (steps[next]()) {
            ++next;
            waited = 0;
        } else if (++waited > 600) {
            // A step may answer false 600 times; the next time the test fails, the remaining steps
            // are dropped and the game is told to quit. Done() is true after that too, so the
            // failure added here is what tells the two apart.
            ADD_FAILURE() << "step " << next << " never ended";
            next = steps.size();
            MenuDriver::Quit();
        }
    }
    bool Done() const { return next == steps.size(); }

private:
    std::vector<std::function<bool()>> steps;
    std::size_t next = 0;
    int waited = 0;
    std::uint64_t releaseKey = 0;
    std::function<void()> releasePad;
};

// The idle intro alone is not enough: the buttons must also be opaque and input enabled, or the
// first key would be lost.
bool MenuReady() {
    const auto logo = MenuDriver::Object("QuellonIntro");
    const auto menu = MenuDriver::Menu();
    return logo && logo->GetComponent<QuellonIntroComponent>()->IsCurrentState("Idle") && menu &&
           menu->buttons_alpha == 255 && menu->input_enabled;
}

// To be added after Key or Pad, whose two frames of waiting let the press take effect. Asked right
// after the press, it could answer true before the movement had begun.
bool Settled() {
    const auto menu = MenuDriver::Menu();
    return menu && menu->input_enabled && !menu->camera_moving && !menu->confirmation_sliding;
}

std::string Slot2() {
    return Utils::GetSaveFolder() + "Slot_2.ldata";
}

bool Shown(const char* name) {
    return MenuDriver::Child("Menu_Slot", name)->GetComponent<RenderableComponent>()->visible.get();
}

// A new slot's file: the first level open, nothing taken.
Json::Value NewSlot() {
    Json::Value slot;
    Json::Reader().parse(R"({"unlocked_levels": [true, false, false, false, false, false],
        "bullseyes_taken": [0, 0, 0, 0, 0, 0],
        "collectibles_taken": [false, false, false, false, false, false]})",
                         slot);
    return slot;
}

// The sum of the three colour channels, at most 765; alpha is left out.
unsigned Brightness(const std::array<unsigned char, 4>& pixel) {
    return pixel[0] + pixel[1] + pixel[2];
}

TEST(MenuPlayTest, ANewGameInSlotTwoByKeysMouseAndPadStartsLevelOneAfterTheFade) {
    // A file left by an earlier run would make the slot count as used, and the slot screen would
    // not offer a new game.
    Utils::RemoveFile(Slot2());
    VirtualPad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    {
        // The driver lives in an inner block, so it is gone before the pad is unplugged and the
        // gamepad closed.
        MenuDriver driver;
        Steps steps;
        int started = -1;
        // The steps take no argument, so the script copies the frame number here for the one that
        // notes the start.
        int now = 0;
        // The fade the intro leaves behind, which the game's start waits for.
        steps.Do([] {
            if (const auto fading = FadingOf(FindOrMakeFadingObject()))
                fading->FadeIn();
        });
        steps.Add(MenuReady);
        for (int i = 0; i < 3; ++i)
            steps.Key(platform::vk::Down);
        steps.Do([] { EXPECT_EQ(MenuDriver::Highlighted(), "options"); });
        steps.Key(platform::vk::Return);
        steps.Add(Settled);
        steps.Do([] { EXPECT_NEAR(Engine::find<SoundSystem>()->getMasterVolume(), 0.8f, 1e-4f); });
        // "volume_up" is highlighted on entering by key, so Return raises the volume by one step,
        // from 0.8 to 0.9.
        steps.Key(platform::vk::Return);
        steps.Do([] { EXPECT_NEAR(Engine::find<SoundSystem>()->getMasterVolume(), 0.9f, 1e-4f); });
        steps.Key(platform::vk::Back);
        steps.Add(Settled);
        steps.Do([] { MenuDriver::PointAt({0, -10}); });
        steps.Wait(3);
        steps.Do([] { MenuDriver::MouseButton(true); });
        steps.Wait(2);
        steps.Do([] { MenuDriver::MouseButton(false); });
        steps.Add(Settled);
        steps.Do([] { EXPECT_EQ(MenuDriver::Menu()->current_menu, "slot_menu"); });
        // The screen was entered by mouse, so nothing is highlighted: the first press gives
        // "slot_1", the second "slot_2".
        steps.Pad(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        steps.Pad(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        steps.Do([] { EXPECT_EQ(MenuDriver::Highlighted(), "slot_2"); });
        steps.Pad(pad, SDL_CONTROLLER_BUTTON_A);
        steps.Do([] {
            EXPECT_TRUE(Shown("StartNewGame"));
            EXPECT_FALSE(Shown("delete_slot"));
            EXPECT_FALSE(Shown("Level1"));
        });
        steps.Pad(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        steps.Pad(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        steps.Do([] { EXPECT_EQ(MenuDriver::Highlighted(), "StartNewGame"); });
        // Noted in the frame before the button is pressed. 0.6 s are 36 frames, the least that
        // must pass before the level is asked for.
        steps.Do([&] { started = now; });
        steps.Pad(pad, SDL_CONTROLLER_BUTTON_A);
        steps.Do([] { EXPECT_TRUE(Utils::FileExists(Slot2())) << "written as the game starts"; });
        driver.script = [&](int frame, const std::string&) {
            now = frame;
            steps.Frame();
        };
        EXPECT_EQ(driver.Run(), 0);
        EXPECT_TRUE(steps.Done());
        // Exactly one request, which also makes reading element 0 below valid.
        ASSERT_EQ(driver.requested.size(), 1u);
        EXPECT_EQ(driver.requested[0].first, "Level1");
        EXPECT_GE(driver.requested[0].second - started, 36) << "asked for after the 0.6 s fade";
        EXPECT_EQ(SlotSelectionComponent::CurrentSlotFileName, "Slot_2.ldata");
        EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
    }
    pad.Unplug();
    platform::CloseGamepad();
    ASSERT_TRUE(Utils::FileExists(Slot2()));
    const Json::Value written = Parser::ParseFile(Slot2());
    // Compared as a whole, so a member too many in the saved file fails as well as a wrong value.
    EXPECT_EQ(written, NewSlot());
}

TEST(MenuPlayTest, ASlotInUseIsDeletedAfterANoAndAYesAndTheBackKeyAsksBeforeQuitting) {
    // Written before the driver exists, so the menu finds the slot in use from the start.
    Parser::SaveToFile(Slot2(), NewSlot(), true);
    MenuDriver driver;
    Steps steps;
    std::array<unsigned char, 4> before{};
    std::array<unsigned char, 4> dimmed{};
    std::array<unsigned char, 4> question{};
    bool look = false;
    driver.drawn = [&](int) {
        // A step raises the flag and the next drawn frame takes both samples and lowers it, so
        // they show one and the same picture.
        if (!look)
            return;
        look = false;
        dimmed = MenuDriver::PixelAt({560, 300});
        question = MenuDriver::PixelAt({-300, 0});
    };
    steps.Add(MenuReady);
    steps.Key(platform::vk::Down);
    steps.Key(platform::vk::Return);
    steps.Add(Settled);
    steps.Key(platform::vk::Down);
    steps.Key(platform::vk::Return);
    steps.Do([] {
        EXPECT_FALSE(Shown("StartNewGame")) << "slot 2 is in use";
        EXPECT_TRUE(Shown("delete_slot"));
        EXPECT_TRUE(Shown("Level1"));
    });
    for (int i = 0; i < 3; ++i)
        steps.Key(platform::vk::Down);
    steps.Do([&] {
        EXPECT_EQ(MenuDriver::Highlighted(), "delete_slot");
        before = MenuDriver::PixelAt({560, 300});
    });
    steps.Key(platform::vk::Return);
    steps.Add(Settled);
    // The window opens on "no", so a second Return closes it and keeps the file. Deleting takes an
    // Up first.
    steps.Do([] { EXPECT_EQ(MenuDriver::Highlighted(), "no"); });
    steps.Key(platform::vk::Return);
    steps.Add(Settled);
    steps.Do([] {
        EXPECT_TRUE(Utils::FileExists(Slot2())) << "\"no\" keeps the slot";
        EXPECT_EQ(MenuDriver::Highlighted(), "slot_1");
    });
    for (int i = 0; i < 3; ++i)
        steps.Key(platform::vk::Down);
    steps.Key(platform::vk::Return);
    steps.Add(Settled);
    steps.Do([&] { look = true; });
    // Leaves the drawing callback time to sample the open window before Up and Return change it.
    steps.Wait(2);
    steps.Key(platform::vk::Up);
    steps.Do([] { EXPECT_EQ(MenuDriver::Highlighted(), "yes"); });
    steps.Key(platform::vk::Return);
    steps.Add(Settled);
    steps.Do([] {
        EXPECT_FALSE(Utils::FileExists(Slot2())) << "\"yes\" deletes it";
        EXPECT_TRUE(Shown("StartNewGame"));
        EXPECT_FALSE(Shown("delete_slot"));
        EXPECT_FALSE(Shown("Level1"));
    });
    // The first back key leaves the slot screen for the main screen; only the second, pressed
    // there, opens the question.
    steps.Key(platform::vk::Back);
    steps.Add(Settled);
    steps.Key(platform::vk::Back);
    steps.Add(Settled);
    steps.Do([] { EXPECT_EQ(MenuDriver::Menu()->current_menu, "confirmation_menu") << "the back key asks"; });
    steps.Key(platform::vk::Up);
    steps.Key(platform::vk::Return);
    // This wait is meant to be cut short. If "yes" did not quit, it would end after 300 frames,
    // well below the limit of 600, and Done() would give the failure away.
    steps.Wait(300);
    driver.script = [&](int, const std::string&) { steps.Frame(); };
    EXPECT_EQ(driver.Run(), 0) << "\"yes\" quits";
    EXPECT_TRUE(driver.requested.empty());
    EXPECT_FALSE(steps.Done()) << "the game ended before the wait";
    // The question at the view's centre, the slot screen dimmed behind it.
    EXPECT_EQ(question, (std::array<unsigned char, 4>{0x2b, 0x3a, 0x67, 255}));
    // The dimmed spot must be darker by more than 20, so a difference of a few shades does not
    // pass. Adding on the left avoids an unsigned subtraction that could wrap.
    EXPECT_LT(Brightness(dimmed) + 20, Brightness(before));
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

} // namespace
