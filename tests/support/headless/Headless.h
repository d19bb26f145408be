#pragma once
// What every program that runs the game without a display needs: SDL's offscreen video and dummy
// audio drivers, Mesa's libraries kept mapped (see Headless.cpp) and throw-away folders.
#include <string>

// Sets SDL_VIDEODRIVER=offscreen and SDL_AUDIODRIVER=dummy; keeps values already set unless
// `overwrite`.
void UseHeadlessDrivers(bool overwrite);
// A new empty folder under $TMPDIR (else /tmp) named prefix + a unique suffix; empty on failure.
std::string MakeTemporaryFolder(const std::string& prefix);
