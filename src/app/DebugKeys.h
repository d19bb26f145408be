#pragma once
class LogicUpdateEvent;

// Every frame, whatever the debug flag: Control with Z, X and C shows or hides the FPS text, which
// shows the frame rate while visible, and Control with the "GoTo" action puts the player at the
// mouse cursor. Missing components are warned about once.
void DebugKeysHandler(const LogicUpdateEvent& event);
