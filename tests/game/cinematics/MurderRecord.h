#pragma once
// The real game on the valley fixture (tests/game/fixtures/cinematic2: the cinematic floor, the
// ledge patroler far left, the shield-bearer in the valley on the right with the archer's node
// left of it) and a record, every drawn frame, of what the second level's scene drives.
#include "foundation/Vector2.h"
#include "game/cinematics/Level2Cinematic.h"

#include "SceneRecord.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct MurderFrame : SceneFrame {
    bool archer = false;
    std::string archerState;
    Vector2 archerPosition;
    std::string shieldState;
    float chargeSpeed = 0.0f;
    bool ringActive = true;
    bool seedsActive = true;
    bool firstPlaying = false;
    int arrows = 0;
};

class MurderDriver : public SceneDriver<MurderFrame> {
public:
    static constexpr float kStandY = -326.4f;
    static constexpr int kKillFrame = 62;

    // In the first run `prepare` runs at frame 2, after the hero is placed, and the patroler dies
    // at the kill frame; `step` runs every frame of every run.
    explicit MurderDriver(int quitAt, std::function<void()> prepare = nullptr);

    static std::shared_ptr<Level2Cinematic> Scene();
    int FirstArcher(const std::string& state, int from = 0) const;
    int FirstShield(const std::string& state, int from = 0) const;

    std::function<void(int frame, int run)> step;

private:
    void Record(int frame);
};
