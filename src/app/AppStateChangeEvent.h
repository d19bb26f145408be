#pragma once
#include "foundation/events/Event.h"

#include <string>

// Announces a request for another game state: "to" is a state name, "RESTART" or "QUIT".
class AppStateChangeEvent : public kesh::Event {
public:
    AppStateChangeEvent() = default;
    AppStateChangeEvent(std::string from, std::string to) : from(std::move(from)), to(std::move(to)) {}

    std::string from;
    std::string to;
};
