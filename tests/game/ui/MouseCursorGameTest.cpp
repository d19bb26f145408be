// The game's cursor in the real game on the player fixture: following the pointer, hiding when
// the mouse rests or the pad is used, locks, and the cursor as drawn.
#include "app/AppStateChangeEvent.h"
#include "app/WindowManager.h"
#include "game/ui/MouseComponent.h"
#include "graphics/Letterbox.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "platform/Gamepad.h"
#include "platform/Window.h"
#include "support/VirtualPad.h"

#include "../player/PlayerDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

std::shared_ptr<Entity> MouseObject() {
    return Factory::FindObject("Mouse");
}

// The result is used without a null check, so call it only while the level's "Mouse" exists.
std::shared_ptr<MouseComponent> Cursor() {
    return MouseObject()->GetComponent<MouseComponent>();
}

// Reads the renderable's flag, which is separate from the component's own visible; the tests
// compare the two.
bool Drawn() {
    return MouseObject()->GetComponent<RenderableComponent>()->visible.get();
}

// A movement to a point that differs from the last one.
void Move() {
    // The counter lives on across tests. x runs -160, -120 and so on to 80, then -200, so two
    // calls in a row never give the same point.
    static int turn = 0;
    PlayerDriver::PointAt(Vector2(-200.0f + 40.0f * static_cast<float>(++turn % 8), 100.0f));
}

// Sent straight to the cursor's entity instead of asking the application for a change, so the run
// stays in its level and the later steps keep the same cursor.
void ChangeState() {
    AppStateChangeEvent event("Level1", "Level3");
    MouseObject()->SendEvent(event);
}

