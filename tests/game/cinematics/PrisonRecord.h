#pragma once
// The real game on the prison fixture (tests/game/fixtures/cinematic3: the cinematic floor, the
// rock on the left, the prison, a column of seven pipes beside a six-node descent, the machine
// prop and four doors on the right) and a record, every drawn frame, of what the third level's
// scene drives. Its clock moves 1/64 s a frame.
#include "foundation/Vector2.h"
#include "game/cinematics/Level3Cinematic.h"

#include "SceneRecord.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Entity;

struct PipeLook {
    // "Fluid_Down", "Fluid_Flow" or "Fluid_Up", and whether that animation has ended.
    std::string animation;
    bool ended = false;
    bool active = true;
    bool flowSound = false;
};

struct DoorLook {
    std::string state;
    bool closed = true;
    bool closing = false;
    float openness = 0.0f;
    bool openSound = false;
    bool slamSound = false;
};

struct PrisonFrame : SceneFrame {
    // The level the bars are sliding to.
    float prisonBar = -1.0f;
    float machineBar = -1.0f;
    // A new burst of arcs over the prison in this frame.
    bool shock = false;
    std::array<PipeLook, Level3Cinematic::kPipes> pipes;
    std::array<DoorLook, Level3Cinematic::kDoors> doors;
    bool secondPlaying = false;
    bool thirdPlaying = false;
    bool thirdLooping = false;
};

class PrisonDriver : public SceneDriver<PrisonFrame> {
public:
    static constexpr float kStandY = -326.4f;
    // The frame the rock goes, in the first run.
    static constexpr int kTriggerFrame = 62;

    // In the first run `prepare` runs at frame 2, after the hero is placed, and the rock goes at
    // the trigger frame; `step` runs every frame of every run.
    explicit PrisonDriver(int quitAt, std::function<void()> prepare = nullptr);

    static std::shared_ptr<Level3Cinematic> Scene();
    int FirstWhere(const std::function<bool(const PrisonFrame&)>& test, int from = 0) const;
    // The WARNING lines of the scene in the log.
    int Warnings() const;

    std::function<void(int frame, int run)> step;

private:
    void Record(int frame);
    std::vector<std::weak_ptr<Entity>> arcs;
};
