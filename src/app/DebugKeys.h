#pragma once
class LogicUpdateEvent;

// Every frame, whatever the debug flag: Control with Z, X and C toggles the FPS text, and
// Control with the "GoTo" action puts the player at the mouse cursor. The FPS text is not written
// yet (it waits for sprite text); what is missing warns once.
void DebugKeysHandler(const LogicUpdateEvent& event);
