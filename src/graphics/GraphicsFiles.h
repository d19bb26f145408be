#pragma once
// Helpers of the graphics system's file readers: table loaders, shader sources, fonts, images.
#include <exception>
#include <string>

// One line: the loader's prefix and the failure's text (which may end its own line already).
void LogTableFailure(const char* prefix, const std::exception& error);

// The whole file, as bytes; false when it does not open.
bool ReadWholeFile(const std::string& path, std::string& contents);
