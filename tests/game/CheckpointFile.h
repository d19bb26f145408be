#pragma once
// The checkpoint file in the save folder, as the game tests read it.
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"

#include <json/json.h>

#include <exception>
#include <string>

inline std::string CheckpointPath() {
    return Utils::GetSaveFolder() + CheckpointComponent::kFileName;
}

// The file's value; the text "missing" when it cannot be read.
inline Json::Value CheckpointFile() {
    try {
        return Parser::ParseFile(CheckpointPath());
    } catch (const std::exception&) {
        return Json::Value("missing");
    }
}
