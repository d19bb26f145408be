#pragma once
class LogicUpdateEvent;

// Every frame, whatever the debug flag: Control with Z, X and C toggles the FPS text, and
// Control with the "GoTo" action moves the player to the mouse cursor.
void DebugKeysHandler(const LogicUpdateEvent& event);
