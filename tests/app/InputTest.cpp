/*
 * Sends SDL keyboard, mouse and window events through the input code and checks the key states,
 * the bound actions, the cursor and the broadcasts that come out. Bindings turn a key code of one
 * device into an action name. A pushed event takes effect at the next Frame, where a key goes from
 * up to pressed and, if held, to down. The wheel also depends on the frame counter of
 * FrameRateController, which its test moves by hand.
 */
#include "app/Input.h"
#include "app/FrameRateController.h"
#include "app/WindowManager.h"
#include "platform/Window.h"

#include "WindowTestSupport.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

// "pause" sits on both keyboard and mouse, and "jump" on keyboard and controller, so the same
// action name has a different code on each device. 300 does not fit in a byte.
constexpr const char* kBindings = R"({
    "Keyboard": {"jump": "W", "up": 38, "wrapped": 300, "empty": "", "pause": "P"},
    "Controller": {"jump": 10, "aim": 14},
    "Mouse": {"shoot": 0, "pause": 1}
})";

class InputTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        LoadBindings(kBindings);
    }
    static unsigned char KeyboardState(unsigned char code) { return KeyStates().keyboard.current[code]; }
};

TEST_F(InputTest, BindingsTakeTheFirstCharacterOrTheLowByteOfANumber) {
    const InputActionMaps& maps = ActionMaps();
    EXPECT_EQ(maps.keyboard.at("jump"), 87);
    EXPECT_EQ(maps.keyboard.at("up"), 38);
    // 300 keeps its low byte: 300 - 256 = 44.
    EXPECT_EQ(maps.keyboard.at("wrapped"), 44);
    EXPECT_EQ(maps.keyboard.at("empty"), 0);
    EXPECT_EQ(maps.controller.at("jump"), 10);
    EXPECT_EQ(maps.mouse.at("pause"), 1);
    EXPECT_EQ(maps.keyboard.count("shoot"), 0u);

    // A load replaces the maps and does not merge into them: the keyboard actions bound in SetUp
    // are gone.
    LoadBindings(R"({"Mouse": {"shoot": 1}})");
    EXPECT_TRUE(ActionMaps().keyboard.empty()) << "a missing section binds nothing";
    EXPECT_EQ(ActionMaps().mouse.at("shoot"), 1);

    // A negative number is refused, not cut to its low byte as 300 is.
    EXPECT_THROW(LoadBindings(R"({"Keyboard": {"bad": -1}})"), std::exception);
    EXPECT_THROW(LoadInputs("no/such/Inputs.json"), std::exception);
}

TEST_F(InputTest, TheShippedBindingsLoadFromTheirFixedPath) {
    LoadInputs();
    const InputActionMaps& maps = ActionMaps();
    EXPECT_EQ(maps.keyboard.at("player_left"), 'A');
    EXPECT_EQ(maps.keyboard.at("Control"), 17);
    EXPECT_EQ(maps.keyboard.at("close_game_instantly"), 115);
    EXPECT_EQ(maps.controller.at("Menu_pause"), 4);
    EXPECT_EQ(maps.mouse.at("player_shoot"), 0);
}

TEST_F(InputTest, AKeyHeldForThreeFramesIsPressedOnlyInTheFirst) {
    PushKey(true, SDL_SCANCODE_W, SDLK_w);
    const unsigned char expectedStates[] = {kKeyPressed, kKeyDown, kKeyDown};
    for (unsigned char expected : expectedStates) {
        Frame();
        EXPECT_EQ(KeyboardState(87), expected);
        EXPECT_EQ(IsActionPressed("jump", true), expected == kKeyPressed);
        EXPECT_TRUE(IsActionPressed("jump"));
        // Auto-repeat sets the key down again without a new press.
        PushKey(true, SDL_SCANCODE_W, SDLK_w, KMOD_NONE, 1);
    }
    ASSERT_EQ(broadcasts.keyDowns.size(), 1u);
    EXPECT_EQ(broadcasts.keyDowns[0].key, 87);
    EXPECT_EQ(broadcasts.keyDowns[0].device, kDeviceKeyboard);
    EXPECT_TRUE(broadcasts.keyDowns[0].IsAction("jump"));
    EXPECT_FALSE(broadcasts.keyDowns[0].IsAction("up"));

    PushKey(false, SDL_SCANCODE_W, SDLK_w);
    Frame();
    // The state is read after a second frame without the key; the single key-up below shows that
    // this frame does not send the release again.
    Frame();
    EXPECT_EQ(KeyboardState(87), kKeyUp);
    EXPECT_FALSE(IsActionPressed("jump"));
    ASSERT_EQ(broadcasts.keyUps.size(), 1u);
    EXPECT_EQ(broadcasts.keyUps[0].key, 87);
}

