#include "game/level/CheckpointComponent.h"

#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"

#include <exception>

Json::Value CheckpointComponent::LoadCheckpointFile() {
    try {
        return Parser::ParseFile(Utils::GetSaveFolder() + kFileName);
    } catch (const std::exception& error) {
        LogLine("", error.what());
        return Json::Value();
    }
}
