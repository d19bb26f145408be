#pragma once
#include <string>

namespace platform {

// A modal error box without owner and with an OK button. Where no box can be shown (no display)
// nothing happens.
void ShowMessageBox(const std::string& text, const std::string& caption);

} // namespace platform
