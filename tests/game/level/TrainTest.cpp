// The train on the real Factory and state-machine system, frames stepped by hand: the system
// runs only while the game is not paused, the broadcast logic update always.
#include "game/level/TrainComponent.h"

#include "PathFixture.h"
#include "game/ui/PauseEvents.h"
#include "objects/CogPath.h"
#include "platform/Random.h"

namespace {

// These tests run a train along a path through its states: "Initialize" until it has a path, then
// "WaitForNextTrip" and "Move" in turn. Each frame imitates the game loop, updating the state
// machine system unless paused and then broadcasting the logic update. Positions and frame counts
// are checked against distance, speed and the 1/64 s step. A requested state only becomes current
// in the following frame, so several checks ask for the next state rather than the current one.
constexpr float kDt = 1.0f / 64.0f;

class TrainTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        platform::SeedRandom(5);
        AddArchetype("path_node", "{\"TransformComponent\": " + TransformText({}) +
                                      ", \"PathNodeComponent\": {}, \"ObjectHierarchyComponent\": {}}");
    }

    // A list that is still just "[" has size 1, so the first node gets no comma and each later one
    // does.
    static std::shared_ptr<Entity> MakePath(const std::vector<Vector2>& nodes) {
        std::string list = "[";
        for (const Vector2& node : nodes)
            list += (list.size() > 1 ? ", " : "") + PathNodeText(node);
        return MakePathEntity(list + "]");
    }

    // A train placed at (-999, -999), so its first trip's jump to node 0 shows.
    std::shared_ptr<TrainComponent> MakeTrain(const std::shared_ptr<Entity>& path, float speed,
                                              float shortest, float longest) {
        train = MakeEntity("Train", "{\"TransformComponent\": " + TransformText({-999, -999}) +
                                        ", \"TrainComponent\": {\"speed\": " + std::to_string(speed) +
                                        ", \"time_to_spawn_min\": " + std::to_string(shortest) +
                                        ", \"time_to_spawn_max\": " + std::to_string(longest) + "}}");
        const auto component = train->GetComponent<TrainComponent>();
        // A null path leaves the reference unset, which is the case the warning test needs.
        if (path)
            component->pathObject.value.setEntity(path);
        return component;
    }

    // The order matters to the resume check: in an unpaused frame the train is reached by the
    // system first and by the broadcast second, yet may move only once.
    void Frame() {
        LogicUpdateEvent event(kDt, 0);
        if (!paused)
            Engine::get<StateMachineSystem>()->Update(event);
        kesh::EventDispatcher::getInstance().SendEvent(event);
    }
    // Both halves are needed: the flag stops Frame() from running the system, and the event tells
    // the train that the pause began or ended.
    void SetPaused(bool value) {
        paused = value;
        if (value) {
            PauseStartedEvent event;
            kesh::EventDispatcher::getInstance().SendEvent(event);
        } else {
            PauseEndedEvent event;
            kesh::EventDispatcher::getInstance().SendEvent(event);
        }
    }
    // Frames until the train leaves the state; the count of frames spent in it.
    int FramesIn(const std::shared_ptr<TrainComponent>& component, const char* state) {
        int frames = 0;
        // The count includes the frame that leaves the state, and is 0 if the train is not in it.
        // The cap turns a train that never leaves into a failed check instead of a hang.
        while (component->IsCurrentState(state) && frames < 100000) {
            Frame();
            ++frames;
        }
        return frames;
    }
    Vector2 At() const { return train->GetComponent<TransformComponent>()->transform.value.translation; }

    std::shared_ptr<Entity> train;
    bool paused = false;
};

TEST_F(TrainTest, WithoutPathItWarnsEveryFrameAndStays) {
    const auto component = MakeTrain(nullptr, 100, 1, 1);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(component->IsCurrentState("Initialize"));
    EXPECT_EQ(At(), Vector2(-999, -999));
    const std::string line = "WARNING The path object of a TrainComponent is nullptr.";
    std::size_t count = 0;
    for (std::size_t at = LogText().find(line); at != std::string::npos; at = LogText().find(line, at + 1))
        ++count;
    EXPECT_EQ(count, 3u);
}

