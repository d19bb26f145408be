// The final machine end to end on the puzzle fixture's "Level6": the glow before the hit, the
// explosive arrow's hit, the bar, the rocks and the end of the level.
#include "app/Application.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/level/FinalMachineComponent.h"
#include "game/level/NextLevelLoader.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "graphics/GlowRenderableComponent.h"

#include "../InGameSupport.h"
#include "../player/PlayerDriver.h"
#include "PuzzleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace puzzle;

namespace {

constexpr std::int32_t kFirstRock = 13;
constexpr std::int32_t kMachine = 16;
const Vector2 kBurstNode(760.0f, 100.0f);

std::shared_ptr<Entity> Machine() {
    return ById(kMachine);
}

template <class T> std::shared_ptr<T> Part(const char* child) {
    return Child(Machine(), child)->GetComponent<T>();
}

std::uint8_t RockAlpha(std::int32_t id) {
    return ById(id)->GetComponent<GlowRenderableComponent>()->getGlowAlpha();
}

// What a frame of the machine shows.
struct MachineFrame {
    std::string state;
    float energy = 0.0f;
    float glowBar = 0.0f;
    unsigned glowBarAlpha = 0;
    unsigned pulseAlpha = 0;
    unsigned rock = 0;
    std::string loader;
};

MachineFrame Look() {
    MachineFrame look;
    look.state = StateOf<FinalMachineComponent>(Machine());
    look.energy = Part<LifeBarRenderableComponent>("final_machine_energy")->getPercentage();
    const auto glowBar = Part<LifeBarRenderableComponent>("final_machine_energy_glow");
    look.glowBar = glowBar->getPercentage();
    look.glowBarAlpha = glowBar->color.get().a;
    look.pulseAlpha = Part<GlowRenderableComponent>("final_machine_energy_glow_interp_obj")->getGlowAlpha();
    look.rock = RockAlpha(kFirstRock);
    look.loader = StateOf<NextLevelLoader>(Factory::FindObject("NextLevelLoader"));
    return look;
}

// A slot of the fixture's own with Level1 to Level6 open but the seventh entry.
void WriteSlot() {
    SlotSelectionComponent::CurrentSlotFileName = "Slot_3.ldata";
    Json::Value slot(Json::objectValue);
    for (int i = 0; i < 7; ++i)
        slot["unlocked_levels"].append(i < 6);
    Parser::SaveToFile(SlotSelectionComponent::GetCurrentSlotPath(), slot, true);
}

// Runs Level6, shooting explosive arrows into the machine at the given frames (after `others`
// touched it), and records every frame's look until the state changes or `last` passes.
struct MachineRun {
    std::vector<int> shots = {40};
    bool others = false;
    std::function<void()> atStart;
    std::map<int, MachineFrame> frames;
    int hitFrame = -1;
    std::string textureAtHit;
    bool glowAtHit = true;
    Arrivals bursts{"drone_die_particles"};
    std::string lastState;
    std::string otherTexture;
    std::string otherState;
    // The eye as drawn shortly before the hit and long after it.
    ingame::Rgba eyeBefore{};
    ingame::Rgba eyeAfter{};

    void Run() {
        PlayerDriver driver;
        driver.settings = kSettings;
        driver.mostFrames = 400;
        driver.script = [&](int frame) {
            if (driver.restarts > 0) {
                lastState = Application::getInstance().getCurrentStateName();
                PlayerDriver::Quit();
                return;
            }
            if (frame == 1 && atStart)
                atStart();
            if (others && frame == 4) {
                ShootAt(Machine(), "arrow");
                ShootAt(Machine(), "sticky_arrow", 80.0f);
                Touch(Machine(), PlayerDriver::Player());
            }
            if (others && frame == 18) {
                otherTexture = Machine()->GetComponent<GlowRenderableComponent>()->texture_name.get();
                otherState = StateOf<FinalMachineComponent>(Machine());
            }
            for (const int shot : shots)
                if (frame == shot || (shot < 0 && hitFrame > 0 && frame == hitFrame - shot))
                    ShootAt(Machine(), "explosive_arrow", -100.0f);
        };
        driver.drawn = [&](int frame) {
            if (driver.restarts > 0 || !Machine())
                return;
            const MachineFrame look = Look();
            frames[frame] = look;
            const auto camera = ingame::LayerCamera("ObjectsLayer");
            // A lit part of the eye, which the break turns dark.
            const Vector2 eye = PositionOf(Machine()) + Vector2(40.0f, 152.0f) - camera->getPosition();
            if (frame == 38)
                eyeBefore = PlayerDriver::PixelAt(eye);
            if (hitFrame > 0 && frame == hitFrame + 150)
                eyeAfter = PlayerDriver::PixelAt(eye);
            if (hitFrame < 0 && look.state == "WaitForfinsihingLevel") {
                hitFrame = frame;
                const auto front = Machine()->GetComponent<GlowRenderableComponent>();
                textureAtHit = front->texture_name.get();
                glowAtHit = front->render_glow;
            }
            bursts.Count();
        };
        driver.Run("Level6");
    }

    // The first frame whose loader is fading out; -1 when none.
    int EndFrame() const {
        for (const auto& [frame, look] : frames)
            if (look.loader == "FadeOut")
                return frame;
        return -1;
    }
};

} // namespace

