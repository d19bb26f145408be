// The colour puzzle end to end on the puzzle fixture's "Level3": four switches, four hint
// panels, the door they open and a checkpoint before them.
#include "app/Application.h"
#include "foundation/Utils.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/ColorSwitchComponent.h"
#include "game/level/ColorSwitchHintComponent.h"
#include "game/level/ColorSwitchManagerComponent.h"
#include "game/level/DoorComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/PlayerDiesEvent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/Texture.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"

#include "../InGameSupport.h"
#include "../player/PlayerDriver.h"
#include "PuzzleFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace puzzle;

namespace {

constexpr const char* kState = "Level3";
// The ids below are keys into the puzzle fixture's level. The helpers use what ById returns
// without a null check, so a renumbered fixture has to be matched here.
constexpr std::int32_t kDoor = 15;
constexpr std::int32_t kManager = 16;
// In solving order. The index counts from 0 while the manager's nextSwitch counts from 1, so
// kSwitches[0] is the switch expected while nextSwitch is 1.
constexpr std::array<std::int32_t, 4> kSwitches{17, 18, 19, 20};
// Hint i shows the panel texture numbered i + 1 once touched, and the key "21" in the checkpoint
// records further down is kHints[0].
constexpr std::array<std::int32_t, 4> kHints{21, 22, 23, 24};
constexpr std::uint64_t kKeyD = 'D';
constexpr std::uint64_t kControl = 17;
// How far a pressed switch sinks. The restart test compares against it exactly, not within a
// tolerance.
constexpr float kOffset = 6.0f;

// Counts deaths over a whole run. It belongs to the test, not to the level, so the count carries
// on across a restart and must be read as a running total.
struct Deaths : kesh::ListenerHandler {
    Deaths() { Subscribe<Deaths, const PlayerDiesEvent>(this, &Deaths::OnDies); }
    void OnDies(const PlayerDiesEvent&) { ++count; }
    int count = 0;
};

// Looked up anew on each call, so a script that runs on after a restart holds no pointer from the
// level before it.
std::shared_ptr<ColorSwitchManagerComponent> Manager() {
    return ById(kManager)->GetComponent<ColorSwitchManagerComponent>();
}

std::shared_ptr<ColorSwitchComponent> Switch(std::size_t index) {
    return ById(kSwitches.at(index))->GetComponent<ColorSwitchComponent>();
}

std::shared_ptr<ColorSwitchHintComponent> Hint(std::size_t index) {
    return ById(kHints.at(index))->GetComponent<ColorSwitchHintComponent>();
}

std::string TextureOf(std::int32_t id) {
    return ById(id)->GetComponent<RenderableComponent>()->texture_name.get();
}

bool Colliding(std::int32_t id) {
    return ById(id)->GetComponent<CollisionComponent>()->active;
}

std::string DoorState() {
    return StateOf<DoorComponent>(ById(kDoor));
}

// Puts the hero on a switch (or anything else) so that the collision pass finds the touch.
void StepOn(std::int32_t id) {
    // Only x comes from the object. The height is fixed at 60 above the floor's top, whatever the
    // object's own y is.
    PlayerDriver::Place({PositionOf(ById(id)).x, kFloorTop + 60.0f});
}

} // namespace

