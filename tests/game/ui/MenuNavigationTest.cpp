// The main menu on the shipped data, end to end: its appearance after the logo's strike, keys,
// stick and mouse moving between its buttons, the camera gliding between screens and the
// options.
#include "MenuDriver.h"

#include "app/Application.h"
#include "game/player/PlayerDriver.h"

#include "app/WindowManager.h"
#include "engine/Engine.h"
#include "game/level/TrainComponent.h"
#include "game/ui/ButtonComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "game/ui/MenuComponent.h"
#include "game/ui/QuellonIntroComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "platform/Gamepad.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "sound/SoundSystem.h"
#include "support/VirtualPad.h"

#include "VoiceStarts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

constexpr float kPi = 3.14159265f;

// Both lookups may fail, and either failure gives false, so this can be polled from the first
// frame, before the logo exists.
bool IntroIdle() {
    const auto logo = MenuDriver::Object("QuellonIntro");
    const auto intro = logo ? logo->GetComponent<QuellonIntroComponent>() : nullptr;
    return intro && intro->IsCurrentState("Idle");
}

// There is no null check here: the button must be a child of that menu and carry a
// RenderableComponent, or the test crashes instead of failing.
unsigned char AlphaOf(const char* menu, const char* button) {
    return MenuDriver::Child(menu, button)->GetComponent<RenderableComponent>()->color.get().a;
}

Vector2 CameraPosition() {
    return Engine::find<GraphicsSystem>()->getCamera("MainCamera")->getPosition();
}

float Volume() {
    return Engine::find<SoundSystem>()->getMasterVolume();
}

// The bar's filled share on a scale of 0 to 1, the same scale as the master volume, so the two can
// be checked against the same numbers.
float SoundBar() {
    return MenuDriver::Child("Menu_options", "SoundBar")->GetComponent<LifeBarRenderableComponent>()->getPercentage();
}

// Taps a key: down in this frame, up in the next.
struct Tapper {
    // 0 means that no key is waiting for its release.
    std::uint64_t key = 0;
    // Only one key is remembered. A second Tap before the next Frame would overwrite the first,
    // which would then stay down.
    void Tap(std::uint64_t value) {
        key = value;
        MenuDriver::Press(value);
    }
    // Has to run at the start of a frame's script, before any Tap of that frame. Called after a
    // Tap, it would release the key in the frame that pressed it.
    void Frame() {
        if (key != 0) {
            MenuDriver::Release(key);
            key = 0;
        }
    }
};

