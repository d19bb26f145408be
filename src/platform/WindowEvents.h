#pragma once
#include "platform/WindowMessage.h"

#include <optional>

union SDL_Event;

namespace platform {

// The message pump: takes the next pending SDL event that means something to the window
// procedure and gives it as a window message; events that mean nothing are dropped. Once no
// event is left, a posted quit is handed out. Nothing when nothing is pending.
//
// SDL turns SIGINT and SIGTERM into its quit event; it arrives here as a close of the window,
// so a signal ends the game the way closing the window does.
std::optional<Message> PeekWindowMessage();

// The message one SDL event stands for, if any.
std::optional<Message> TranslateEvent(const SDL_Event& event);

} // namespace platform
