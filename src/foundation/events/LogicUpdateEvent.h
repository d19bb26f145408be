#pragma once
#include "foundation/events/Event.h"

// The frame's update: dt is the previous frame's duration (already scaled by the time scale),
// frame the number of the frame within the running state.
class LogicUpdateEvent : public kesh::Event {
public:
    LogicUpdateEvent() = default;
    LogicUpdateEvent(float dt, int frame) : dt(dt), frame(frame) {}

    float dt = 0.0f;
    int frame = 0;
};