TEST_F(InputTest, WithoutFocusStatesAdvanceButNoKeyEventIsSentOrReplayed) {
    platform::SetKeyboardFocusForTesting(0);
    PushKey(true, SDL_SCANCODE_UP, SDLK_UP);
    Frame();
    EXPECT_EQ(KeyboardState(38), kKeyPressed);
    EXPECT_TRUE(IsActionPressed("up", true));

    platform::SetKeyboardFocusForTesting(1);
    Frame();
    // The key aged from pressed to down although the window had no focus, so the frame that
    // regains it finds no new press to send.
    EXPECT_EQ(KeyboardState(38), kKeyDown);
    PushKey(false, SDL_SCANCODE_UP, SDLK_UP);
    Frame();
    EXPECT_TRUE(broadcasts.keyDowns.empty()) << "the press went by while unfocused";
    EXPECT_EQ(broadcasts.keyUps.size(), 1u) << "the release came with the focus";
}

TEST_F(InputTest, SystemKeysAreNotRecorded) {
    PushKey(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
    // P carries the Alt modifier here; without it the same key arrives as a press in the mouse
    // button test.
    PushKey(true, SDL_SCANCODE_P, SDLK_p, KMOD_LALT);
    PushKey(true, SDL_SCANCODE_F10, SDLK_F10);
    Frame();
    EXPECT_EQ(KeyboardState(18), kKeyUp);
    EXPECT_EQ(KeyboardState('P'), kKeyUp);
    EXPECT_EQ(KeyboardState(121), kKeyUp);
    EXPECT_TRUE(broadcasts.keyDowns.empty());
}

TEST_F(InputTest, MouseButtonsReachTheirActionsAsDeviceZero) {
    PushButton(true, SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_TRUE(IsActionPressed("pause", true));
    EXPECT_FALSE(IsActionPressed("shoot"));
    ASSERT_EQ(broadcasts.keyDowns.size(), 1u);
    EXPECT_EQ(broadcasts.keyDowns[0].device, kDeviceMouse);
    EXPECT_EQ(broadcasts.keyDowns[0].key, 1);
    EXPECT_TRUE(broadcasts.keyDowns[0].IsAction("pause"));

    // The keyboard's P is bound to the same action, on another device.
    PushKey(true, SDL_SCANCODE_P, SDLK_p);
    Frame();
    ASSERT_EQ(broadcasts.keyDowns.size(), 2u);
    EXPECT_TRUE(broadcasts.keyDowns[1].IsAction("pause"));
    EXPECT_FALSE(KeyEvent('P', 7).IsAction("pause")) << "no such device";
}

TEST_F(InputTest, AHeldActionIsNotANewPress) {
    PushKey(true, SDL_SCANCODE_W, SDLK_w);
    // PumpMessages and PollInput are called apart, because SetActionHeld has to act after the
    // key-down has come in and before the poll would report it as a press.
    WindowManager::PumpMessages();
    SetActionHeld("jump");
    PollInput();
    EXPECT_EQ(KeyboardState(87), kKeyDown);
    EXPECT_FALSE(IsActionPressed("jump", true));
    EXPECT_TRUE(IsActionPressed("jump"));
    EXPECT_TRUE(broadcasts.keyDowns.empty());
    SetActionHeld("nothing bound"); // changes nothing, and does not fail
}

TEST_F(InputTest, TheWheelCountsOnlyInTheFrameOfItsTurn) {
    FakeClock clock;
    FrameRateController::SetLimiter(false);
    const auto nextFrame = [&] {
        FrameRateController::BeginFrame();
        clock.AdvanceMilliseconds(10.0);
        FrameRateController::EndFrame();
    };
    nextFrame();
    EXPECT_EQ(GetMouseWheel(), 0) << "no turn in this frame";
    PushWheel(-1);
    Frame();
    EXPECT_EQ(GetMouseWheel(), -1);
    nextFrame();
    Frame();
    EXPECT_EQ(GetMouseWheel(), 0);
    PushWheel(2);
    Frame();
    // The wheel gives the direction, not the distance: a turn of 2 reads as 1.
    EXPECT_EQ(GetMouseWheel(), 1);
    nextFrame();
    // Already 0 without another Frame: the advance of the counter alone ends the turn.
    EXPECT_EQ(GetMouseWheel(), 0);

    // The next game state counts its frames from 0 again: the old turn does not come back when
    // the counter reaches its frame number.
    PushWheel(1);
    Frame();
    const std::uint32_t turnFrame = FrameRateController::getFrameCounter();
    FrameRateController::ResetFrameCounter();
    // Runs up to the very frame number of the turn, where a match on the number alone would bring
    // the old 1 back.
    while (FrameRateController::getFrameCounter() < turnFrame) {
        nextFrame();
        Frame();
    }
    EXPECT_EQ(GetMouseWheel(), 0);
    // The fixture does not restore the frame timing, so the limiter and the counter are put back
    // here.
    FrameRateController::Reset();
}

struct CursorCase {
    int width;
    int height;
    int mouseX;
    int mouseY;
    Vector2 expected;
};

// The picture is scaled to fit around the window's centre, with y pointing up. At 1920 x 1080 the
// scale is 1.5, so the mouse at (1440, 810) gives (1440 - 960) / 1.5 = 320 and (540 - 810) / 1.5 =
// -180. With bars the smaller of the two scales counts: 2560 x 720 keeps a scale of 1.
TEST_F(InputTest, TheCursorMapsOntoTheVirtualScreenFromTheCentre) {
    const CursorCase cases[] = {
        {1280, 720, 640, 360, {0.0f, 0.0f}},
        {1280, 720, 0, 0, {-640.0f, 360.0f}},
        {1920, 1080, 1440, 810, {320.0f, -180.0f}},
        // Wider: bars of 640 pixels left and right; the corner of the picture is the corner of the
        // virtual screen.
        {2560, 720, 640, 0, {-640.0f, 360.0f}},
        {2560, 720, 1280, 360, {0.0f, 0.0f}},
        // Taller: bars of 152 pixels top and bottom.
        {1280, 1024, 960, 872, {320.0f, -360.0f}},
        {1280, 1024, 640, 512, {0.0f, 0.0f}},
    };
    for (const CursorCase& c : cases) {
        platform::PlaceWindow(0, 0, c.width, c.height);
        SDL_WarpMouseInWindow(WindowManager::GetHandle(), c.mouseX, c.mouseY);
        Frame();
        const Vector2 cursor = GetCursorPosition();
        EXPECT_NEAR(cursor.x, c.expected.x, 0.01f) << c.width << "x" << c.height << " at " << c.mouseX;
        EXPECT_NEAR(cursor.y, c.expected.y, 0.01f) << c.width << "x" << c.height << " at " << c.mouseY;
    }
}

TEST_F(InputTest, MouseMovementIsSentOnlyWhenTheCursorMoves) {
    platform::PlaceWindow(0, 0, 1280, 720);
    SDL_WarpMouseInWindow(WindowManager::GetHandle(), 100, 100);
    Frame();
    // Placing the cursor may itself have sent a move, which must not count below.
    broadcasts.mouseMoves.clear();
    SDL_WarpMouseInWindow(WindowManager::GetHandle(), 110, 90);
    Frame();
    ASSERT_EQ(broadcasts.mouseMoves.size(), 1u);
    EXPECT_FLOAT_EQ(broadcasts.mouseMoves[0].x, 10.0f);
    // The mouse went up from 100 to 90, which is +10 because y points up on the virtual screen.
    EXPECT_FLOAT_EQ(broadcasts.mouseMoves[0].y, 10.0f);
    EXPECT_FLOAT_EQ(GetCursorMovement().x, 10.0f);
    Frame();
    EXPECT_EQ(broadcasts.mouseMoves.size(), 1u);
    EXPECT_FLOAT_EQ(GetCursorMovement().x, 0.0f);
}

TEST_F(InputTest, AMinimisedWindowKeepsTheCursorWhereItWas) {
    platform::PlaceWindow(0, 0, 1280, 720);
    SDL_WarpMouseInWindow(WindowManager::GetHandle(), 0, 0);
    Frame();
    broadcasts.mouseMoves.clear();

    // While minimised the width reads 0, which leaves no picture to map onto. The cursor keeps the
    // top left corner, (-640, 360), although the mouse is moved to the centre.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    SDL_WarpMouseInWindow(WindowManager::GetHandle(), 640, 360);
    Frame();
    EXPECT_EQ(WindowManager::GetWidth(), 0);
    EXPECT_FLOAT_EQ(GetCursorPosition().x, -640.0f);
    EXPECT_FLOAT_EQ(GetCursorPosition().y, 360.0f);
    EXPECT_TRUE(broadcasts.mouseMoves.empty());

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    // The move held back while minimised arrives now, as one event from the corner to the centre.
    Frame();
    EXPECT_FLOAT_EQ(GetCursorPosition().x, 0.0f);
    EXPECT_EQ(broadcasts.mouseMoves.size(), 1u);
}

} // namespace