// The manager colours the switches; walked over in order each sinks by its offset in the frame it
// is touched and stops colliding; the fourth opens the door with one sound. The picture shows
// the four colours. A switch reported past the fourth logs the warning.
TEST(ColorSwitchPuzzleTest, SwitchesSteppedOnInOrderOpenTheDoorOnce) {
    PlayerDriver driver;
    driver.settings = kSettings;
    Deaths deaths;
    std::array<std::string, 4> colours;
    std::array<float, 4> rest{};
    // The frame in which each switch was first seen pressed; -1 means not yet, which also makes
    // the ASSERT_GT below fail for a switch that was not reached.
    std::array<int, 4> sunk{-1, -1, -1, -1};
    std::array<bool, 4> offWhenSunk{};
    std::array<float, 4> drop{};
    std::vector<std::string> doorStates;
    int doorSounds = 0;
    bool doorSounding = false;
    std::uint32_t next = 0;
    bool completed = false;
    std::array<ingame::Rgba, 4> pixels{};
    // Both callbacks write into the locals above by reference, and the checks wait until Run has
    // returned, when the level's objects need no longer be there.
    driver.script = [&](int frame) {
        if (frame == 1) {
            // Taken before the hero moves, since the drop of each switch is later measured from
            // this height.
            for (std::size_t i = 0; i < 4; ++i) {
                colours[i] = TextureOf(kSwitches[i]);
                rest[i] = PositionOf(ById(kSwitches[i])).y;
            }
            PlayerDriver::Place({-850.0f, kFloorTop + 60.0f});
        }
        // The walk starts after the picture of frame 30, so the pixels show all four switches
        // unpressed. It is also why every sunk frame must be above 40.
        if (frame == 40)
            PlayerDriver::Press(kKeyD);
        // Read two frames after the fourth switch sank and before the extra report below, so the
        // values belong to the solved puzzle alone. With sunk[3] at 200 this runs in frame 202 and
        // the report in frame 230.
        if (sunk[3] >= 0 && frame == sunk[3] + 2) {
            PlayerDriver::Release(kKeyD);
            next = Manager()->nextSwitch;
            completed = Manager()->completed;
        }
        // Calls the manager directly, because a sunk switch no longer collides and could not be
        // touched again. With nextSwitch at 5 this logs the warning and costs the run's one death.
        if (sunk[3] >= 0 && frame == sunk[3] + 30) {
            Manager()->SwitchActivated(ById(kSwitches[0]));
            PlayerDriver::Quit();
        }
        // Ends the run even if the walk stalls before the fourth switch.
        if (frame > 300)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        for (std::size_t i = 0; i < 4; ++i) {
            const auto pressable = Switch(i);
            // The sunk[i] < 0 test keeps the first frame from being overwritten. Collision and
            // height are read in that same frame, which is what shows that sinking and switching
            // off are not spread over later frames.
            if (sunk[i] < 0 && pressable->pressed) {
                sunk[i] = frame;
                offWhenSunk[i] = !Colliding(kSwitches[i]);
                drop[i] = rest[i] - PositionOf(ById(kSwitches[i])).y;
            }
        }
        const bool sounding = Playing(ById(kDoor), "door_open");
        // Counts starts, not frames: a sound heard in ten frames running adds 1 in the first of
        // them and 0 in the other nine. A second start after a silent frame would add another.
        doorSounds += sounding && !doorSounding ? 1 : 0;
        doorSounding = sounding;
        doorStates.push_back(DoorState());
        if (frame == 30) {
            // PixelAt is given a place relative to the camera's centre, hence the subtraction. The
            // sample lies 2 units below the switch's own position.
            const Vector2 centre = ingame::LayerCamera("ObjectsLayer")->getPosition();
            for (std::size_t i = 0; i < 4; ++i)
                pixels[i] =
                    PlayerDriver::PixelAt(PositionOf(ById(kSwitches[i])) + Vector2(0.0f, -2.0f) - centre);
        }
    };
    driver.Run(kState);
    EXPECT_EQ(colours,
              (std::array<std::string, 4>{"Button_Orange", "Button_Red", "Button_Blue", "Button_Green"}));
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_GT(sunk[i], 40) << i;
        EXPECT_TRUE(offWhenSunk[i]) << i;
        EXPECT_FLOAT_EQ(drop[i], kOffset) << i;
        if (i > 0) {
            EXPECT_GT(sunk[i], sunk[i - 1]) << "walked over in order";
        }
    }
    // Four right steps take the 1-based number from 1 to 5, one past the last switch.
    EXPECT_EQ(next, 5u);
    EXPECT_TRUE(completed);
    EXPECT_EQ(doorSounds, 1);
    // Guards the two .at calls below. The entry at sunk[3] itself is left unchecked; the ones on
    // either side must show the change to "Opening".
    ASSERT_GT(doorStates.size(), static_cast<std::size_t>(sunk[3] + 1));
    EXPECT_NE(doorStates.at(static_cast<std::size_t>(sunk[3] - 1)), "Opening");
    EXPECT_EQ(doorStates.at(static_cast<std::size_t>(sunk[3] + 1)), "Opening");
    EXPECT_EQ(deaths.count, 1) << "only the report past the fourth";
    // Matched literally. The logged class name has its words in another order than
    // ColorSwitchManagerComponent, so renaming the type does not change this text.
    EXPECT_NE(
        driver.log.find("WARNING ColorSwitchComponentManager::SwitchActivated: Current Switch number is too "
                        "high (5)."),
        std::string::npos);
    // Under the level's darkness: told apart by their hues. Orange and red lead with red, orange
    // with far more green than blue; blue and green lead with their own.
    const auto leads = [](int high, int low, float by) { return high > by * low; };
    const ingame::Rgba& orange = pixels[0];
    const ingame::Rgba& red = pixels[1];
    const ingame::Rgba& blue = pixels[2];
    const ingame::Rgba& green = pixels[3];
    // The comparison is strict, so a black pixel fails. For example red 140, green 90, blue 40
    // passes: 140 > 1.4 * 90 = 126 and 90 > 2 * 40 = 80.
    EXPECT_TRUE(leads(orange[0], orange[1], 1.4f) && leads(orange[1], orange[2], 2.0f))
        << ingame::Rgb(orange);
    EXPECT_TRUE(leads(red[0], red[1], 2.5f) && leads(red[0], red[2], 2.5f)) << ingame::Rgb(red);
    EXPECT_TRUE(leads(blue[2], blue[0], 1.8f) && leads(blue[2], blue[1], 1.8f)) << ingame::Rgb(blue);
    EXPECT_TRUE(leads(green[1], green[0], 1.4f) && leads(green[1], green[2], 1.4f)) << ingame::Rgb(green);
}

