#pragma once
#include <string>

// The text the log buffer holds now (lines written since the last flush).
std::string LogText();
// Empties the log buffer without writing it anywhere.
void ClearLog();
