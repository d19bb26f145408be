// Fluid pipes on short sheets (0.1 s a frame), the animation stepped after the prop pass as the
// render pass steps it.
#include "game/ambient/FluidPipeComponent.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/ambient/PropTestSupport.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "platform/Random.h"

#include <vector>

using namespace proptest;

namespace {

// Runs one pipe at a time, held in a member so that stepping and watching reach its animation
// without being handed it.
class PipeTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        Factory::RegisterCreator<AnimationComponent>("AnimationComponent");
        Factory::RegisterCreator<FluidPipeComponent>("FluidPipeComponent");
        // A fixed seed makes any random draws repeat from run to run.
        platform::SeedRandom(3);
        // Both sets use the same short sheets: filling and emptying last 0.3 s and the flow sheet
        // 0.2 s, so phases can be counted in frames.
        for (const char* set : {"1", "2"}) {
            AddSheet(std::string("Fluid_Down") + set, 3);
            AddSheet(std::string("Fluid_Up") + set, 3);
            AddSheet(std::string("Fluid_Flow") + set, 2);
        }
        Load(
            {{"pipe",
              R"("AnimationComponent": {"speed": 1, "loop": false, "animations": []}, "FluidPipeComponent": {})"},
             {"bare", R"("FluidPipeComponent": {})"},
             {"rock", ""}});
    }
    // The sheets lie in the shared resource manager and would outlive the test. They are freed
    // after the base teardown has run.
    void TearDown() override {
        PropTest::TearDown();
        ResourceManager::getInstance().Free<Animation>();
    }
    static void AddSheet(const std::string& name, unsigned frames) {
        Json::Value record(Json::objectValue);
        record["name"] = name;
        record["rows"] = 1;
        record["cols"] = frames;
        record["frames"] = frames;
        // A single time is given whatever the number of frames.
        record["time_array"].append(0.1);
        auto animation = std::make_shared<Animation>();
        animation->Load(record);
        ResourceManager::getInstance().Add<Animation>(animation);
    }
    // A pipe with the given times (wait and filled, min = max) and triggerer, initialised.
    std::shared_ptr<FluidPipeComponent>
    MakePipe(float wait, float filled, const std::shared_ptr<Entity>& triggerer = nullptr, int type = 1) {
        // Made without initialising, because the times, type and triggerer below must be in place
        // when the component starts; it chooses its sheets and decides whether to wait for a
        // triggerer there.
        pipe = Factory::CreateArchetype("pipe", false);
        const auto component = pipe->GetComponent<FluidPipeComponent>();
        // With equal bounds a time drawn between them is fixed, so the phases come at known
        // frames.
        component->min_wait_time.value = component->max_wait_time.value = wait;
        component->min_filled_time.value = component->max_filled_time.value = filled;
        component->pipe_type.value = type;
        if (triggerer)
            component->upwards_triggerer.value.setEntity(triggerer);
        pipe->RegisterAndInitialize();
        return component;
    }
    std::shared_ptr<AnimationComponent> Anim() const { return pipe->GetComponent<AnimationComponent>(); }
    // The pipe acts first and the animation moves after it, so the pipe sees the end of a sheet
    // one pass later. Swapping the two would shift the frame counts in these tests.
    void Step() {
        Frame(0.1f);
        Anim()->Update(LogicUpdateEvent(0.1f, frame));
    }
    // The animations shown over the frames, each change once, with "<" for one played backwards.
    std::vector<std::string> Watch(int frames) {
        // The list starts empty on each call, so its first entry may be a phase that was already
        // running when the last watch ended.
        std::vector<std::string> phases;
        for (int i = 0; i < frames; ++i) {
            Step();
            const std::string shown = Anim()->currentAnimation + (Anim()->forward ? "" : "<");
            if (phases.empty() || phases.back() != shown)
                phases.push_back(shown);
        }
        return phases;
    }

    std::shared_ptr<Entity> pipe;
};

using Phases = std::vector<std::string>;

TEST_F(PipeTest, ItFillsFlowsEmptiesBackwardsAndFillsAgain) {
    const auto component = MakePipe(0.5f, 0.5f);
    // The cinematic's call: the pipe's own cycle goes on from the phase it chose.
    component->StartFluidDown();
    // Thirty frames are 3 s: three rounds of filling, flow and emptying, and the start of a
    // fourth. The emptying is the Fluid_Up sheet run backwards.
    EXPECT_EQ(Watch(30), (Phases{"Fluid_Down", "Fluid_Flow", "Fluid_Up<", "Fluid_Down", "Fluid_Flow",
                                 "Fluid_Up<", "Fluid_Down", "Fluid_Flow", "Fluid_Up<", "Fluid_Down"}));
}