// Switch 2 first kills the hero once with the death burst, sparks at switch 2 and the manager's
// sound, and the puzzle still expects switch 1. After the restart, with Control+P, a wrong switch
// still sparks and sounds but the hero lives.
TEST(ColorSwitchPuzzleTest, AWrongSwitchKillsTheHeroUnlessInvulnerable) {
    PlayerDriver driver;
    driver.settings = kSettings;
    driver.mostFrames = 400;
    Deaths deaths;
    bool burst = false;
    Arrivals sparks("button_fail_particles");
    bool sound = false;
    std::uint32_t next = 0;
    bool secondPressed = false;
    int deathsBeforeRestart = 0;
    bool livesInDebug = false;
    int sparksInDebug = 0;
    bool soundInDebug = false;
    driver.script = [&](int frame) {
        // Frame numbers start again after the restart, so the two lives need separate branches;
        // the return below keeps the first life from running the second one's steps.
        if (driver.restarts == 0) {
            if (frame == 5)
                StepOn(kSwitches[1]);
            if (frame > 5) {
                // The burst and the sound may be gone again after a few frames, so each frame is
                // polled and a single sighting is kept.
                burst = burst || Factory::FindObject("player_die_explosion") != nullptr;
                sound = sound || Playing(ById(kManager), "bad_choice");
                sparks.Count();
            }
            // Read while the first level still stands; after the restart the manager and the
            // switches are in their starting state again.
            if (frame == 12) {
                next = Manager()->nextSwitch;
                secondPressed = Switch(1)->pressed;
                deathsBeforeRestart = deaths.count;
            }
            return;
        }
        if (frame == 2)
            PlayerDriver::Place({-1200.0f, kFloorTop + 60.0f});
        // Control goes down before P and comes up after it, so P is not seen without Control.
        if (frame == 10) {
            PlayerDriver::Press(kControl);
            PlayerDriver::Press('P');
        }
        if (frame == 12) {
            PlayerDriver::Release('P');
            PlayerDriver::Release(kControl);
        }
        // Switch 3 is wrong as well, because the restarted puzzle expects switch 1.
        if (frame == 20)
            StepOn(kSwitches[2]);
        if (frame > 20)
            soundInDebug = soundInDebug || Playing(ById(kManager), "bad_choice");
        if (frame == 30) {
            livesInDebug = PlayerDriver::Control()->alive && deaths.count == deathsBeforeRestart;
            // A running total over both lives: one spark from switch 2 before the restart and one
            // from switch 3 now make the 2 checked below.
            sparksInDebug = sparks.Count();
            PlayerDriver::Quit();
        }
    };
    driver.Run(kState);
    EXPECT_EQ(deathsBeforeRestart, 1);
    EXPECT_TRUE(burst);
    EXPECT_TRUE(sound);
    ASSERT_GE(sparks.places.size(), 1u);
    EXPECT_NEAR(sparks.places.at(0).x, -550.0f, 0.5f);
    EXPECT_EQ(next, 1u);
    EXPECT_TRUE(secondPressed) << "a wrong switch stays down";
    ASSERT_EQ(driver.restarts, 1);
    EXPECT_TRUE(livesInDebug);
    EXPECT_EQ(sparksInDebug, 2);
    EXPECT_TRUE(soundInDebug);
}

