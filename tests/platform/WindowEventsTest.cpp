/*
 * Checks how SDL events become window messages in the Windows style, and how they reach the window
 * procedure. The first tests translate hand-built events directly. The PumpTest cases open a real
 * window, push events into SDL's queue and take messages out one at a time; peeking only returns a
 * message, and passing it to the procedure is a separate step.
 */
#include "platform/WindowEvents.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

using platform::MessageKind;

// The modifiers are given by the caller, because a hand-built event does not pick up the
// keyboard's real state.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = mod;
    return event;
}

struct KeyCase {
    const char* name;
    SDL_Event event;
    MessageKind kind;
    int code;
};

TEST(WindowEventsTest, KeysBecomeKeyMessagesExceptSystemKeys) {
    // Alt held makes a key a system key, and so do Alt itself and F10. Alt's own release arrives
    // with no modifier left, so it must be recognised by the key. AltGr shows up as left Control
    // plus right Alt and must stay an ordinary key, or characters typed with it would be lost as
    // system keys.
    const KeyCase cases[] = {
        {"plain down", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, KMOD_NONE), MessageKind::KeyDown, 87},
        {"plain up", KeyEvent(SDL_KEYUP, SDL_SCANCODE_W, SDLK_w, KMOD_NONE), MessageKind::KeyUp, 87},
        {"shifted", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT),
         MessageKind::KeyDown, 16},
        {"with Alt", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, KMOD_LALT), MessageKind::SysKeyDown, 87},
        {"released with Alt", KeyEvent(SDL_KEYUP, SDL_SCANCODE_W, SDLK_w, KMOD_RALT), MessageKind::SysKeyUp,
         87},
        {"Alt itself", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT),
         MessageKind::SysKeyDown, 18},
        {"Alt released", KeyEvent(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE), MessageKind::SysKeyUp,
         18},
        {"F10", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE), MessageKind::SysKeyDown, 121},
        {"AltGr", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT), MessageKind::KeyDown,
         81},
    };
    for (const KeyCase& c : cases) {
        const std::optional<platform::Message> message = platform::TranslateEvent(c.event);
        ASSERT_TRUE(message.has_value()) << c.name;
        EXPECT_EQ(message->kind, c.kind) << c.name;
        EXPECT_EQ(message->wparam, static_cast<std::uint64_t>(c.code)) << c.name;
    }
    // A key without a virtual code yields no message at all, rather than one with code 0.
    EXPECT_FALSE(platform::TranslateEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0)));
}

TEST(WindowEventsTest, MouseButtonsAndWheel) {
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    EXPECT_EQ(platform::TranslateEvent(button).value().kind, MessageKind::LeftButtonDown);
    button.button.button = SDL_BUTTON_RIGHT;
    EXPECT_EQ(platform::TranslateEvent(button).value().kind, MessageKind::RightButtonDown);
    button.type = button.button.type = SDL_MOUSEBUTTONUP;
    EXPECT_EQ(platform::TranslateEvent(button).value().kind, MessageKind::RightButtonUp);
    button.button.button = SDL_BUTTON_MIDDLE;
    // The middle button has no message, so its event is dropped.
    EXPECT_FALSE(platform::TranslateEvent(button));

    struct WheelCase {
        Sint32 y;
        Uint32 direction;
        int sign; // of the word parameter as a signed 32-bit value; 0: no message
    };
    // A flipped wheel reverses the sign, so 1 becomes -1. INT32_MIN has no positive counterpart in
    // 32 bits, so plain negation would overflow, and scaling the largest counts must not wrap
    // round to the other sign.
    const WheelCase wheels[] = {
        {1, SDL_MOUSEWHEEL_NORMAL, 1},
        {-1, SDL_MOUSEWHEEL_NORMAL, -1},
        {-3, SDL_MOUSEWHEEL_NORMAL, -1},
        {1, SDL_MOUSEWHEEL_FLIPPED, -1},
        {0, SDL_MOUSEWHEEL_NORMAL, 0},
        // The largest counts a pushed event can carry.
        {INT32_MAX, SDL_MOUSEWHEEL_NORMAL, 1},
        {INT32_MIN, SDL_MOUSEWHEEL_NORMAL, -1},
        {INT32_MIN, SDL_MOUSEWHEEL_FLIPPED, 1},
    };
    for (const WheelCase& c : wheels) {
        SDL_Event wheel{};
        wheel.type = wheel.wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = c.y;
        wheel.wheel.direction = c.direction;
        const std::optional<platform::Message> message = platform::TranslateEvent(wheel);
        if (c.sign == 0) {
            EXPECT_FALSE(message) << c.y;
            continue;
        }
        ASSERT_TRUE(message) << c.y;
        EXPECT_EQ(message->kind, MessageKind::MouseWheel);
        // The delta sits in bits 16 to 31, so reading the low 32 bits as a signed number gives the
        // delta's sign.
        const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(message->wparam));
        EXPECT_EQ(value > 0 ? 1 : -1, c.sign) << c.y;
        EXPECT_EQ(message->wparam & 0xFFFFu, 0u) << "the delta lives in the high half";
    }
}

class PumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::InitVideo());
        ASSERT_TRUE(platform::CreateGameWindow("Quellon", 640, 360));
        // Creating the window queues events of its own; they are thrown away so that each test
        // sees only what it pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The procedure goes first, so that destroying the window no longer calls into a test's
        // recorder. The loop then empties the queue for the next test.
        platform::SetWindowProcedure(nullptr);
        platform::DestroyGameWindow();
        while (platform::PeekWindowMessage()) {
        }
    }

    void PushWindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = event.window.type = SDL_WINDOWEVENT;
        event.window.event = what;
        // The event carries the id of the game window, as a real one from SDL would.
        event.window.windowID = SDL_GetWindowID(platform::GetWindowHandle());
        SDL_PushEvent(&event);
    }
};

TEST_F(PumpTest, MessagesComeInArrivalOrderAndAPostedQuitLast) {
    // Posted before everything else, yet expected last: a quit waits until the queue has nothing
    // more to give.
    platform::PostQuitMessage();
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 0);
    SDL_PushEvent(&down);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); // means nothing to the procedure
    SDL_Event up = KeyEvent(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, 0);
    SDL_PushEvent(&up);

    const MessageKind expected[] = {MessageKind::KeyDown, MessageKind::Size, MessageKind::KeyUp,
                                    MessageKind::Quit};
    // Four messages come from four pushed events and the quit, because the focus event is skipped
    // inside a peek and does not make it return empty.
    for (MessageKind kind : expected) {
        const std::optional<platform::Message> message = platform::PeekWindowMessage();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->kind, kind);
    }
    EXPECT_FALSE(platform::PeekWindowMessage());
}

TEST_F(PumpTest, AMinimisedWindowHasAnEmptyClientArea) {
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // No real minimising happens here; the size changes because the peek handles the pushed event,
    // so it has to come before the size is asked for.
    ASSERT_EQ(platform::PeekWindowMessage().value().kind, MessageKind::Size);
    EXPECT_EQ(platform::GetClientSize().width, 0);
    EXPECT_EQ(platform::GetClientSize().height, 0);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    ASSERT_EQ(platform::PeekWindowMessage().value().kind, MessageKind::Size);
    EXPECT_EQ(platform::GetClientSize().width, 640);
    EXPECT_EQ(platform::GetClientSize().height, 360);
}

// Kept outside the tests because the procedure is a plain function that can capture nothing. A
// test clears it before recording.
std::vector<MessageKind> procedureLog;
void RecordMessage(const platform::Message& message) {
    procedureLog.push_back(message.kind);
    // The default handling must still run: it is what turns a close into the destruction of the
    // window.
    platform::DefaultWindowProc(message);
}

TEST_F(PumpTest, PlacingSendsMoveAndSizeAndClosingDestroysTheWindow) {
    procedureLog.clear();
    platform::SetWindowProcedure(&RecordMessage);
    platform::PlaceWindow(10, 20, 800, 450);
    // The messages are already logged without any peek, so placing the window calls the procedure
    // directly, the move before the size.
    EXPECT_EQ(procedureLog, (std::vector<MessageKind>{MessageKind::Move, MessageKind::Size}));
    EXPECT_EQ(platform::GetClientSize().width, 800);
    EXPECT_EQ(platform::GetWindowPosition().x, 10);

    // Placing may also leave events in the queue; they are drained so that the next peek returns
    // the close.
    while (platform::PeekWindowMessage()) {
    }
    procedureLog.clear();
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    const std::optional<platform::Message> close = platform::PeekWindowMessage();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->kind, MessageKind::Close);
    platform::CallWindowProcedure(*close);
    // The destroy message is sent from within the handling of the close, so one call logs both.
    EXPECT_EQ(procedureLog, (std::vector<MessageKind>{MessageKind::Close, MessageKind::Destroy}));
    EXPECT_TRUE(platform::IsWindowDestroyed());
    EXPECT_FALSE(SDL_GetWindowFlags(platform::GetWindowHandle()) & SDL_WINDOW_SHOWN);

    // Once the window is gone, a quit from the system is a plain quit.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(platform::TranslateEvent(quit).value().kind, MessageKind::Quit);
}

TEST_F(PumpTest, SystemQuitClosesTheWindow) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // While the fixture's window is alive, a system quit becomes a close request, which gives the
    // procedure its say before anything ends.
    EXPECT_EQ(platform::TranslateEvent(quit).value().kind, MessageKind::Close);
}

} // namespace
