/*
 * Runs the game under a script and keeps a record of the hero for each drawn frame. Run installs
 * the fake clock, builds the Application and runs its states; inside them OnFrame advances the
 * clock and calls the script, and OnRendered then stores what came of the frame. The two share the
 * frame number, which OnFrame sets and OnRendered copies. Log text is moved out in both, and once
 * more at the end of Run. At and FirstFrameIn search the records afterwards, while Place, PixelAt
 * and PointAt need the live game.
 */
#include "PlayerDriver.h"

#include "app/Application.h"
#include "app/Input.h"
#include "app/WindowManager.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GL.h"
#include "graphics/Letterbox.h"
#include "graphics/RenderEvents.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>

PlayerDriver::PlayerDriver() {
    name = "PlayerDriver";
    Subscribe<PlayerDriver, const LogicUpdateEvent>(this, &PlayerDriver::OnFrame);
    Subscribe<PlayerDriver, const PostRenderEvent>(this, &PlayerDriver::OnRendered);
    platform::SetCounterForTesting(&FrameClock::Read, FrameClock::kTicksPerSecond);
}

// Takes FrameClock's reader out of the platform clock, which would otherwise keep it for the tests
// that run next.
PlayerDriver::~PlayerDriver() {
    platform::SetCounterForTesting(nullptr, 0);
}

void PlayerDriver::Run(const std::string& firstState) {
    // Declared before the Application so that it outlives it: the default settings path is
    // relative.
    WorkingFolder folder(QUELLON_SOURCE_DIR);
    ClearLog();
    // Only the fixture's states start without a loading screen, whose fade loop waits on the clock.
    const bool fixture = settings.rfind("tests\\game\\fixtures\\", 0) == 0;
    // At 0 the clock stands still between frames; at 1 each reading moves it on, so a loop that
    // waits for time to pass can end.
    FrameClock::ticksPerReading = fixture ? 0 : 1;
    // A frame keeps its number of ticks and the rate changes instead, so at 64 frames per second a
    // frame is exactly 1/64 s.
    FrameClock::ticksPerSecond = FrameClock::kTicksPerFrame * static_cast<std::uint64_t>(framesPerSecond);
    platform::SetCounterForTesting(&FrameClock::Read, FrameClock::ticksPerSecond);
    Application application(settings);
    if (window)
        platform::PlaceWindow(0, 0, window->width, window->height);
    // The settings start in "Level1": another first state ends that one before its first frame.
    if (firstState != application.getCurrentStateName())
        application.setState(firstState);
    for (int states = 0; application.getNextStateId() != Application::kQuit && states < mostStates; ++states) {
        // Every new state's set-up draws the same whatever ran before it: a level played on from
        // another plays as it does on its own. A restart draws on.
        if (seed && application.getNextStateId() != Application::kRestart)
            platform::SeedRandom(*seed);
        application.RunState();
    }
    log += LogText();
    ClearLog();
    FrameClock::ticksPerReading = 0;
    FrameClock::ticksPerSecond = FrameClock::kTicksPerSecond;
    platform::SetCounterForTesting(&FrameClock::Read, FrameClock::kTicksPerSecond);
}

void PlayerDriver::OnFrame(const LogicUpdateEvent& event) {
    FrameClock::NextFrame();
    log += LogText();
    ClearLog();
    // Frame numbers grow within a state, so a smaller one means a new count: 35 followed by 0 adds
    // one restart.
    if (event.frame < frame)
        ++restarts;
    frame = event.frame;
    Application& application = Application::getInstance();
    // The failure does not stop the test: the game quits, Run returns and the test's own checks
    // still follow. The limit holds for each state, since the numbers start anew.
    if (frame > mostFrames) {
        ADD_FAILURE() << "the script never quit";
        application.quit();
        return;
    }
    if (script)
        script(frame);
}