// A solved puzzle and a touched hint stay so after a checkpoint and a death: the door opens again
// with its sound, the four switches are down without colliding, nobody dies; the untouched hint
// still blinks its neutral textures.
TEST(ColorSwitchPuzzleTest, ASolvedPuzzleAndTouchedHintsStaySoAfterARestart) {
    // A checkpoint file left by an earlier run could restore a solved puzzle, and the first life
    // must start unsolved.
    Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
    PlayerDriver driver;
    driver.settings = kSettings;
    driver.mostFrames = 400;
    Deaths deaths;
    std::array<float, 4> rest{};
    std::string doorState;
    bool doorSound = false;
    std::array<bool, 4> down{};
    bool completed = false;
    bool firstHint = false;
    std::string firstHintPanel;
    bool firstHintColliding = true;
    bool secondHint = true;
    // Starts at -1 so that a run that ends before frame 30 of the second life cannot pass for one
    // without deaths.
    int deathsAfterRestart = -1;
    driver.script = [&](int frame) {
        if (driver.restarts == 0) {
            // The unpressed heights can only be had now: after the restart the switches are
            // already down.
            if (frame == 1)
                for (std::size_t i = 0; i < 4; ++i)
                    rest[i] = PositionOf(ById(kSwitches[i])).y;
            if (frame == 2)
                PlayerDriver::Place({-1200.0f, kFloorTop + 60.0f});
            // One switch every three frames, in order: frames 5, 8, 11 and 14 for i = 0 to 3.
            for (std::size_t i = 0; i < 4; ++i)
                if (frame == 5 + 3 * static_cast<int>(i))
                    StepOn(kSwitches[i]);
            if (frame == 20)
                StepOn(kHints[0]);
            // Object 14 is the checkpoint. It is touched after the puzzle and the hint, so that
            // what it saves holds both.
            if (frame == 70)
                StepOn(14);
            if (frame == 90) {
                // A hand-made contact handed straight to the hero's control kills him without
                // needing spikes in reach.
                CollisionStartedEvent spikes;
                spikes.contactKind = 2;
                PlayerDriver::Control()->HandleContact(spikes);
            }
            return;
        }
        doorSound = doorSound || Playing(ById(kDoor), "door_open");
        if (frame == 30) {
            doorState = DoorState();
            // The height must equal rest - 6 exactly, so a restored switch has sunk once; sinking
            // a second time would leave it at rest - 12.
            for (std::size_t i = 0; i < 4; ++i)
                down[i] = Switch(i)->pressed && !Colliding(kSwitches[i]) &&
                          PositionOf(ById(kSwitches[i])).y == rest[i] - kOffset;
            completed = Manager()->completed;
            firstHint = Hint(0)->activated;
            // The hint holds its panel weakly, so lock can give null; the test on the next line
            // keeps GetName from being called on it.
            const auto panel = Hint(0)->alternateTexture.lock();
            firstHintPanel = panel ? panel->GetName() : "";
            firstHintColliding = Colliding(kHints[0]);
            secondHint = Hint(1)->activated;
            deathsAfterRestart = deaths.count;
            PlayerDriver::Quit();
        }
    };
    driver.Run(kState);
    ASSERT_EQ(driver.restarts, 1);
    // The door may have finished opening by frame 30, so the state after "Opening" counts too.
    EXPECT_TRUE(doorState == "Opening" || doorState == "Idle") << doorState;
    EXPECT_TRUE(doorSound);
    EXPECT_EQ(down, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_TRUE(completed);
    // A report past the fourth switch would kill, so a count of 1 also shows that restoring the
    // four switches makes no such report.
    EXPECT_EQ(deathsAfterRestart, 1) << "only the spikes' death";
    EXPECT_TRUE(firstHint);
    EXPECT_EQ(firstHintPanel, "1_Panel");
    EXPECT_FALSE(firstHintColliding);
    EXPECT_FALSE(secondHint);
}

// Hints start on a neutral texture at a random point of their blink and swap every 2 s; a touched
// one shows its colour panel at once, stops colliding and starts its blink anew. A hint without
// "blink_time" blinks every 2 s too.
TEST(ColorSwitchPuzzleTest, HintsBlinkAndShowTheirColourOnceTouched) {
    PlayerDriver driver;
    driver.settings = kSettings;
    std::vector<std::string> starts;
    std::vector<float> elapsed;
    std::vector<int> swaps;
    std::string last;
    int touchFrame = -1;
    std::string touchedTexture;
    bool touchedColliding = true;
    float touchedElapsed = -1.0f;
    std::string afterBlink;
    driver.script = [&](int frame) {
        if (frame == 1) {
            for (std::size_t i = 0; i < 4; ++i) {
                starts.push_back(TextureOf(kHints[i]));
                // A random point of the blink means an elapsed time from 0 to the full 2 s, and it
                // is read in frame 1, before it has run on far.
                elapsed.push_back(Hint(i)->blinkTimer.elapsed);
            }
            PlayerDriver::Place({-1200.0f, kFloorTop + 60.0f});
        }
        if (frame == 150)
            StepOn(kHints[1]);
        if (frame == 300)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        const std::string now = TextureOf(kHints[3]);
        // Hint 4 is left untouched, so its changes are pure blinking. In the first frame there is
        // no earlier texture to compare with, hence frame > 1.
        if (frame > 1 && now != last)
            swaps.push_back(frame);
        last = now;
        if (touchFrame < 0 && Hint(1)->activated) {
            touchFrame = frame;
            touchedTexture = TextureOf(kHints[1]);
            touchedColliding = Colliding(kHints[1]);
            touchedElapsed = Hint(1)->blinkTimer.elapsed;
        }
        // 2 s are 120 frames here, and one more allows for rounding. With the touch in frame 150
        // this reads frame 271, before the run ends at 300.
        if (touchFrame > 0 && frame == touchFrame + 121)
            afterBlink = TextureOf(kHints[1]);
    };
    driver.Run(kState);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(starts[i] == "Base_Panel_On" || starts[i] == "Base_Panel_Off") << starts[i];
        EXPECT_GE(elapsed[i], 0.0f);
        EXPECT_LE(elapsed[i], 2.0f);
    }
    // Whatever the random start, the first swap comes within about 120 frames and the second
    // within about 240, so 300 frames hold two.
    ASSERT_GE(swaps.size(), 2u);
    for (std::size_t i = 1; i < swaps.size(); ++i)
        EXPECT_NEAR(swaps[i] - swaps[i - 1], 120, 1) << i;
    EXPECT_EQ(touchFrame, 150) << "placed on it at the frame's start";
    EXPECT_EQ(touchedTexture, "2_Panel");
    EXPECT_FALSE(touchedColliding);
    EXPECT_FLOAT_EQ(touchedElapsed, 0.0f);
    EXPECT_EQ(afterBlink, "Base_Panel_On");

    ColorSwitchHintComponent bare;
    // Set to 5 first, so that the 2 found afterwards must have been written by Load and cannot be
    // a value left from construction.
    bare.blinkTimer.duration = 5.0f;
    bare.Load(Json::Value(Json::objectValue));
    EXPECT_FLOAT_EQ(bare.blinkTimer.duration, 2.0f);
}

