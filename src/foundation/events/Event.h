#pragma once

namespace kesh {

// Base of every event. Events are built by their senders and passed by reference; receivers may
// write into them and the sender reads the result after the send.
class Event {
public:
    virtual ~Event() = default;
};

} // namespace kesh
