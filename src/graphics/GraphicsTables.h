#pragma once
// Helpers of the graphics table loaders.
#include <exception>
#include <string>

// One line: the loader's prefix and the failure's text (which may end its own line already).
void LogTableFailure(const char* prefix, const std::exception& error);