// Before the hit the glow bar takes the pulse's alpha and the bar's fill; the explosive arrow
// breaks the eye, bursts at the path's node, drops the bar to 0.05 and slides it to 0.95 over
// 2 s; the rocks stay dark until 1 s, then light up to 255 over 1.5 s; at 3 s the level ends:
// the next level opens in the slot, the fade runs and the state changes.
TEST(FinalMachineTest, AnExplosiveArrowBreaksTheEyeRunsTheBarLightsTheRocksAndEndsTheLevel) {
    Utils::RemoveFile(Utils::GetSaveFolder() + "Slot_3.ldata");
    WriteSlot();
    MachineRun run;
    run.atStart = [] {
        Part<LifeBarRenderableComponent>("final_machine_energy")->SetPercentage(0.4f);
        // Down into the view the hero's camera shows.
        PositionOf(Machine()).y = kFloorTop + 150.0f;
        PlayerDriver::Place({300.0f, kFloorTop + 60.0f});
    };
    run.Run();
    const Json::Value slot = Parser::ParseFile(SlotSelectionComponent::GetCurrentSlotPath());
    SlotSelectionComponent::CurrentSlotFileName.clear();

    ASSERT_GT(run.hitFrame, 40);
    for (int frame = 3; frame < run.hitFrame; ++frame) {
        const MachineFrame& look = run.frames.at(frame);
        // The pulse and the bar move on when they are drawn, after the machine's update has
        // copied them.
        ASSERT_EQ(look.glowBarAlpha, run.frames.at(frame - 1).pulseAlpha) << frame;
        ASSERT_FLOAT_EQ(look.glowBar, run.frames.at(frame - 1).energy) << frame;
        ASSERT_EQ(look.rock, 0u) << "the machine holds the rocks dark";
    }
    EXPECT_EQ(run.textureAtHit, "machine_front_broken_eye");
    EXPECT_GT(std::max(run.eyeBefore[1], run.eyeBefore[2]), 120) << ingame::Rgb(run.eyeBefore);
    EXPECT_LT(std::max({run.eyeAfter[0], run.eyeAfter[1], run.eyeAfter[2]}), 80) << ingame::Rgb(run.eyeAfter);
    EXPECT_FALSE(run.glowAtHit);
    ASSERT_EQ(run.bursts.Count(), 1);
    EXPECT_NEAR(run.bursts.places.at(0).x, kBurstNode.x, 0.5f);
    EXPECT_NEAR(run.bursts.places.at(0).y, kBurstNode.y, 0.5f);

    const int hit = run.hitFrame;
    EXPECT_NEAR(run.frames.at(hit).energy, 0.05f, 0.02f);
    // Half-way through the bar's own ease-out slide.
    EXPECT_NEAR(run.frames.at(hit + 60).energy, 0.05f + 0.9f * std::sin(0.25f * 3.14159265f), 0.02f);
    EXPECT_NEAR(run.frames.at(hit + 121).energy, 0.95f, 0.01f);
    for (int frame = hit; frame < hit + 120; ++frame)
        ASSERT_LE(run.frames.at(frame).energy, run.frames.at(frame + 1).energy + 1e-6f) << frame;
    EXPECT_FLOAT_EQ(run.frames.at(hit + 30).glowBar, run.frames.at(hit + 29).energy)
        << "followed after the hit too";

    EXPECT_EQ(run.frames.at(hit + 58).rock, 0u);
    EXPECT_GT(run.frames.at(hit + 105).rock, 0u);
    EXPECT_LT(run.frames.at(hit + 105).rock, 255u);
    EXPECT_EQ(run.frames.at(hit + 155).rock, 255u);

    EXPECT_NEAR(run.EndFrame(), hit + 180, 2);
    EXPECT_TRUE(slot["unlocked_levels"][6].asBool()) << slot.toStyledString();
    EXPECT_EQ(run.lastState, "Level3");
}

// Arrows of other kinds and the hero change nothing; a second explosive arrow a second after the
// first breaks the eye and bursts again, and the end still comes 3 s after the first.
TEST(FinalMachineTest, OnlyExplosiveArrowsCountAndASecondOneKeepsTheCountdowns) {
    MachineRun run;
    run.others = true;
    run.shots = {40, -60};
    run.Run();
    EXPECT_EQ(run.otherTexture, "machine_front");
    EXPECT_EQ(run.otherState, "Idle");
    ASSERT_GT(run.hitFrame, 40);
    EXPECT_EQ(run.bursts.Count(), 2);
    EXPECT_NEAR(run.EndFrame(), run.hitFrame + 180, 2);
    EXPECT_EQ(run.lastState, "Level3");
}

// A finish countdown shorter than the glow countdown ends the level while the rocks are dark.
TEST(FinalMachineTest, AnEarlyFinishEndsTheLevelBeforeTheRocksGlow) {
    MachineRun run;
    run.atStart = [] { Machine()->GetComponent<FinalMachineComponent>()->finishCountdown.duration = 0.5f; };
    run.Run();
    ASSERT_GT(run.hitFrame, 40);
    const int end = run.EndFrame();
    EXPECT_NEAR(end, run.hitFrame + 30, 2);
    for (const auto& [frame, look] : run.frames)
        ASSERT_EQ(look.rock, 0u) << frame;
}
