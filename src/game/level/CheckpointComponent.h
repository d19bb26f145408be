#pragma once
// Checkpoints keep the state of a level in "checkpoint_saved.ldata" in the save folder: a JSON
// null, or the object the last checkpoint taken wrote. So far only the reading of that file
// lives here; the background music needs it.
#include <json/json.h>

class CheckpointComponent {
public:
    static constexpr const char* kFileName = "checkpoint_saved.ldata";

    // The file's value; null, with the parser's message in the log, when it cannot be read.
    static Json::Value LoadCheckpointFile();
};
