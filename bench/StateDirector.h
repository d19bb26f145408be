#pragma once
// Plays the part of the game's code in the real state loop: it sees every frame's
// LogicUpdateEvent and may request the next state from there, as game components do.
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"

#include <functional>

namespace bench {

class StateDirector : public kesh::ListenerHandler {
public:
    StateDirector() {
        name = "BenchDirector";
        Subscribe<StateDirector, const LogicUpdateEvent>(this, &StateDirector::OnFrame);
    }

    std::function<void(const LogicUpdateEvent&)> onFrame;

private:
    void OnFrame(const LogicUpdateEvent& event) {
        if (onFrame)
            onFrame(event);
    }
};

} // namespace bench
