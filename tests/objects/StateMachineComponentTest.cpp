/*
 * Steps a state machine component by hand and compares the recorded order of enter, update and
 * exit calls, and its clocks, with exact expected values. ChangeState only files a request, which
 * the next update carries out, so a typical test settles the machine in a state, makes requests,
 * steps and then reads the trace. Hooks let a test make a request from inside an enter or exit.
 * The tests at the end go through the global engine registry instead, which their fixture clears
 * before and after each run.
 */
#include "objects/StateMachineComponent.h"

#include "engine/Engine.h"
#include "objects/Entity.h"
#include "objects/StateMachineSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

constexpr float kDt = 0.25f; // exact in binary, so sums compare exactly

// Three states "A", "B", "C", each with enter, update and exit recorded as "A.Enter" and so on;
// a hook keyed by the same text runs inside the operation.
class DemoMachine : public StateMachineComponent {
public:
    DemoMachine() : StateMachineComponent("DemoMachine") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // The states are bound to this object, so a clone has to run Initialize itself before it has
    // states that call it.
    void Initialize() override {
        AddState(this, "A", &DemoMachine::Enter<'A'>, &DemoMachine::Tick<'A'>, &DemoMachine::Exit<'A'>);
        AddState(this, "B", &DemoMachine::Enter<'B'>, &DemoMachine::Tick<'B'>, &DemoMachine::Exit<'B'>);
        AddState(this, "C", &DemoMachine::Enter<'C'>, &DemoMachine::Tick<'C'>, &DemoMachine::Exit<'C'>);
    }

    // The character makes a separate member function for each state from one body: Enter<'B'>
    // records "B.Enter".
    template <char S> void Enter() {
        // Taken before Record, so a hook cannot change the value first. At this point timeInState
        // still belongs to the state being left; it returns to zero later in the same update.
        timeSeenByEnter = timeInState;
        Record(std::string(1, S) + ".Enter");
    }
    template <char S> void Tick() { Record(std::string(1, S) + ".Update"); }
    template <char S> void Exit() { Record(std::string(1, S) + ".Exit"); }
    // An update without enter or exit, a state of another kind than A's.
    void Plain() { Record("plain.Update"); }

    // The step length is fixed, so the expected clock values are whole multiples of kDt.
    void Step(int frame = 0) { Update(LogicUpdateEvent(kDt, frame)); }
    // Runs until the machine is in the named state, then forgets what it recorded.
    void SettleIn(const char* name) {
        // Only the trace is cleared. The step taken here stays in the total time, so tests that
        // settle first must count one more kDt there, while the time in the new state starts at
        // zero.
        ChangeState(name);
        Step();
        trace.clear();
    }

    float getTimeInState() const { return timeInState; }
    float getLastStateDuration() const { return lastStateDuration; }
    float getTotalTime() const { return totalTime; }
    const LogicUpdateEvent& getLastUpdateEvent() const { return lastUpdateEvent; }

    Trace trace;
    // A hook stays installed after it has run, so it fires each time its operation is recorded.
    std::map<std::string, std::function<void(DemoMachine&)>> hooks;
    float timeSeenByEnter = -1.0f;

private:
    // The text is stored before the hook runs, so an operation stands in the trace ahead of
    // anything its hook records.
    void Record(const std::string& what) {
        trace.push_back(what);
        // The hook receives the machine as an argument and need not capture the shared pointer,
        // which would make the machine own itself.
        if (const auto hook = hooks.find(what); hook != hooks.end())
            hook->second(*this);
    }
};

// Returns a machine that knows A, B and C but has no initial state, so nothing is entered until a
// test asks for it. No entity is involved, hence the self reference and Initialize are done by
// hand.
std::shared_ptr<DemoMachine> MakeMachine() {
    auto machine = std::make_shared<DemoMachine>();
    machine->setSelf(machine);
    machine->Initialize();
    return machine;
}

// Having no current state is a valid condition: two steps record nothing, yet the total time
// becomes 2 * 0.25 = 0.5 and the last event is the one of frame 8.
TEST(StateMachineComponentTest, WithoutAFirstStateNoStateRunsButTheClocksAdvance) {
    auto machine = MakeMachine();
    machine->Step(7);
    machine->Step(8);
    EXPECT_TRUE(machine->trace.empty());
    EXPECT_EQ(machine->getCurrentState(), nullptr);
    EXPECT_EQ(machine->getTotalTime(), 2 * kDt);
    EXPECT_EQ(machine->getLastUpdateEvent().frame, 8);
    EXPECT_EQ(machine->getLastUpdateEvent().dt, kDt);
}

