#pragma once
// What every program that runs the game without a display needs: SDL's offscreen video and dummy
// audio drivers, Mesa's libraries kept mapped (see Headless.cpp) and throw-away folders.
#include <string>

// Sets SDL_VIDEODRIVER=offscreen and SDL_AUDIODRIVER=dummy, keeping values already set unless
// `overwrite`, and one software-renderer thread unless LP_NUM_THREADS is set.
void UseHeadlessDrivers(bool overwrite);
// A new empty folder under $TMPDIR (else /tmp) named prefix + a unique suffix; empty on failure.
std::string MakeTemporaryFolder(const std::string& prefix);