void PlayerDriver::OnRendered(const PostRenderEvent&) {
    // Also here: the frame step writes the buffer to the log file after some frames (the first
    // among them), and the states' lines come before the drawing.
    log += LogText();
    ClearLog();
    PlayerFrame record;
    record.frame = frame;
    record.gameState = Application::getInstance().getCurrentStateName();
    if (const auto control = Control()) {
        const auto current = control->getCurrentState();
        record.state = current ? current->getName() : "";
    }
    if (const auto player = Player()) {
        record.position = player->GetComponent<TransformComponent>()->transform.get().translation;
        record.velocity = player->GetComponent<PhysicsComponent>()->velocity;
        if (const auto body = player->GetComponent<AnimationComponent>())
            record.animation = body->currentAnimation;
        const auto sounds = player->GetComponent<SoundComponent>();
        const auto voice = sounds ? sounds->getVoice("walk") : nullptr;
        record.walkPlaying = voice && sounds->Owns(*voice) && voice->IsPlaying();
        for (const auto& [soundName, entry] : sounds->getSounds()) {
            const auto own = sounds->getVoice(soundName);
            if (!own || !sounds->Owns(*own) || !own->channel)
                continue;
            // A sound met for the first time gets an empty handle here, so its first channel
            // counts as a start. One that plays on for 20 frames keeps its channel and is listed
            // in the first of those records alone.
            platform::ChannelHandle& last = channels[soundName];
            if (!(last == own->channel))
                record.started.push_back(soundName);
            last = own->channel;
        }
    }
    // Stored before the callback, so "drawn" can already read this frame's record.
    frames.push_back(record);
    if (drawn)
        drawn(frame);
}

bool PlayerFrame::Started(const std::string& sound) const {
    return std::find(started.begin(), started.end(), sound) != started.end();
}

void PlayerDriver::Press(std::uint64_t key) {
    HandleInputMessage(platform::MessageKind::KeyDown, key);
}

void PlayerDriver::Release(std::uint64_t key) {
    HandleInputMessage(platform::MessageKind::KeyUp, key);
}

std::shared_ptr<Entity> PlayerDriver::Player() {
    return Factory::FindObject("red_davide");
}

std::shared_ptr<PlayerControlComponent> PlayerDriver::Control() {
    const auto player = Player();
    return player ? player->GetComponent<PlayerControlComponent>() : nullptr;
}

// The hero must exist. Control is given before the state changes, so the new state is entered with
// it.
void PlayerDriver::Place(const Vector2& position, const char* state) {
    const auto player = Player();
    player->GetComponent<TransformComponent>()->transform.get().translation = position;
    player->GetComponent<PhysicsComponent>()->velocity = Vector2();
    const auto control = Control();
    control->hasControl = true;
    control->ChangeState(state);
}

void PlayerDriver::Delay(double seconds) {
    FrameClock::AdvanceSeconds(seconds);
}

std::array<unsigned char, 4> PlayerDriver::PixelAt(const Vector2& view) {
    const platform::WindowSize client = platform::GetClientSize();
    const Letterbox box = ComputeLetterbox(client.width, client.height);
    const float perUnit = box.width / static_cast<float>(kVirtualWidth);
    std::array<unsigned char, 4> pixel{};
    // OpenGL counts rows from the bottom, as the view does, so y is added. In a 640 x 360 window a
    // unit is half a pixel: the view's (100, 100) is 370 right of and 230 above the box's corner.
    gl.ReadPixels(static_cast<int>(box.offsetX + (view.x + 640.0f) * perUnit),
                  static_cast<int>(box.offsetY + (view.y + 360.0f) * perUnit), 1, 1, GL_RGBA,
                  GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

void PlayerDriver::PointAt(const Vector2& view) {
    const platform::WindowSize client = platform::GetClientSize();
    const Letterbox box = ComputeLetterbox(client.width, client.height);
    const float perUnit = box.width / static_cast<float>(kVirtualWidth);
    // Window rows count from the top, so y is subtracted: the same point (100, 100) lies 130
    // pixels down.
    SDL_WarpMouseInWindow(WindowManager::GetHandle(),
                          static_cast<int>(std::lround(box.offsetX + (view.x + 640.0f) * perUnit)),
                          static_cast<int>(std::lround(box.offsetY + (360.0f - view.y) * perUnit)));
}

void PlayerDriver::Quit() {
    Application::getInstance().quit();
}

// After a restart numbers repeat, and the earliest record wins. At least one record must exist; a
// caller that has to know whether the frame was reached compares the result's own number.
const PlayerFrame& PlayerDriver::At(int wanted) const {
    for (const PlayerFrame& record : frames)
        if (record.frame == wanted)
            return record;
    return frames.back();
}

// The answer is a frame number, not an index into the records, and "from" is compared with numbers
// that start anew in each state.
int PlayerDriver::FirstFrameIn(const std::string& state, int from) const {
    for (const PlayerFrame& record : frames)
        if (record.frame >= from && record.state == state)
            return record.frame;
    return -1;
}