TEST(MouseCursorGameTest, TheCursorFollowsThePointerInViewUnitsInALetterboxedWindow) {
    PlayerDriver driver;
    platform::WindowSize before;
    Vector2 wide;
    Vector2 tall;
    driver.script = [&](int frame) {
        if (frame == 1) {
            // Kept so that the last step can give the window its old size back.
            before = platform::GetClientSize();
            platform::PlaceWindow(0, 0, 2560, 720);
        }
        // Bars of 640 pixels left and right.
        if (frame == 3)
            SDL_WarpMouseInWindow(WindowManager::GetHandle(), 960, 180);
        // The warp of frame 3 has to come back as a mouse event at a later poll before the
        // position can be read. Only then may the window change again, since that changes the
        // mapping.
        if (frame == 6) {
            wide = MouseObject()->GetComponent<TransformComponent>()->transform.get().translation;
            platform::PlaceWindow(0, 0, 1280, 1024);
        }
        // Bars of 152 pixels top and bottom.
        if (frame == 8)
            SDL_WarpMouseInWindow(WindowManager::GetHandle(), 960, 872);
        if (frame == 11) {
            tall = MouseObject()->GetComponent<TransformComponent>()->transform.get().translation;
            platform::PlaceWindow(0, 0, before.width, before.height);
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level1");
    // The view is 1280 by 720 with its origin in the middle and y upwards. Pixel 960 less the 640
    // bar is 320, less half the width is -320; row 180 gives 360 - 180 = 180.
    EXPECT_NEAR(wide.x, -320.0f, 0.01f);
    EXPECT_NEAR(wide.y, 180.0f, 0.01f);
    // No side bars now: 960 - 640 = 320. Row 872 less the 152 bar is 720, the picture's lower
    // edge, so y is 360 - 720 = -360.
    EXPECT_NEAR(tall.x, 320.0f, 0.01f);
    EXPECT_NEAR(tall.y, -360.0f, 0.01f);
}

// One action on the cursor and the state expected a frame later.
struct Step {
    const char* what;
    std::function<void(MouseComponent&)> act;
    // Expected of both the component's flag and the renderable's.
    bool visible;
    bool locked;
};

TEST(MouseCursorGameTest, AfterTwoStillSecondsItHidesAndLocksHoldItUntilTheirEnd) {
    // Each step starts from the state the one before left, so the order matters. A lock hides the
    // cursor and remembers whether it was shown; its end brings back only what it hid itself. In
    // the last two steps a shown cursor is locked, goes hidden, and the state change shows it
    // again.
    const std::vector<Step> steps = {
        {"shown unforced while still", [](MouseComponent& c) { c.SetVisible(true, false); }, false, false},
        {"locked", [](MouseComponent& c) { c.Lock(); }, false, true},
        {"locked again", [](MouseComponent& c) { c.Lock(); }, false, true},
        {"unlocked: the second lock kept the hidden cursor", [](MouseComponent& c) { c.Unlock(); }, false,
         false},
        {"locked hidden", [](MouseComponent& c) { c.Lock(); }, false, true},
        {"a state change keeps a lock taken hidden", [](MouseComponent&) { ChangeState(); }, false, true},
        {"forced while still: waits for a move", [](MouseComponent& c) { c.SetVisible(true, true); }, false,
         true},
        {"a move under the lock restarts the countdown only", [](MouseComponent&) { Move(); }, false, true},
        {"forced through the lock", [](MouseComponent& c) { c.SetVisible(true, true); }, true, true},
        {"unlocked, nothing to restore", [](MouseComponent& c) { c.Unlock(); }, true, false},
        {"locked shown", [](MouseComponent& c) { c.Lock(); }, false, true},
        {"a state change ends a lock taken shown", [](MouseComponent&) { ChangeState(); }, true, false},
    };
    PlayerDriver driver;
    bool shownAfterMove = false;
    bool shownBeforeTwoSeconds = true;
    bool hiddenAfterTwoSeconds = false;
    // Late enough for the cursor to have hidden by itself, which is the state the first step
    // needs.
    constexpr int kFirstStep = 130;
    driver.script = [&](int frame) {
        if (frame == 2)
            Move();
        if (frame == 3)
            shownAfterMove = Drawn() && Cursor()->visible;
        // The move was seen at frame 3's poll; 2 s are 120 frames.
        if (frame == 120)
            shownBeforeTwoSeconds = Drawn();
        // 122 frames after the move was seen, just past the two seconds.
        if (frame == 125)
            hiddenAfterTwoSeconds = !Drawn() && !Cursor()->visible;
        // Two frames a step: step 0 acts at 130 and is checked at 131, step 5 at 140 and 141.
        // Frame 129 would also give index 0, as the division rounds towards zero, so the start is
        // tested separately.
        const int index = (frame - kFirstStep) / 2;
        if (frame < kFirstStep || index > static_cast<int>(steps.size()))
            return;
        // The check waits for the odd frame so that the cursor's own update runs in between. The
        // table's move comes at frame 144 and its last check at 153, too soon for the countdown to
        // run out again.
        if ((frame - kFirstStep) % 2 == 0 && index < static_cast<int>(steps.size())) {
            steps[index].act(*Cursor());
            return;
        }
        if ((frame - kFirstStep) % 2 == 1) {
            const Step& step = steps[index];
            EXPECT_EQ(Cursor()->visible, step.visible) << step.what;
            EXPECT_EQ(Drawn(), step.visible) << step.what;
            EXPECT_EQ(Cursor()->locked, step.locked) << step.what;
            if (index + 1 == static_cast<int>(steps.size()))
                PlayerDriver::Quit();
        }
    };
    driver.Run("Level1");
    EXPECT_TRUE(shownAfterMove);
    EXPECT_TRUE(shownBeforeTwoSeconds);
    EXPECT_TRUE(hiddenAfterTwoSeconds);
}

TEST(MouseCursorGameTest, AMoveShowsTheCursorOnlyWhenAllowedAndWithoutAWaitForOneFrame) {
    PlayerDriver driver;
    bool hiddenBeforeMove = false;
    bool shownByMove = false;
    bool hiddenAfterItsFrame = false;
    bool stayedHidden = false;
    bool countdownRestarted = false;
    driver.script = [&](int frame) {
        // With no wait at all, the countdown a move restarts is over again at the cursor's next
        // update.
        if (frame == 2)
            Cursor()->hideCountdown.duration = 0.0f;
        if (frame == 4) {
            hiddenBeforeMove = !Drawn();
            Move();
        }
        // The move came with this frame's poll, before the cursor's own update.
        if (frame == 5)
            shownByMove = Drawn();
        // A normal duration again, so that only the cleared showOnMove can keep the cursor hidden
        // after this move.
        if (frame == 8) {
            Cursor()->hideCountdown.duration = 2.0f;
            Cursor()->showOnMove = false;
            Move();
        }
        if (frame == 10) {
            stayedHidden = !Drawn() && !Cursor()->visible;
            // The move is seen at frame 9, so about one frame of 1/60 s has passed; 0.05 s allows
            // three.
            countdownRestarted = !Cursor()->hideCountdown.ready && Cursor()->hideCountdown.elapsed < 0.05f;
            PlayerDriver::Quit();
        }
    };
    // Runs once the frame is drawn, after the updates, while the script looks before them. In
    // frame 5 the script therefore sees the cursor shown and this sees it hidden.
    driver.drawn = [&](int frame) {
        if (frame == 5)
            hiddenAfterItsFrame = !Drawn();
    };
    driver.Run("Level1");
    EXPECT_TRUE(hiddenBeforeMove);
    EXPECT_TRUE(shownByMove);
    EXPECT_TRUE(hiddenAfterItsFrame);
    EXPECT_TRUE(stayedHidden) << "show_on_move clear";
    EXPECT_TRUE(countdownRestarted);
}

// A pad button reaches the player, which switches the control type; the cursor goes with it.
TEST(MouseCursorGameTest, APadButtonHidesTheCursorAndTheNextMoveBringsItBack) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    PlayerDriver driver;
    bool shownAtStart = false;
    bool hiddenByPad = false;
    bool shownByMove = false;
    // Keys reach the game as events only while the window has the focus.
    platform::SetKeyboardFocusForTesting(1);
    driver.script = [&](int frame) {
        if (frame == 2)
            Move();
        // The cursor must be shown first, or its absence at frame 8 would say nothing about the
        // pad.
        if (frame == 4) {
            shownAtStart = Drawn();
            pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
        }
        if (frame == 8) {
            hiddenByPad = !Drawn();
            // Let go before the move, so that the mouse is the last device used.
            pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
            Move();
        }
        if (frame == 10) {
            shownByMove = Drawn();
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level1");
    // The pad and the focus override outlast the run; later tests must not inherit them. -1 ends
    // the override that 1 began.
    pad.Unplug();
    platform::CloseGamepad();
    platform::SetKeyboardFocusForTesting(-1);
    EXPECT_TRUE(shownAtStart);
    EXPECT_TRUE(hiddenByPad);
    EXPECT_TRUE(shownByMove);
}

TEST(MouseCursorGameTest, TheFirstCursorHidesTheSystemOneAndASecondLeavesItAlone) {
    PlayerDriver driver;
    bool hiddenByFirst = false;
    bool leftByScond = false;
    driver.script = [&](int frame) {
        if (frame != 2)
            return;
        // The fixture's settings show the system cursor; the scene's "Mouse" hid it.
        hiddenByFirst = !IsSystemCursorVisible() && SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE;
        // Shown behind the window manager's back: only a new call would hide it again.
        platform::ShowSystemCursor(true);
        const std::shared_ptr<Entity> second = Factory::CreateArchetype("Mouse", true);
        // Still enabled means that creating the second cursor made no call to hide it.
        leftByScond = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
        second->Destroy();
        // Brings SDL back in line with the hidden state the game had set.
        platform::ShowSystemCursor(false);
        PlayerDriver::Quit();
    };
    driver.Run("Level1");
    EXPECT_TRUE(hiddenByFirst);
    EXPECT_TRUE(leftByScond);
}

TEST(MouseCursorGameTest, TheCursorPictureIsDrawnAtThePointerAboveTheFade) {
    PlayerDriver driver;
    // In view units, so 100 right of the middle and 50 below it.
    const Vector2 pointer{100, -50};
    std::array<unsigned char, 4> arrow{};
    std::array<unsigned char, 4> beside{};
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::PointAt(pointer);
        if (frame == 6)
            PlayerDriver::Quit();
    };
    // The level starts under a black fade of 0.6 s.
    driver.drawn = [&](int frame) {
        // Two frames after the pointer was placed, and only about 0.07 s into the fade, so the
        // level behind is still almost black.
        if (frame == 4) {
            // Inside the arrow's light shaft, four rows down its left edge.
            arrow = PlayerDriver::PixelAt(pointer + Vector2(1.2f, -9.2f));
            // 40 units to the right, clear of the arrow, to show that the brightness belongs to
            // the picture and not to the scene.
            beside = PlayerDriver::PixelAt(pointer + Vector2(40.0f, 0.0f));
        }
    };
    driver.Run("Level1");
    // Each channel must be bright by itself, which a strongly coloured pixel would fail. The
    // neighbour is judged by its sum, below 60 of a possible 765.
    EXPECT_GT(arrow[0], 200) << int(arrow[0]) << " " << int(arrow[1]) << " " << int(arrow[2]);
    EXPECT_GT(arrow[1], 200);
    EXPECT_GT(arrow[2], 200);
    EXPECT_LT(beside[0] + beside[1] + beside[2], 60) << "the fade is black around it";
}

} // namespace