TEST(StateMachineComponentTest, InitialStateIsEnteredAndUpdatedByTheFirstUpdate) {
    auto machine = MakeMachine();
    machine->SetInitialState("A");
    // Until the first update the state sits in the previous and next slots while the current one
    // is empty, so WasPreviousState can name a state that has not run yet.
    EXPECT_TRUE(machine->WasPreviousState("A"));
    EXPECT_TRUE(machine->IsNextState("A"));
    EXPECT_FALSE(machine->IsCurrentState("A"));

    machine->Step();
    EXPECT_EQ(machine->trace, (Trace{"A.Enter", "A.Update"}));
    EXPECT_TRUE(machine->IsCurrentState("A"));
    EXPECT_EQ(machine->getPreviousState(), nullptr);
    // The dt of the entering update is counted before the switch, so it goes to the last duration,
    // and the clock of A starts at 0 even though A has already been updated once.
    EXPECT_EQ(machine->getLastStateDuration(), kDt);
    EXPECT_EQ(machine->getTimeInState(), 0.0f);

    machine->Step();
    EXPECT_EQ(machine->trace, (Trace{"A.Enter", "A.Update", "A.Update"}));
    EXPECT_EQ(machine->getTimeInState(), kDt);
}

// Requests made in state A before one Update, and what that Update runs.
TEST(StateMachineComponentTest, OnlyTheLastKnownRequestBeforeAnUpdateCounts) {
    struct Case {
        std::vector<const char*> requests;
        Trace expected;
        const char* current;
    };
    // An unknown name leaves the pending request as it was, so "Nowhere" or the lower-case "b"
    // after "B" still leads to B.
    const Case cases[] = {
        {{"B"}, {"A.Exit", "B.Enter", "B.Update"}, "B"},
        {{"B", "C"}, {"A.Exit", "C.Enter", "C.Update"}, "C"},
        {{"B", "Nowhere"}, {"A.Exit", "B.Enter", "B.Update"}, "B"},
        {{"B", "b"}, {"A.Exit", "B.Enter", "B.Update"}, "B"},
        {{"A"}, {"A.Update"}, "A"},      // the current state is not re-entered
        {{"B", "A"}, {"A.Update"}, "A"}, // and requesting it cancels a pending change
        {{}, {"A.Update"}, "A"},
    };
    for (const Case& c : cases) {
        auto machine = MakeMachine();
        machine->SettleIn("A");
        for (const char* name : c.requests)
            machine->ChangeState(name);
        machine->Step();
        EXPECT_EQ(machine->trace, c.expected) << "requests ending with " << c.current;
        EXPECT_TRUE(machine->IsCurrentState(c.current));
    }
}

// Asking for the current state does not reset its clock: two steps after settling give 2 * kDt in
// A, while the total also holds the settling step and reaches 3 * kDt.
TEST(StateMachineComponentTest, StayingInAStateKeepsItsClockRunning) {
    auto machine = MakeMachine();
    machine->SettleIn("A");
    machine->ChangeState("A");
    machine->Step();
    machine->Step();
    EXPECT_EQ(machine->getTimeInState(), 2 * kDt);
    EXPECT_EQ(machine->getTotalTime(), 3 * kDt);
}

TEST(StateMachineComponentTest, EnterSeesTheTimeOfTheStateJustLeft) {
    auto machine = MakeMachine();
    machine->SettleIn("A");
    machine->Step();
    machine->Step();
    machine->ChangeState("B");
    machine->Step();
    // Three dt in A: the two steps and the switching one.
    EXPECT_EQ(machine->timeSeenByEnter, 3 * kDt);
    // The stored duration equals what enter saw, 3 * 0.25 = 0.75. The clock then restarts for B,
    // whose own update in this step adds nothing to it.
    EXPECT_EQ(machine->getLastStateDuration(), 3 * kDt);
    EXPECT_EQ(machine->getTimeInState(), 0.0f);
    EXPECT_TRUE(machine->WasPreviousState("A"));
}

