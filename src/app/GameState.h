#pragma once
#include <json/json.h>

#include <string>

// One entry of the application's state table: its "GameStates" element, kept whole and read
// again each time the state is entered.
struct GameState {
    int id = 0;
    std::string name;
    Json::Value configuration;
};
