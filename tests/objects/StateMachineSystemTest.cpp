#include "objects/StateMachineSystem.h"

#include "engine/Engine.h"
#include "foundation/TypeInfo.h"
#include "objects/StateMachineComponent.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

Trace trace;

// One state "Run" that records the probe's label each frame. Probe<0>, Probe<1> and Probe<2>
// are distinct classes with distinct type ids.
template <int N> class Probe : public StateMachineComponent {
public:
    explicit Probe(std::string label) : StateMachineComponent("Probe"), label(std::move(label)) {
        AddState(this, "Run", nullptr, &Probe::Run, nullptr);
        ChangeState("Run");
    }
    std::shared_ptr<IClonable> Clone() const override { return nullptr; }
    void Run() {
        trace.push_back(label);
        // One-shot: taken out first, so the hook may touch the probe freely.
        if (auto once = std::exchange(hook, nullptr))
            once();
    }

    std::string label;
    std::function<void()> hook; // runs once, in the next update
};

// Alternates between "On" and "Off" each frame, recording every operation with the frame number.
class Blinker : public StateMachineComponent {
public:
    Blinker() : StateMachineComponent("Blinker") {}
    std::shared_ptr<IClonable> Clone() const override { return nullptr; }
    void Initialize() override {
        AddState(this, "On", &Blinker::Enter<'+'>, &Blinker::Tick<'+'>, &Blinker::Exit<'+'>);
        AddState(this, "Off", &Blinker::Enter<'-'>, &Blinker::Tick<'-'>, &Blinker::Exit<'-'>);
        SetInitialState("On");
    }
    template <char S> void Enter() { Record(S, "Enter"); }
    template <char S> void Exit() { Record(S, "Exit"); }
    template <char S> void Tick() {
        Record(S, "Update");
        ChangeState(S == '+' ? "Off" : "On");
    }

private:
    void Record(char state, const char* operation) {
        trace.push_back(std::string(state == '+' ? "On" : "Off") + "." + operation + "@" +
                        std::to_string(lastUpdateEvent.frame));
    }
};

template <class T, class... Args> std::shared_ptr<T> Make(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    component->setSelf(component);
    return component;
}

// The probe class numbers 0, 1, 2 in ascending order of their type ids.
std::vector<int> ClassOrder() {
    const std::uint32_t ids[] = {TypeInfo::get<Probe<0>>().id, TypeInfo::get<Probe<1>>().id,
                                 TypeInfo::get<Probe<2>>().id};
    std::vector<int> order = {0, 1, 2};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return ids[a] < ids[b]; });
    return order;
}

// Labels per probe class, concatenated in ascending order of the classes' type ids.
Trace InClassOrder(const std::vector<Trace>& perClass) {
    Trace result;
    for (int n : ClassOrder())
        result.insert(result.end(), perClass[n].begin(), perClass[n].end());
    return result;
}

const char kWarning[] = "WARNING StateMachineSystem::Unregister: Could not unregister a component.\n";

// A headless frame loop: the registry holds the state machine system alone and each frame calls
// every active system, as the frame step does.
class StateMachineSystemTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Clear();
        system = Engine::RegisterSystem<StateMachineSystem>();
        trace.clear();
        ClearLog();
    }
    void TearDown() override {
        Engine::Clear();
        trace.clear();
    }

    Trace Frame() {
        trace.clear();
        const LogicUpdateEvent event(1.0f / 60.0f, frame++);
        Engine::ForEachSystem([&](System& s) {
            if (s.isActive())
                s.Update(event);
        });
        return trace;
    }

    template <int N> std::shared_ptr<Probe<N>> Join(const std::string& label) {
        auto probe = Make<Probe<N>>(label);
        probe->Register();
        return probe;
    }

    StateMachineSystem* system = nullptr;
    int frame = 0;
};

TEST_F(StateMachineSystemTest, MachinesSwitchAtTheStartOfTheirNextUpdateFrameByFrame) {
    auto blinker = Make<Blinker>();
    blinker->Register();
    blinker->Initialize();
    const Trace first = Frame();
    const Trace second = Frame();
    const Trace third = Frame();
    EXPECT_EQ(first, (Trace{"On.Enter@0", "On.Update@0"}));
    EXPECT_EQ(second, (Trace{"On.Exit@1", "Off.Enter@1", "Off.Update@1"}));
    EXPECT_EQ(third, (Trace{"Off.Exit@2", "On.Enter@2", "On.Update@2"}));
}

