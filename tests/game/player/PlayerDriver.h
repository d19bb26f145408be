#pragma once
// Runs the real game on the player fixture (tests/game/fixtures/player: a floor, a step, a ledge,
// a wall, a platform, the level's gate and exit) with a clock that moves exactly 1/60 s a frame
// (or 1/64 s: see framesPerSecond).
// A script pushes keys and pad moves by frame; every frame, after the state machines, physics and
// collision, the player's state, position, velocity and walk voice are recorded, and the log
// is collected.
#include "foundation/Vector2.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "platform/Audio.h"
#include "platform/Window.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Entity;
class PlayerControlComponent;
class PostRenderEvent;

struct PlayerFrame {
    int frame = 0;
    std::string gameState;
    std::string state;
    Vector2 position;
    Vector2 velocity;
    std::string animation;
    bool walkPlaying = false;
    // The player's sounds started on a new channel since the last record.
    std::vector<std::string> started;
    bool Started(const std::string& sound) const;
};

class PlayerDriver : public kesh::ListenerHandler {
public:
    // The hero placed as a test wants it: on the ground in "Idle", in control.
    static constexpr float kFloorY = -134.4f;

    PlayerDriver();
    ~PlayerDriver() override;

    // Runs the game from `firstState` on `settings` until the script quits (or a state passes
    // `mostFrames`).
    void Run(const std::string& firstState = "Level1");

    // The fixture's settings by default; another fixture's, or the bundled game's, bring their own
    // states.
    std::string settings = "tests\\game\\fixtures\\player\\Application.json";
    int mostFrames = 600;
    // States run at most, restarts among them.
    int mostStates = 10;
    // Seeds the random source before each new state's set-up (the game seeds it from the wall
    // clock once it is built), so that even a state's loading draws the same on every run.
    std::optional<std::uint32_t> seed;
    // The window's size once the application is built (unset: as it opens). The long runs on the
    // bundled levels play in kSmallWindow, half the view each way, which the software renderer
    // fills in a quarter of the time; PixelAt and PointAt work in any size.
    static constexpr platform::WindowSize kSmallWindow{640, 360};
    std::optional<platform::WindowSize> window;
    // The clock's frames per second: 64 makes every frame an exact binary fraction of a second.
    int framesPerSecond = 60;

    // Called at the start of every frame of a level state, after input was polled, with the frame's
    // number within the state.
    std::function<void(int frame)> script;
    // Called when the frame's sprites are drawn, before the buffers swap.
    std::function<void(int frame)> drawn;

    // Keys by virtual-key code, as the window would hand them over; seen at the next frame's poll.
    static void Press(std::uint64_t key);
    static void Release(std::uint64_t key);

    static std::shared_ptr<Entity> Player();
    static std::shared_ptr<PlayerControlComponent> Control();
    // Puts the hero at the point, at rest, in the state, in control.
    static void Place(const Vector2& position, const char* state = "Idle");
    static void Quit();
    // Makes the current frame last that much longer than a frame.
    static void Delay(double seconds);
    // The drawn pixel (RGBA) at a point of the 1280 x 720 view, origin at the centre, in any
    // window size; read from "drawn".
    static std::array<unsigned char, 4> PixelAt(const Vector2& view);
    // Puts the mouse pointer on a point of the view; the game sees it at the next poll.
    static void PointAt(const Vector2& view);

    // The record of the frame; the last record when the frame was not reached.
    const PlayerFrame& At(int frame) const;
    // The first frame at or after `from` whose state is `state`; -1 when none.
    int FirstFrameIn(const std::string& state, int from = 0) const;

    std::vector<PlayerFrame> frames;
    std::string log;
    // Times the frames were counted anew (a restart, or another state), as seen by the script.
    int restarts = 0;

private:
    void OnFrame(const LogicUpdateEvent& event);
    void OnRendered(const PostRenderEvent& event);
    int frame = 0;
    std::map<std::string, platform::ChannelHandle> channels;
};
