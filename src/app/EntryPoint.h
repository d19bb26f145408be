#pragma once
#include <string>

// The whole program: opens the log, builds the application from the settings file, runs its
// states until one asks to quit, and closes the log. An error that reaches here is written to the
// log; the result is then 1, else 0.
int RunGame(const std::string& settingsPath);
