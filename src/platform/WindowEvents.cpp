#include "platform/WindowEvents.h"

#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <SDL.h>
#include <algorithm>

namespace platform {
namespace {

std::optional<Message> TranslateKey(const SDL_KeyboardEvent& key) {
    const int code = VirtualKeyFor(key.keysym.scancode, key.keysym.sym);
    if (code == 0)
        return std::nullopt;
    const bool down = key.type == SDL_KEYDOWN;
    // Windows keeps Alt, F10 and keys pressed with Alt (but not with AltGr, which is Ctrl+Alt)
    // from the ordinary key messages.
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0 || code == vk::Menu;
    const bool control = (key.keysym.mod & KMOD_CTRL) != 0;
    const bool system = code == vk::F10 || (alt && !control);
    MessageKind kind;
    if (system)
        kind = down ? MessageKind::SysKeyDown : MessageKind::SysKeyUp;
    else
        kind = down ? MessageKind::KeyDown : MessageKind::KeyUp;
    return Message{kind, static_cast<std::uint64_t>(code)};
}

std::optional<Message> TranslateButton(const SDL_MouseButtonEvent& button) {
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    if (button.button == SDL_BUTTON_LEFT)
        return Message{down ? MessageKind::LeftButtonDown : MessageKind::LeftButtonUp};
    if (button.button == SDL_BUTTON_RIGHT)
        return Message{down ? MessageKind::RightButtonDown : MessageKind::RightButtonUp};
    return std::nullopt;
}

std::optional<Message> TranslateWheel(const SDL_MouseWheelEvent& wheel) {
    if (wheel.y == 0)
        return std::nullopt; // a sideways turn only
    // Clamped before the product, which would overflow for the largest counts; the bound keeps
    // any count's sign (and negating it stays in range).
    constexpr int kMaxNotches = 32768 / kWheelDelta + 1;
    const int count = std::clamp(static_cast<int>(wheel.y), -kMaxNotches, kMaxNotches);
    const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -count : count;
    const int delta = std::clamp(notches * kWheelDelta, -32768, 32767);
    const auto high =
        static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(delta)));
    return Message{MessageKind::MouseWheel, high << 16};
}

std::optional<Message> TranslateWindowEvent(const SDL_WindowEvent& window) {
    SDL_Window* ours = GetWindowHandle();
    if (!ours || IsWindowDestroyed() || window.windowID != SDL_GetWindowID(ours))
        return std::nullopt;
    switch (window.event) {
    case SDL_WINDOWEVENT_MOVED:
        return Message{MessageKind::Move};
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return Message{MessageKind::Size};
    case SDL_WINDOWEVENT_MINIMIZED:
        SetMinimized(true);
        return Message{MessageKind::Size};
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        SetMinimized(false);
        return Message{MessageKind::Size};
    case SDL_WINDOWEVENT_CLOSE:
        return Message{MessageKind::Close};
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Message> TranslateEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateKey(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return TranslateButton(event.button);
    case SDL_MOUSEWHEEL:
        return TranslateWheel(event.wheel);
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(event.window);
    case SDL_QUIT:
        // With the window already gone there is nothing left to close.
        return Message{IsWindowDestroyed() || !GetWindowHandle() ? MessageKind::Quit : MessageKind::Close};
    default:
        return std::nullopt;
    }
}

std::optional<Message> PeekWindowMessage() {
    SDL_Event event;
    while (SDL_WasInit(SDL_INIT_EVENTS)) {
        if (!SDL_PollEvent(&event)) {
            // SDL ends a poll cycle before events that came in during it; those are pending too.
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
                continue;
            break;
        }
        if (std::optional<Message> message = TranslateEvent(event))
            return message;
    }
    if (TakePostedQuit())
        return Message{MessageKind::Quit};
    return std::nullopt;
}

} // namespace platform