// Two trips are run so that the second shows the jump back from node 1 to node 0.
TEST_F(TrainTest, TripsRunLinearlyFromNodeZeroAndRestAtNodeOneBetweenExactWaits) {
    // A third node is not part of the line.
    const auto component = MakeTrain(MakePath({{0, 0}, {300, 400}, {-5000, 0}}), 250, 3, 3);
    // The first frame finds the path and builds the trip, but only requests the wait; the next
    // frame enters it.
    Frame();
    ASSERT_TRUE(component->IsNextState("WaitForNextTrip"));
    ASSERT_EQ(component->trip.frames.size(), 1u);
    EXPECT_FLOAT_EQ(component->trip.frames[0].time, 2.0f) << "500 units at 250 per second";
    Frame();
    // Stays where it was placed until its first trip; the wait is exactly 3 s, 192 frames.
    EXPECT_EQ(At(), Vector2(-999, -999));
    EXPECT_EQ(FramesIn(component, "WaitForNextTrip"), 192);
    for (int trip = 0; trip < 2; ++trip) {
        // The frame that ends a wait takes the trip's first step.
        ASSERT_TRUE(component->IsCurrentState("Move"));
        // The trip takes 128 frames, so one step is 300 / 128 = 2.34 units in x. The check below
        // expects two steps in y, 2 * 400 / 128 = 6.25.
        EXPECT_NEAR(At().x, 300.0f * kDt / 2.0f, 1e-3f) << "from node 0";
        Frame();
        EXPECT_NEAR(At().y, 400.0f * 2 * kDt / 2.0f, 1e-3f) << "linear";
        // 128 steps of 2 s; the frame after the last one enters the wait.
        EXPECT_EQ(2 + FramesIn(component, "Move"), 129);
        EXPECT_EQ(At(), Vector2(300, 400));
        EXPECT_EQ(FramesIn(component, "WaitForNextTrip"), 192);
    }
    // The train rests at node 1 here, while the trip's current key frame is still the one at node
    // 0.
    component->SnapToCurrentKeyFrame();
    EXPECT_EQ(At(), Vector2(0, 0));
}

// Eight waits sample the random draw; each must fall between 0.5 and 1.5 s. The nodes coincide, so
// the distance and the trip time are 0.
TEST_F(TrainTest, WaitsStayWithinTheBoundsAndCoincidingNodesEndAtOnce) {
    const auto component = MakeTrain(MakePath({{50, 50}, {50, 50}}), 100, 0.5f, 1.5f);
    Frame();
    Frame();
    for (int wait = 0; wait < 8; ++wait) {
        ASSERT_TRUE(component->IsCurrentState("WaitForNextTrip"));
        EXPECT_GE(component->waitTimer.duration, 0.5f);
        EXPECT_LE(component->waitTimer.duration, 1.5f);
        // The frame that ends the wait also makes the first update of "Move", so the trip is
        // already over when this returns.
        FramesIn(component, "WaitForNextTrip");
        ASSERT_TRUE(component->IsCurrentState("Move"));
        EXPECT_TRUE(component->IsNextState("WaitForNextTrip")) << "a trip of time 0 ends at its first update";
        EXPECT_EQ(At(), Vector2(50, 50));
        Frame();
    }
}

// At 64 units per second a step is exactly 1 unit, and the 640-unit line lasts 640 frames, so the
// trip cannot end during the test.
TEST_F(TrainTest, APausedGameMovesItOneStepAFrameAndAnInactiveOneStays) {
    const auto component = MakeTrain(MakePath({{0, 0}, {640, 0}}), 64, 0, 0);
    // The loop ends on the frame that took the first step; nine more make the ten expected below.
    while (!component->IsCurrentState("Move"))
        Frame();
    const float step = 64.0f * kDt;
    for (int i = 0; i < 9; ++i)
        Frame();
    EXPECT_NEAR(At().x, 10 * step, 1e-3f);
    SetPaused(true);
    Frame();
    EXPECT_NEAR(At().x, 11 * step, 1e-3f) << "paused, it runs its own machine";
    Frame();
    EXPECT_NEAR(At().x, 12 * step, 1e-3f);
    SetPaused(false);
    Frame();
    EXPECT_NEAR(At().x, 13 * step, 1e-3f) << "resumed: one step, not two";

    SetPaused(true);
    // Paused, the train moves only through the broadcast, so this shows that an inactive component
    // ignores that path too.
    component->SetActive(false);
    Frame();
    EXPECT_NEAR(At().x, 13 * step, 1e-3f);
}

} // namespace