TEST_F(StateMachineSystemTest, ClassesRunInAscendingTypeIdOrderAndNewestFirstWithinAClass) {
    auto a2 = Join<2>("2a");
    auto a0 = Join<0>("0a");
    auto a1 = Join<1>("1a");
    auto b0 = Join<0>("0b");
    auto b2 = Join<2>("2b");
    EXPECT_EQ(Frame(), InClassOrder({{"0b", "0a"}, {"1a"}, {"2b", "2a"}}));

    // No duplicate check: a second registration runs the machine twice.
    a1->Register();
    EXPECT_EQ(Frame(), InClassOrder({{"0b", "0a"}, {"1a", "1a"}, {"2b", "2a"}}));
}

TEST_F(StateMachineSystemTest, RegistrationsDuringTheWalkWaitForTheNextFrame) {
    auto first = Join<0>("0a");
    std::shared_ptr<Probe<0>> x, y;
    std::shared_ptr<Probe<1>> z;
    first->hook = [&] {
        x = Join<0>("0x");
        y = Join<0>("0y");
        z = Join<1>("1z");
        // Registered and gone again within the walk: never updated, nothing logged.
        auto fleeting = Join<2>("2f");
        fleeting->Unregister();
    };
    EXPECT_EQ(Frame(), (Trace{"0a"}));
    // A batch of one class keeps its arrival order, ahead of the class's earlier members.
    EXPECT_EQ(Frame(), InClassOrder({{"0x", "0y", "0a"}, {"1z"}, {}}));
    EXPECT_EQ(LogText(), "");
}

// Five members of one class, walked m0..m4; m2 removes one member from inside its update.
TEST_F(StateMachineSystemTest, MembersLeavingDuringTheWalkNeitherSkipNorRepeatOthers) {
    struct Case {
        int removed;
        Trace duringWalk;
    };
    const Case cases[] = {
        {2, {"m0", "m1", "m2", "m3", "m4"}}, // itself
        {0, {"m0", "m1", "m2", "m3", "m4"}}, // one already updated
        {3, {"m0", "m1", "m2", "m4"}},       // one not yet updated
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<std::shared_ptr<Probe<0>>> members(5);
        for (int i = 4; i >= 0; --i)
            members[i] = Join<0>("m" + std::to_string(i));
        members[2]->hook = [&, removed = c.removed] {
            members[removed]->Unregister();
            // The test lets go of it too: only the system's hold keeps it alive now.
            members[removed].reset();
        };
        Trace remaining = {"m0", "m1", "m2", "m3", "m4"};
        remaining.erase(remaining.begin() + c.removed);
        EXPECT_EQ(Frame(), c.duringWalk) << "removing m" << c.removed;
        EXPECT_EQ(Frame(), remaining) << "removing m" << c.removed;
        EXPECT_EQ(LogText(), "");
    }
}

TEST_F(StateMachineSystemTest, InactiveMemberIsSkippedAndKeepsItsPlace) {
    auto c = Join<0>("c");
    auto b = Join<0>("b");
    auto a = Join<0>("a");
    b->SetActive(false);
    EXPECT_EQ(Frame(), (Trace{"a", "c"}));
    b->SetActive(true);
    EXPECT_EQ(Frame(), (Trace{"a", "b", "c"}));
}

TEST_F(StateMachineSystemTest, SwitchedOffMidWalkItFinishesTheFrameThenStops) {
    auto c = Join<0>("c");
    auto b = Join<0>("b");
    auto a = Join<0>("a");
    a->hook = [&] { system->setActive(false); };
    EXPECT_EQ(Frame(), (Trace{"a", "b", "c"}));
    EXPECT_EQ(Frame(), Trace{});

    // Registrations while it is off but not walking go straight in.
    auto d = Join<0>("d");
    system->setActive(true);
    EXPECT_EQ(Frame(), (Trace{"d", "a", "b", "c"}));
}

TEST_F(StateMachineSystemTest, UnregisteringWhatIsNotThereLogsAWarningAndChangesNothing) {
    auto a = Join<0>("a");
    auto b = Join<1>("b");
    a->Unregister();
    EXPECT_EQ(LogText(), "");
    a->Unregister();
    EXPECT_EQ(LogText(), kWarning);

    ClearLog();
    Make<Probe<2>>("never")->Unregister();
    EXPECT_EQ(LogText(), kWarning);
    EXPECT_EQ(Frame(), (Trace{"b"}));
}

TEST_F(StateMachineSystemTest, EndOfStateLeavesTheMembersAlone) {
    auto a = Join<0>("a");
    Engine::ForEachSystem([](System& s) {
        s.EndState();
        s.LeaveState();
    });
    EXPECT_EQ(Frame(), (Trace{"a"}));
}

} // namespace
