#pragma once
// What every scene driver records of a drawn frame the same way (the scene's state, the hero's,
// the game camera and its bars, the cursor, the insects, the music), and the driver's counting of
// runs and look-ups over its records.
#include "foundation/Vector2.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include "../player/PlayerDriver.h"
#include "RecordSearch.h"

#include <memory>
#include <string>
#include <vector>

class CinematicFrame;

struct SceneFrame {
    // Which run of the level state: 0, then 1 after the first restart...
    int run = 0;
    int frame = 0;
    std::string scene;
    std::string player;
    Vector2 camera;
    bool following = true;
    float bars = 1.0f;
    bool cursorLocked = false;
    bool insectsSpawning = true;
    // The background music's track and the effective volume of the voice it still owns.
    std::string track;
    float music = -1.0f;
};

// The component of the object of that name, when both exist.
template <class T> std::shared_ptr<T> ComponentOf(const std::string& name) {
    const auto object = Factory::FindObject(name);
    return object ? object->GetComponent<T>() : nullptr;
}

// Reads the shared part of a record; the scene's state stays empty without a scene.
void RecordShared(SceneFrame& record, const CinematicFrame* scene);

template <class Frame> class SceneDriver : public PlayerDriver {
public:
    // The record of the frame; the last one when the frame was not reached.
    const Frame& Rec(int frame, int wanted = 0) const { return RecordAt(records, frame, wanted); }
    // The first recorded frame at or after `from` whose scene state is `state`; -1 when none.
    int FirstIn(const std::string& state, int from = 0, int wanted = 0) const {
        return FirstFrameWhere(records, from, wanted,
                               [&](const Frame& record) { return record.scene == state; });
    }
    // The run the game is in now.
    int getRun() const { return run; }

    std::vector<Frame> records;

protected:
    // The frame's record with its run and its shared part: a frame lower than the last one starts
    // the next run.
    Frame Begin(int frame, const CinematicFrame* scene) {
        if (frame < lastFrame)
            ++run;
        lastFrame = frame;
        Frame record;
        record.run = run;
        record.frame = frame;
        RecordShared(record, scene);
        return record;
    }

    int run = 0;

private:
    int lastFrame = -1;
};
