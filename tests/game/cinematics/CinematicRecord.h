#pragma once
// The real game on the cinematic fixture (tests/game/fixtures/cinematic: a flat floor, the rock
// and the quake's volume left of the middle, the look-out point on the right, a foreground crate)
// and a record, every drawn frame, of what the scenes drive.
#include "foundation/Vector2.h"
#include "game/cinematics/Level1Cinematic.h"
#include "game/cinematics/SegementShowComponent.h"

#include "SceneRecord.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Entity;

struct ShipRecord {
    std::string name;
    Vector2 position;
    Vector2 scale;
    float speed = 0.0f;
    float waveSize = 0.0f;
    float engineVolume = 0.0f;
    bool tankVisible = true;
};

struct CinematicFrameRecord : SceneFrame {
    std::string show;
    bool facingRight = false;
    Vector2 playerPosition;
    float zoom = 1.0f;
    Vector2 middleTopLeft;
    bool manaShown = true;
    bool seedsActive = true;
    bool musicPlaying = false;
    float earthquake = 0.0f;
    bool towerAlive = false;
    int dust = 0;
    std::vector<ShipRecord> ships;
    bool foregroundVisible = true;
    int signFrame = -1;
    bool showing = false;
};

class CinematicDriver : public SceneDriver<CinematicFrameRecord> {
public:
    // The hero's translation standing on the fixture's floor.
    static constexpr float kStandY = -326.4f;
    // Where the hero meets the rock when he walks right from the start.
    static constexpr float kBeforeRock = -1040.0f;
    static constexpr float kLookout = 1400.0f;

    CinematicDriver();

    static std::shared_ptr<Level1Cinematic> Scene();
    static std::shared_ptr<SegementShowComponent> Show();

    // Called after each record, with the frame drawn (pixels can be read).
    std::function<void(int frame)> afterRecord;

private:
    void Record(int frame);
};

// The hero, placed at the start at frame 2, walks right from frame 62 into the rock and stops once
// the scene has begun; `prepare` runs at frame 2 (after the placing), `quitAt` ends the run.
void WalkIntoTheRock(CinematicDriver& driver, int quitAt, std::function<void()> prepare = nullptr);