TEST(StateMachineComponentTest, ExitRequestRedirectsTheSwitchInProgress) {
    auto machine = MakeMachine();
    machine->SettleIn("A");
    // The exit runs while the target can still change, so this request replaces B with C and B is
    // neither entered nor updated.
    machine->hooks["A.Exit"] = [](DemoMachine& m) { m.ChangeState("C"); };
    machine->ChangeState("B");
    machine->Step();
    EXPECT_EQ(machine->trace, (Trace{"A.Exit", "C.Enter", "C.Update"}));
    EXPECT_TRUE(machine->WasPreviousState("A"));
}

TEST(StateMachineComponentTest, RequestFromEnterWaitsForTheNextUpdate) {
    auto machine = MakeMachine();
    machine->SettleIn("A");
    // Here the switch to B is already settled: B still gets its update in this step and the
    // request for C stays pending until the next one.
    machine->hooks["B.Enter"] = [](DemoMachine& m) { m.ChangeState("C"); };
    machine->ChangeState("B");
    machine->Step();
    EXPECT_EQ(machine->trace, (Trace{"A.Exit", "B.Enter", "B.Update"}));
    EXPECT_TRUE(machine->IsNextState("C"));
    machine->Step();
    // The trace was not cleared between the two steps, so it holds both switches in full.
    EXPECT_EQ(machine->trace, (Trace{"A.Exit", "B.Enter", "B.Update", "B.Exit", "C.Enter", "C.Update"}));
}

TEST(StateMachineComponentTest, AddStateOfAnotherKindReplacesTheStateInEverySlot) {
    auto machine = MakeMachine();
    machine->SetInitialState("A");
    machine->Step();
    machine->trace.clear();
    const auto old = machine->FindState("A");

    // The replacement has neither enter nor exit, so it can only ever record "plain.Update".
    machine->AddState(machine.get(), "A", nullptr, &DemoMachine::Plain, nullptr);
    const auto replacement = machine->FindState("A");
    EXPECT_NE(replacement, old);
    EXPECT_EQ(machine->getCurrentState(), replacement);
    EXPECT_EQ(machine->getNextState(), replacement);
    // Current and next hold the same new state, so this is a plain update. A slot still on the old
    // state would show up as "A.Exit" or "A.Enter".
    machine->Step();
    EXPECT_EQ(machine->trace, (Trace{"plain.Update"}));

    // The initial slot followed too: a restart enters the replacement.
    machine->Restart();
    machine->Step();
    EXPECT_EQ(machine->trace, (Trace{"plain.Update", "plain.Update"}));
    EXPECT_TRUE(machine->IsCurrentState("A"));
}

TEST(StateMachineComponentTest, AddStateOfTheSameKindRebindsInPlace) {
    auto machine = MakeMachine();
    auto other = MakeMachine();
    machine->SettleIn("A");
    const auto state = machine->FindState("A");

    // Same name and same operations but another target object: the state object is kept and its
    // calls now go to other. Stepping machine therefore writes to the trace of other and leaves
    // its own empty.
    machine->AddState(other.get(), "A", &DemoMachine::Enter<'A'>, &DemoMachine::Tick<'A'>,
                      &DemoMachine::Exit<'A'>);
    EXPECT_EQ(machine->FindState("A"), state);
    machine->Step();
    EXPECT_TRUE(machine->trace.empty());
    EXPECT_EQ(other->trace, (Trace{"A.Update"}));
}

TEST(StateMachineComponentTest, RestartAndSetInitialStateDropTheCurrentStateWithoutItsExit) {
    for (const bool restart : {true, false}) {
        auto machine = MakeMachine();
        machine->SetInitialState("A");
        machine->Step();
        // Moves on to B, so that going back to A shows as a new enter and a missing "B.Exit" can
        // be noticed.
        machine->ChangeState("B");
        machine->Step();
        machine->trace.clear();

        if (restart)
            machine->Restart();
        else
            machine->SetInitialState("A");
        machine->Step();
        EXPECT_EQ(machine->trace, (Trace{"A.Enter", "A.Update"})) << "restart " << restart;
        EXPECT_EQ(machine->getPreviousState(), nullptr);
        // Restart sets the total time back to zero, so the one step after it gives kDt.
        // SetInitialState keeps it: two steps before and one after give 3 * kDt.
        EXPECT_EQ(machine->getTotalTime(), restart ? kDt : 3 * kDt);
    }
}

