#pragma once
// A shown game window on a 1920 x 1080 desktop with the keyboard focus, fed with SDL events the
// way the system would send them, and a record of everything input and the window broadcast.
#include "app/Input.h"
#include "app/WindowManager.h"
#include "foundation/events/ListenerHandler.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct BroadcastLog : kesh::ListenerHandler {
    BroadcastLog();

    void OnKeyDown(KeyDownEvent& event) { keyDowns.push_back(event); }
    void OnKeyUp(KeyUpEvent& event) { keyUps.push_back(event); }
    void OnMouseMove(MouseMoveEvent& event) { mouseMoves.push_back(event.movement); }
    void OnControlType(ControlTypeChangeEvent& event) { controlTypes.push_back(event); }
    void OnFocus(WindowFocusEvent& event) { focus.push_back(event.focused); }

    std::vector<KeyDownEvent> keyDowns;
    std::vector<KeyUpEvent> keyUps;
    std::vector<Vector2> mouseMoves;
    std::vector<ControlTypeChangeEvent> controlTypes;
    std::vector<bool> focus;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame's window and input work: the pump, then the poll.
    static void Frame();
    static void PushKey(bool down, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = KMOD_NONE,
                        Uint8 repeat = 0);
    static void PushButton(bool down, Uint8 button);
    static void PushWheel(Sint32 notches);
    static void PushWindowEvent(Uint8 what);
    // Writes the bindings to a file and loads them.
    static void LoadBindings(const std::string& json);

    static inline int quitRequests = 0;
    BroadcastLog broadcasts;
};