// The script counts on two clocks: t is the frames since the intro went idle, g the frames since
// the camera's first glide began. A key tapped in one frame is released in the next and its effect
// is checked in the one after, which is why the steps lie two frames apart.
TEST(MenuNavigationTest, KeysWaitForTheStrikeThenTheButtonsFadeInAndTheCameraGlidesToTheOptions) {
    MenuDriver driver;
    Tapper keys;
    int idle = -1;
    int glide = -1;
    std::map<int, unsigned char> alpha;
    // A value that Highlighted() is not expected to give: if the strike ended before frame 5, the
    // final comparison with "" fails instead of passing unnoticed.
    std::string beforeIdle = "unset";
    // Both samples start as zeros, so if the drawing callback never took them they would be equal
    // and the later check that they differ would fail.
    std::array<unsigned char, 4> plain{};
    std::array<unsigned char, 4> grown{};
    std::array<unsigned char, 4> centre{};
    driver.drawn = [&](int frame) {
        // Frame 70 comes before the first Down after the strike, tapped at 71, so "play" still has
        // its plain size. At 72 that key has highlighted it and the same point is sampled again.
        if (idle >= 0 && frame == idle + 70) {
            plain = MenuDriver::PixelAt({166, -10});
            centre = MenuDriver::PixelAt({-120, -10});
        }
        if (idle >= 0 && frame == idle + 72)
            grown = MenuDriver::PixelAt({166, -10});
    };
    driver.script = [&](int frame, const std::string&) {
        // Releases the key of the previous frame before this frame's steps can tap a new one.
        keys.Frame();
        if (idle < 0) {
            // Down is tapped while the logo is still being struck, and the highlight read two
            // frames later must be empty. The intro has to last beyond frame 5 for this to be
            // tested at all.
            if (frame == 3)
                keys.Tap(platform::vk::Down);
            if (frame == 5)
                beforeIdle = MenuDriver::Highlighted();
            if (IntroIdle()) {
                idle = frame;
            } else {
                EXPECT_EQ(AlphaOf("Menu_main", "exit"), 0) << "frame " << frame;
            }
            return;
        }
        alpha[frame - idle] = AlphaOf("Menu_main", "exit");
        const int t = frame - idle;
        const auto menu = MenuDriver::Menu();
        // By now the one-second fade, 60 frames, is over and the buttons take input.
        if (t == 71)
            keys.Tap(platform::vk::Down);
        if (t == 73) {
            EXPECT_EQ(MenuDriver::Highlighted(), "play");
            keys.Tap(platform::vk::Down);
        }
        if (t == 75) {
            EXPECT_EQ(MenuDriver::Highlighted(), "htp");
            // The letter S has to step down just as the arrow key does, here from "htp" to
            // "options".
            keys.Tap('S');
        }
        if (t == 77) {
            EXPECT_EQ(MenuDriver::Highlighted(), "options");
            keys.Tap(platform::vk::Return);
            // The menu handles the key after this script has returned, so the glide's first
            // visible frame is the next one, and g is 0 there.
            glide = frame + 1;
        }
        if (glide < 0)
            return;
        const int g = frame - glide;
        // The new screen becomes current and its first button highlighted at once, while the
        // camera has yet to travel. Input stays off until it arrives.
        if (g == 0) {
            EXPECT_EQ(menu->current_menu, "options_menu");
            EXPECT_EQ(MenuDriver::Highlighted(), "volume_up") << "child 0 of a screen";
            EXPECT_FALSE(menu->input_enabled);
        }
        // Tapped in the middle of the glide. The check at 24 wants the highlight still on
        // "volume_up", so the key must be dropped.
        if (g == 10)
            keys.Tap(platform::vk::Down);
        if (g == 24) {
            // Halfway through the glide an eased camera is at 1400 * sin(pi / 4), about 990. A
            // linear glide would be at 700, far outside the tolerance of 25.
            EXPECT_NEAR(CameraPosition().y, 1400.0f * std::sin(0.5f * kPi / 2.0f), 25.0f) << "eased out";
            EXPECT_EQ(MenuDriver::Highlighted(), "volume_up") << "keys do nothing while the camera moves";
        }
        if (g == 50) {
            EXPECT_EQ(CameraPosition(), Vector2(0, 1400));
            EXPECT_TRUE(menu->input_enabled);
            // One step of the volume is 0.1, so from 0.95 the Return key would reach 1.05 and has
            // to stop at 1. From 0.05 the lower button would give -0.05 and has to stop at 0.
            Engine::find<SoundSystem>()->SetMasterVolume(0.95f);
            keys.Tap(platform::vk::Return);
        }
        if (g == 52) {
            EXPECT_FLOAT_EQ(Volume(), 1.0f) << "clamped";
            // The saved volume is clamped along with the current one, and the bar follows.
            EXPECT_FLOAT_EQ(Engine::find<SoundSystem>()->getSavedMasterVolume(), 1.0f);
            EXPECT_FLOAT_EQ(SoundBar(), 1.0f);
            keys.Tap(platform::vk::Down);
        }
        if (g == 54) {
            Engine::find<SoundSystem>()->SetMasterVolume(0.05f);
            keys.Tap(platform::vk::Return);
        }
        if (g == 56) {
            EXPECT_FLOAT_EQ(Volume(), 0.0f);
            EXPECT_FLOAT_EQ(SoundBar(), 0.0f);
            // The back key acts whichever button is highlighted: here that is "volume_down", yet
            // the menu returns to the main screen.
            keys.Tap(platform::vk::Back);
        }
        if (g == 58) {
            EXPECT_EQ(menu->current_menu, "main_menu");
            EXPECT_EQ(MenuDriver::Highlighted(), "htp") << "child 1 on the main screen";
        }
        if (g == 120) {
            EXPECT_EQ(CameraPosition(), Vector2(0, 0));
            EXPECT_EQ(MenuDriver::Highlighted(), "htp");
            // InvokeCallback is given the screen and the button by name, so an action of the
            // options can run while the main screen is current. The second call leaves the window
            // as it was before the first.
            menu->InvokeCallback("options_menu", "fullscreen");
            EXPECT_TRUE(WindowManager::IsFullscreen());
            menu->InvokeCallback("options_menu", "fullscreen");
            EXPECT_FALSE(WindowManager::IsFullscreen());
            menu->InvokeCallback("main_menu", "credits");
        }
        const auto train = MenuDriver::Object("Train")->GetComponent<TrainComponent>();
        // The credits were asked for at 120. After 40 frames the camera is still on its way and
        // the train must wait; after 55 it has arrived and the train must be moving.
        if (g == 160) {
            EXPECT_TRUE(train->IsCurrentState("WaitForNextTrip")) << "still gliding to the credits";
        }
        if (g == 175) {
            EXPECT_TRUE(train->IsCurrentState("Move")) << "off once the camera has arrived";
            EXPECT_EQ(CameraPosition(), Vector2(-2400, 0));
            MenuDriver::Quit();
        }
    };
    EXPECT_EQ(driver.Run(), 0);
    EXPECT_EQ(beforeIdle, "") << "nothing before the strike has ended";
    // The checks below read values taken relative to this frame, so the test stops here if the
    // intro never went idle.
    ASSERT_GE(idle, 0);
    EXPECT_EQ(alpha[0], 0);
    // 30 frames are half of the one-second fade, so about 127 would be midway. The wide bounds
    // only ask that the button is neither hidden nor opaque.
    EXPECT_GT(alpha[30], 90);
    EXPECT_LT(alpha[30], 220);
    EXPECT_EQ(alpha[61], 255) << "1 s of fade";
    // Just right of the plain button, inside the highlighted one (1.1 times as large).
    EXPECT_NE(plain, grown);
    EXPECT_EQ(centre, (std::array<unsigned char, 4>{0x3c, 0x3f, 0x4a, 255})) << "the button's face";
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

TEST(MenuNavigationTest, TheMouseHighlightsWhatItIsOverAndAClickActsOnceOnlyWithTheFocus) {
    MenuDriver driver;
    int idle = -1;
    // Counts changes to a named button. Losing the highlight is not counted, though it makes the
    // next one count again.
    int highlights = 0;
    std::string last;
    VoiceStarts voices;
    std::map<std::string, int> played;
    driver.script = [&](int frame, const std::string&) {
        if (idle < 0) {
            if (IntroIdle())
                idle = frame;
            return;
        }
        const int t = frame - idle;
        const auto menu = MenuDriver::Menu();
        // Read before this frame's input is given, so a pointer moved at 70 is judged at 73, when
        // the menu has had frames to react.
        const std::string now = MenuDriver::Highlighted();
        if (now != last && !now.empty())
            ++highlights;
        for (const std::string& sound : voices.Since(*menu->GetOwnerComponent<SoundComponent>()))
            ++played[sound];
        last = now;
        if (t == 70)
            MenuDriver::PointAt({170, -210});
        if (t == 73) {
            EXPECT_EQ(now, "exit");
            // The index belongs to keys and pad. It is still -1 here, since only the mouse has
            // been used.
            EXPECT_EQ(menu->selected_index, -1) << "hovering leaves the index";
            MenuDriver::PointAt({600, 300});
        }
        if (t == 76) {
            EXPECT_EQ(now, "") << "nothing under the cursor";
            MenuDriver::PointAt({170, -110});
        }
        if (t == 79) {
            EXPECT_EQ(now, "options");
            MenuDriver::MouseButton(true);
        }
        if (t == 81)
            MenuDriver::MouseButton(false);
        // The click was about 60 frames ago, so the glide is over. Entering the same screen by
        // keys highlights "volume_up"; entering it by mouse highlights nothing.
        if (t == 140) {
            EXPECT_EQ(menu->current_menu, "options_menu");
            EXPECT_EQ(now, "") << "none highlighted after a move by mouse";
            // Starting from the middle of the range makes repeated steps visible: one click gives
            // 0.6, while a step in each held frame would run up to 1.
            Engine::find<SoundSystem>()->SetMasterVolume(0.5f);
            MenuDriver::PointAt({180, 22});
        }
        if (t == 143) {
            EXPECT_EQ(now, "volume_up");
            MenuDriver::MouseButton(true);
        }
        // Held for 10 frames: one step.
        if (t == 153)
            MenuDriver::MouseButton(false);
        if (t == 155) {
            EXPECT_NEAR(Volume(), 0.6f, 1e-4f);
            // With the keyboard focus taken away, the pointer leaves "volume_up" and a full click
            // follows elsewhere. Neither the highlight nor the saved volume may change.
            platform::SetKeyboardFocusForTesting(0);
            MenuDriver::PointAt({-180, 22});
        }
        if (t == 158)
            MenuDriver::MouseButton(true);
        if (t == 160)
            MenuDriver::MouseButton(false);
        if (t == 162) {
            EXPECT_EQ(now, "volume_up") << "without the focus the mouse does nothing";
            // Unfocused the sound is silent; the kept volume comes back with the focus.
            EXPECT_NEAR(Engine::find<SoundSystem>()->getSavedMasterVolume(), 0.6f, 1e-4f);
            platform::SetKeyboardFocusForTesting(1);
            // A button of another menu under the cursor unhighlights this menu's.
            menu->current_menu = "slot_menu";
            MenuDriver::PointAt({180, 20});
        }
        if (t == 165) {
            EXPECT_EQ(now, "");
            MenuDriver::Quit();
        }
    };
    EXPECT_EQ(driver.Run(), 0);
    EXPECT_EQ(highlights, 3) << "exit, options, volume_up";
    // Once for each new highlight however long the cursor rests on it, once for each click.
    EXPECT_EQ(played["Highlight"], 3);
    // The clicks on "options" and "volume_up". The one made without the focus adds no sound.
    EXPECT_EQ(played["Click"], 2);
}

// The stick at (x, y) in SDL's units, y down.
void Stick(VirtualPad& pad, bool left, Sint16 x, Sint16 y) {
    // Both axes are written on each call and keep their values until the next one, so a stick has
    // to be centred explicitly before the other is tried alone.
    pad.SetAxis(left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX, x);
    pad.SetAxis(left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY, y);
}

TEST(MenuNavigationTest, AHeldStickStepsEveryCooldownAndADiagonalNeverAndTheLeftStickFirst) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    MenuDriver driver;
    int idle = -1;
    std::vector<int> steps;
    std::vector<int> held;
    std::vector<int> stepsBeforeIdle;
    // Equal to the menu's starting index, so the first step already shows as a change and is
    // recorded.
    int lastIndex = -1;
    driver.script = [&](int frame, const std::string&) {
        const auto menu = MenuDriver::Menu();
        // The stick is pushed down long before the menu takes input and held there, so the first
        // recorded step shows when the cooldown starts to count.
        if (frame == 2)
            Stick(pad, true, 0, 32767);
        if (idle < 0) {
            if (menu->selected_index != -1)
                stepsBeforeIdle.push_back(frame);
            if (IntroIdle())
                idle = frame;
            return;
        }
        const int t = frame - idle;
        if (menu->selected_index != lastIndex) {
            steps.push_back(t);
            lastIndex = menu->selected_index;
        }
        if (t == 70) {
            EXPECT_EQ(menu->last_input_device, 2);
            // Both axes are deflected equally, so neither direction prevails. The steps so far are
            // set aside first, because the list is used again for the diagonal.
            Stick(pad, true, 30000, 30000);
            held = steps;
            steps.clear();
        }
        if (t == 120) {
            // The diagonal was held for 50 frames, more than three cooldowns of 15, so an accepted
            // one would have left steps in the list.
            EXPECT_TRUE(steps.empty()) << "a diagonal gives no step";
            Stick(pad, true, 0, 0);
            Stick(pad, false, 0, 32767);
        }
        // The held stick made four steps, to index 3, and the right stick has made the fifth, to
        // "exit". It stays down while the left one is pushed up, so the two now disagree.
        if (t == 125) {
            EXPECT_EQ(steps.size(), 1u) << "the right stick steps when the left one is centred";
            Stick(pad, true, 0, -32767);
            steps.clear();
            lastIndex = menu->selected_index;
        }
        // The 16 frames since the left stick was pushed up leave room for one cooldown to run out
        // but not for two.
        if (t == 141) {
            // Left up wins over right down: one step back, from "exit".
            EXPECT_EQ(steps.size(), 1u);
            EXPECT_EQ(MenuDriver::Highlighted(), "credits");
            MenuDriver::Quit();
        }
    };
    const int code = driver.Run();
    pad.Unplug();
    platform::CloseGamepad();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(stepsBeforeIdle.empty());
    // Held from before the strike's end: the cooldown counts from the first enabled frame, and
    // 0.25 s are 15 frames (each step seen at the start of the next frame).
    EXPECT_EQ(held, (std::vector<int>{15, 30, 45, 60}));
}

} // namespace