// A damaged checkpoint file is the user's: records of the wrong kind read as missing and nothing
// throws; a sound record restores the puzzle and the hint.
TEST(ColorSwitchPuzzleTest, DamagedCheckpointRecordsReadAsMissing) {
    // The sound record has to come last: a puzzle it has solved would hide what the damaged ones
    // do. The key's spelling "color_swich" is the one the game reads, as the last record shows.
    const char* payloads[] = {
        R"({"color_swich_puzzle_completed": "yes", "color_switch_hint": [21]})",
        R"({"color_swich_puzzle_completed": 1, "color_switch_hint": {"21": "true"}})",
        R"({"color_swich_puzzle_completed": [true], "color_switch_hint": "21"})",
        R"({"color_swich_puzzle_completed": true, "color_switch_hint": {"21": true}})",
    };
    PlayerDriver driver;
    driver.settings = kSettings;
    std::vector<std::pair<bool, bool>> restored;
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place({-1200.0f, kFloorTop + 60.0f});
        if (frame < 10 || frame % 2 != 0)
            return;
        // Even frames from 10 on each read the result of the last record and send the next: frame
        // 10 sends record 0, frame 12 reads it and sends record 1, and frame 18 reads record 3 and
        // quits.
        const auto index = static_cast<std::size_t>((frame - 10) / 2);
        if (index > 0)
            restored.emplace_back(Manager()->completed && Switch(3)->pressed, Hint(0)->activated);
        // Must come before payloads[index], which would lie past the end of the array at index 4.
        if (index == std::size(payloads)) {
            PlayerDriver::Quit();
            return;
        }
        Json::Value payload;
        Json::Reader().parse(payloads[index], payload);
        // The event gets a pointer to the local payload, which is gone when this call of the
        // script ends.
        CheckpointLoadEvent load(&payload);
        kesh::EventDispatcher::getInstance().SendEvent(load);
    };
    driver.Run(kState);
    EXPECT_EQ(restored, (std::vector<std::pair<bool, bool>>{
                            {false, false}, {false, false}, {false, false}, {true, true}}));
}