TEST(StateMachineComponentTest, RestartWithoutInitialStateLeavesTheMachineIdle) {
    auto machine = MakeMachine();
    // SettleIn goes through ChangeState, which does not choose an initial state, so Restart has
    // nothing to return to.
    machine->SettleIn("B");
    machine->Restart();
    machine->Step();
    EXPECT_TRUE(machine->trace.empty());
    EXPECT_EQ(machine->getCurrentState(), nullptr);
    // An idle machine still takes requests, and with no state to leave the trace starts at the
    // enter.
    machine->ChangeState("C");
    machine->Step();
    EXPECT_EQ(machine->trace, (Trace{"C.Enter", "C.Update"}));
}

TEST(StateMachineComponentTest, CopyIsAFreshActiveMachineWithoutStates) {
    auto machine = MakeMachine();
    machine->SettleIn("A");
    // Switched off on the source, so that an active copy proves the flag was not carried over.
    machine->active = false;

    auto copy = std::static_pointer_cast<DemoMachine>(machine->Clone());
    EXPECT_EQ(copy->getTypeName(), "DemoMachine");
    EXPECT_TRUE(copy->active);
    EXPECT_EQ(copy->FindState("A"), nullptr);
    EXPECT_EQ(copy->getNextState(), nullptr);
    EXPECT_EQ(copy->getTotalTime(), 0.0f);

    // The copy adds states bound to itself. The empty trace of the source at the end shows that
    // none of them calls back into it.
    copy->Initialize();
    copy->SettleIn("A");
    copy->Step();
    EXPECT_EQ(copy->trace, (Trace{"A.Update"}));
    EXPECT_TRUE(machine->trace.empty());
}

TEST(StateMachineComponentTest, QueriesCompareNamesExactly) {
    auto machine = MakeMachine();
    machine->SettleIn("A");
    EXPECT_TRUE(machine->IsCurrentState("A"));
    EXPECT_FALSE(machine->IsCurrentState("a"));
    EXPECT_FALSE(machine->IsCurrentState("A "));
    // The machine came to A from no state at all, so the previous slot is empty and does not match
    // even a name that exists.
    EXPECT_FALSE(machine->WasPreviousState("A"));
    EXPECT_EQ(machine->FindState("a"), nullptr);
}

// The registry is shared by the whole process; without clearing it on both sides a system
// registered in one test would still be there in the next.
class StateMachineRegistrationTest : public testing::Test {
protected:
    void SetUp() override { Engine::Clear(); }
    void TearDown() override { Engine::Clear(); }
};

TEST_F(StateMachineRegistrationTest, RegisteredMachineRunsWithTheSystemUntilItUnregisters) {
    auto* system = Engine::RegisterSystem<StateMachineSystem>();
    auto machine = MakeMachine();
    // The request is made before the machine is registered and simply waits for the first update
    // that the system passes on.
    machine->ChangeState("A");
    machine->Register();
    system->Update(LogicUpdateEvent(kDt, 0));
    EXPECT_EQ(machine->trace, (Trace{"A.Enter", "A.Update"}));

    machine->Unregister();
    system->Update(LogicUpdateEvent(kDt, 1));
    // Still the two entries of the first frame: the second update did not reach the machine.
    EXPECT_EQ(machine->trace.size(), 2u);
}

TEST_F(StateMachineRegistrationTest, WithoutTheSystemRegisterThrowsButUnregisterIsHarmless) {
    auto machine = MakeMachine();
    // Caught by hand because the message is compared as well as the type. The explicit failure
    // covers the case where nothing is thrown.
    try {
        machine->Register();
        ADD_FAILURE() << "Register without the system did not throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Engine::Engine::get: Trying to get an unregistered system.");
    }
    EXPECT_NO_THROW(machine->Unregister());
}

// An entity outliving the registry unregisters its machine from its destructor, where a throw
// would end the program.
TEST_F(StateMachineRegistrationTest, EntityReleasedAfterTheRegistryIsClearedDoesNotThrow) {
    Engine::RegisterSystem<StateMachineSystem>();
    auto entity = std::make_shared<Entity>();
    entity->AddComponent(MakeMachine());
    entity->RegisterAndInitialize();
    Engine::Clear();
    // Released here and not at the end of the scope, so the destructor runs while the registry is
    // still empty from the Clear above.
    EXPECT_NO_THROW(entity.reset());
}

} // namespace