namespace {

// Holds the keyboard focus at 1 for as long as the object lives and sets it back to -1 at the end
// of the scope, also when an assertion leaves the test early.
class Focused {
public:
    Focused() { platform::SetKeyboardFocusForTesting(1); }
    ~Focused() { platform::SetKeyboardFocusForTesting(-1); }
};

} // namespace

// Coming back from the story the credits show at once: no camera glide, no fade-in of the
// buttons, the keys answering in the first frames.
TEST(MenuNavigationTest, BackFromTheStoryTheCreditsShowAtOnceOpaqueAndUsable) {
    // Declared before the driver, so it is destroyed after it and the focus holds for the driver's
    // whole life.
    Focused focus;
    PlayerDriver driver;
    // The pause fixture: no loading screen, whose fade waits for a clock that moves with frames.
    driver.settings = "tests\\game\\fixtures\\pause\\Application.json";
    bool asked = false;
    std::string menuAt2, highlightedAt8;
    Vector2 cameraAt2;
    bool inputAt2 = false;
    int lowestAlpha = 255;
    driver.script = [&](int frame) {
        Application& application = Application::getInstance();
        // The run begins in the story's level and asks once for the menu's. Both branches use
        // frame 2, so the count has to start again with the new state.
        if (application.isCurrentState("Level18")) {
            if (!asked && frame == 2) {
                application.setState("Level16");
                asked = true;
            }
            return;
        }
        const auto menu = MenuDriver::Menu();
        if (frame == 2) {
            menuAt2 = menu->current_menu;
            inputAt2 = menu->input_enabled && menu->isActive();
            cameraAt2 = Engine::find<GraphicsSystem>()->getCamera("MainCamera")->getTransform().translation;
            MenuDriver::Object("Menu_credits")
                ->GetComponent<ObjectHierarchyComponent>()
                ->ForEachChild(
                    [&](const std::shared_ptr<Entity>& child) {
                        // Children without a RenderableComponent are passed over. Keeping the
                        // lowest alpha makes a single button that is still fading in enough to
                        // fail the test.
                        if (const auto renderable = child->GetComponent<RenderableComponent>())
                            lowestAlpha = std::min<int>(lowestAlpha, renderable->color.get().a);
                    },
                    true);
        }
        // Pressed at frame 4 and judged at frame 8, far less than the 60 frames the fade takes
        // after the intro, so the keys cannot have waited for one.
        if (frame == 4)
            MenuDriver::Press(platform::vk::Down);
        if (frame == 6)
            MenuDriver::Release(platform::vk::Down);
        if (frame == 8) {
            highlightedAt8 = MenuDriver::Highlighted();
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level18");
    EXPECT_EQ(menuAt2, "credits_menu");
    EXPECT_TRUE(inputAt2);
    // The same place at which the glide from the main screen to the credits ends.
    EXPECT_EQ(cameraAt2, Vector2(-2400.0f, 0.0f));
    EXPECT_EQ(lowestAlpha, 255);
    EXPECT_EQ(highlightedAt8, "back_to_main");
}
