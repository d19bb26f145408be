#pragma once
// Sound files and waits for the audio tests: WAVs written on the fly into the test's
// throw-away home folder, so each test knows exactly what it plays.
#include <functional>
#include <string>

// A mono 16-bit WAV at 22 050 Hz holding `seconds` of one constant sample value; returns its
// path. The same name in one process gives the same file.
std::string WriteTestWav(const std::string& name, double seconds, short amplitude = 8000);

// Calls `done` until it answers true or two seconds have passed; returns its last answer.
bool WaitFor(const std::function<bool()>& done);
