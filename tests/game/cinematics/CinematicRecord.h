#pragma once
// The real game on the cinematic fixture (tests/game/fixtures/cinematic: a flat floor, the rock
// and the quake's volume left of the middle, the look-out point on the right, a foreground crate)
// and a record, every drawn frame, of what the scenes drive.
#include "foundation/Vector2.h"
#include "game/cinematics/Level1Cinematic.h"
#include "game/cinematics/SegementShowComponent.h"

#include "../player/PlayerDriver.h"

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

struct CinematicFrameRecord {
    // Which run of the level state: 0, then 1 after the first restart...
    int run = 0;
    int frame = 0;
    std::string scene;
    std::string show;
    std::string player;
    bool facingRight = false;
    Vector2 playerPosition;
    Vector2 camera;
    float zoom = 1.0f;
    bool following = true;
    Vector2 middleTopLeft;
    float bars = 1.0f;
    bool manaShown = true;
    bool cursorLocked = false;
    bool seedsActive = true;
    bool insectsSpawning = true;
    // The background music's voice: effective volume, playing, looped.
    std::string track;
    float music = -1.0f;
    bool musicPlaying = false;
    float earthquake = 0.0f;
    bool towerAlive = false;
    int dust = 0;
    std::vector<ShipRecord> ships;
    bool foregroundVisible = true;
    int signFrame = -1;
    bool showing = false;
};

class CinematicDriver : public PlayerDriver {
public:
    // The hero's translation standing on the fixture's floor.
    static constexpr float kStandY = -326.4f;
    // Where the hero meets the rock when he walks right from the start.
    static constexpr float kBeforeRock = -1040.0f;
    static constexpr float kLookout = 1400.0f;

    CinematicDriver();

    static std::shared_ptr<Level1Cinematic> Scene();
    static std::shared_ptr<SegementShowComponent> Show();
    // The record of the frame; the last one when the frame was not reached.
    const CinematicFrameRecord& Rec(int frame, int run = 0) const;
    // The first recorded frame at or after `from` whose scene state is `state`; -1 when none.
    int FirstIn(const std::string& state, int from = 0, int run = 0) const;
    // The run the game is in now.
    int getRun() const { return run; }

    std::vector<CinematicFrameRecord> records;
    // Called after each record, with the frame drawn (pixels can be read).
    std::function<void(int frame)> afterRecord;

private:
    void Record(int frame);
    int run = 0;
    int lastFrame = -1;
};

// The hero, placed at the start at frame 2, walks right from frame 62 into the rock and stops once
// the scene has begun; `prepare` runs at frame 2 (after the placing), `quitAt` ends the run.
void WalkIntoTheRock(CinematicDriver& driver, int quitAt, std::function<void()> prepare = nullptr);