TEST_F(PipeTest, EachChangeWaitsForTheRunningTransition) {
    // Filled for less than the filling takes: it empties as soon as it flows.
    const auto component = MakePipe(0.05f, 0.05f);
    // Both times are half a frame, so they have run out at the first step, and what holds the pipe
    // in a phase is the sheet alone.
    component->StartFluidDown();
    Step();
    Step();
    EXPECT_EQ(Anim()->currentAnimation, "Fluid_Down") << "the filling is not cut short";
    // The filling ends at the third frame; one frame of flow, then the emptying runs its three
    // frames although the empty time was up long before.
    EXPECT_EQ(Watch(5), (Phases{"Fluid_Flow", "Fluid_Up<", "Fluid_Down"}));
    // The emptying ended in the watch before, so this second frame of filling must show no new
    // change.
    EXPECT_EQ(Watch(1), (Phases{"Fluid_Down"}));
}

// The values tried show the type being held to the two sets there are: 1 and below give the first,
// 2 and above the second.
TEST_F(PipeTest, ThePipeTypePicksTheSet) {
    const struct {
        int type;
        const char* flow;
    } cases[] = {
        {-1, "Fluid_Flow1"}, {0, "Fluid_Flow1"}, {1, "Fluid_Flow1"}, {2, "Fluid_Flow2"}, {3, "Fluid_Flow2"}};
    for (const auto& c : cases) {
        MakePipe(1.0f, 1.0f, nullptr, c.type);
        // The animations keep plain names such as "Fluid_Flow" for both sets and differ in the
        // resource behind them, so the cycle needs no knowledge of the type.
        EXPECT_EQ(Anim()->getAnimations().at("Fluid_Flow").resourceName, c.flow) << "pipe_type " << c.type;
        // Index 10 of "Fluid_Flow1" is the set's digit, so the filling sheet must come from the
        // same set as the flow.
        EXPECT_EQ(Anim()->getAnimations().at("Fluid_Down").resourceName.back(), c.flow[10]);
        DestroyAll();
    }
}

TEST_F(PipeTest, ALiveTriggererHoldsThePipeUntilItGoesThenItFillsForGood) {
    const std::shared_ptr<Entity> rock = Factory::CreateArchetype("rock", true);
    const auto component = MakePipe(0.1f, 0.1f, rock);
    // Ten frames are 1 s, far past the wait of 0.1 s, so it is the living rock that holds the pipe
    // still.
    EXPECT_EQ(Watch(10), (Phases{"Fluid_Up"}));
    EXPECT_FALSE(Anim()->play);
    // The local pointer keeps the object in memory to the end of the test, so the pipe has to
    // notice the destruction itself and not the memory being freed.
    rock->Destroy();
    Factory::ReleaseDestroyed();
    const Phases after = Watch(20);
    // After this last filling the component switches itself off, which ends the cycle and leaves
    // the flow running.
    EXPECT_FALSE(component->isActive());
    EXPECT_TRUE(component->IsFlowing());
    EXPECT_EQ(after.back(), "Fluid_Flow");
}

TEST_F(PipeTest, ATriggererNamingNothingLeavesThePipeCycling) {
    const auto component = MakePipe(0.2f, 0.2f, nullptr);
    EXPECT_FALSE(component->waits_for_trigger);
    // A round has three phases, so a fourth shows the pipe starting over, here without any call to
    // start it.
    EXPECT_GE(Watch(40).size(), 4u);
}

TEST_F(PipeTest, WithoutAnAnimationThePipeDoesNothingWithOneWarning) {
    const std::shared_ptr<Entity> bare = Factory::CreateArchetype("bare", true);
    const auto component = bare->GetComponent<FluidPipeComponent>();
    // Both calls come from outside the pipe's own cycle and must also cope with there being no
    // animation.
    component->StartFluidDown();
    component->StartFluidUp();
    // The pass is run alone: Step would reach for the animation of the member pipe, which this
    // test never makes.
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_FALSE(component->IsFlowing());
    EXPECT_NE(LogText().find("WARNING FluidPipeComponent::Initialize: bare has no AnimationComponent"),
              std::string::npos);
}

} // namespace
