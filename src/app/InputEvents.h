#pragma once
#include "foundation/Vector2.h"
#include "foundation/events/Event.h"

#include <string>

// A key, controller button or mouse button that went down or up at the last input poll.
class KeyEvent : public kesh::Event {
public:
    KeyEvent() = default;
    KeyEvent(unsigned char key, unsigned char device) : key(key), device(device) {}

    // Whether the action is bound, on this event's device, to this event's key.
    bool IsAction(const std::string& action) const;

    // Virtual-key code, controller index or mouse button index.
    unsigned char key = 0;
    // 0 mouse, 1 keyboard, 2 controller.
    unsigned char device = 0;
};

class KeyDownEvent : public KeyEvent {
public:
    using KeyEvent::KeyEvent;
};

class KeyUpEvent : public KeyEvent {
public:
    using KeyEvent::KeyEvent;
};

// The cursor moved on the virtual screen at the last poll.
class MouseMoveEvent : public kesh::Event {
public:
    MouseMoveEvent() = default;
    explicit MouseMoveEvent(const Vector2& movement) : movement(movement) {}

    Vector2 movement;
};

// The player switched between keyboard and mouse (1) and the controller (2).
class ControlTypeChangeEvent : public kesh::Event {
public:
    ControlTypeChangeEvent() = default;
    ControlTypeChangeEvent(unsigned char previousType, unsigned char newType)
        : previousType(previousType), newType(newType) {}

    unsigned char previousType = 0;
    unsigned char newType = 0;
};
