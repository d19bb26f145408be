#include "platform/MessageBox.h"

#include <SDL.h>

namespace platform {

void ShowMessageBox(const std::string& text, const std::string& caption) {
    // A headless run has nowhere to show it; the caller logs and throws anyway.
    (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
}

} // namespace platform
