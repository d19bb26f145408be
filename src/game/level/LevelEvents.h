#pragma once
// What the next-level loader tells the level: the progress file read as the level starts, and
// the end of the level.
#include "foundation/events/Event.h"

#include <json/json.h>

class LevelLoadEvent : public kesh::Event {
public:
    explicit LevelLoadEvent(const Json::Value* progress) : progress(progress) {}
    // Valid during the dispatch only.
    const Json::Value* progress = nullptr;
};

class LevelFinishedEvent : public kesh::Event {
public:
    // Written to the progress file after the dispatch; null unless a listener fills it.
    Json::Value payload;
};
