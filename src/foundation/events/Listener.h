#pragma once
#include "foundation/events/Event.h"

#include <string>

namespace kesh {

// Something the dispatcher can hand events to.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void HandleEvent(Event& event) = 0;
    virtual std::string GetName() const = 0;
};

} // namespace kesh
