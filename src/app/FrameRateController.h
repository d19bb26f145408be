#pragma once
// Frame timing: when the frame began, how long the last one took and how many ran in the state.
// One process-wide record; the settings loading configures it and the frame step drives it.
#include <cstdint>

namespace FrameRateController {

// Start-up values: counter 0, frame start 0.0, minimum frame time 1/60 s, limiter on.
void Reset();
// A game state starts counting its frames again: counter 0, frame start 0.0.
void ResetFrameCounter();
// Notes the start of a frame (or a loading frame) on the Utils::GetTime clock.
void BeginFrame();
// Measures and closes the frame. With the limiter on, spins until more than the minimum frame
// time has passed; a frame slower than 1/30 s counts as exactly 1/30 s for the next one.
void EndFrame();

// The limiter holds frames above the minimum frame time; "enable_vsync": false switches it off.
void SetLimiter(bool on);
bool IsLimiterOn();

std::uint32_t getFrameCounter();
// Seconds, at most 1/30.
double getLastFrameDuration();
double getFramesPerSecond();
double getFrameStart();
double getMinimumFrameTime();

} // namespace FrameRateController
