#pragma once
class LogicUpdateEvent;

// Every frame, whatever the debug flag: Control with Z, X and C shows or hides the FPS text, which
// shows the frame rate while visible, and Control with the "GoTo" action stops the player's walk.
// The player is not moved to the cursor yet. Missing components are warned about once.
void DebugKeysHandler(const LogicUpdateEvent& event);
