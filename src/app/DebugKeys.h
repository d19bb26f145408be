#pragma once
class LogicUpdateEvent;

// Every frame, whatever the debug flag: Control with Z, X and C toggles the FPS text, and
// Control with the "GoTo" action stops the player's walk. Neither shows yet: the FPS text is not
// written and the player is not moved to the cursor (both wait for sprite rendering); each only
// warns, once, about the components it lacks.
void DebugKeysHandler(const LogicUpdateEvent& event);
