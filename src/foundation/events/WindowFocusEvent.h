#pragma once
#include "foundation/events/Event.h"

// The window gained or lost the keyboard focus. Broadcast by the window's message pump; it lives
// here so that the systems that react to it (sound, pause) need not know the application.
class WindowFocusEvent : public kesh::Event {
public:
    WindowFocusEvent() = default;
    explicit WindowFocusEvent(bool focused) : focused(focused) {}

    bool focused = false;
};
