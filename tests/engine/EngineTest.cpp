/*
 * Checks how Engine stores systems, finds them by type, visits them in order and destroys them.
 * The tracing systems append a label and a call name to one shared vector, and the tests compare
 * that whole vector, so a missing, extra or misplaced call shows up. The registry and the vector
 * both outlive a single test, so the fixture empties them before and after it.
 */
#include "engine/Engine.h"
#include "foundation/events/LogicUpdateEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> trace;

// Records every call it receives under its label.
class TracingSystem : public System {
public:
    explicit TracingSystem(std::string label = "tracing") : label_(std::move(label)) {}
    ~TracingSystem() override { trace.push_back(label_ + " destroyed"); }
    void EndState() override { trace.push_back(label_ + " EndState"); }
    void LeaveState() override { trace.push_back(label_ + " LeaveState"); }
    void Update(const LogicUpdateEvent&) override { trace.push_back(label_ + " Update"); }
    // Public so that a test can rename two systems of the same class and tell their calls apart.
    std::string label_;
};

class AlphaSystem : public TracingSystem {
public:
    AlphaSystem() : TracingSystem("alpha") {}
};

class BetaSystem : public TracingSystem {
public:
    BetaSystem() : TracingSystem("beta") {}
};

// Kept out of the registry by the tests, which gives the lookups a type that is sure to be
// missing.
class NeverRegisteredSystem : public System {
public:
    void Update(const LogicUpdateEvent&) override {}
};

// Looks the registry up while it is being torn down.
class LookupOnDestroySystem : public System {
public:
    ~LookupOnDestroySystem() override { trace.push_back(Engine::find<AlphaSystem>() ? "found" : "gone"); }
    void Update(const LogicUpdateEvent&) override {}
};

class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        // The registry goes first: systems destroyed here still write to the trace, and the next
        // line drops those entries.
        Engine::Clear();
        trace.clear();
    }
    void TearDown() override {
        Engine::Clear();
        trace.clear();
    }
};

// The frame step's use of the registry: every active system, in registration order.
void RunFrame() {
    // The systems here ignore the event, so its values do not affect the trace.
    const LogicUpdateEvent event(0.016f, 0);
    Engine::ForEachSystem([&](System& system) {
        if (system.isActive())
            system.Update(event);
    });
}

// Turns the outcome of a failed get into text. Only std::runtime_error is caught; another
// exception type would escape and fail the calling test.
std::string GetMessage() {
    try {
        Engine::get<NeverRegisteredSystem>();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no exception";
}

TEST_F(EngineTest, RegisteredSystemIsFoundByItsTypeAndNamedAfterItsClass) {
    AlphaSystem* alpha = Engine::RegisterSystem<AlphaSystem>();
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(Engine::get<AlphaSystem>(), alpha);
    EXPECT_EQ(Engine::find<AlphaSystem>(), alpha);
    EXPECT_TRUE(Engine::IsRegistered<AlphaSystem>());
    EXPECT_EQ(alpha->getName(), "class (anonymous namespace)::AlphaSystem");
    EXPECT_EQ(alpha->getName(), TypeInfo::get<AlphaSystem>().getName());
    EXPECT_TRUE(alpha->isActive());
}

TEST_F(EngineTest, UnregisteredSystemThrowsFromGetButNotFromTheQuietLookups) {
    // One system is present, so the lookups below miss because of the type and not because the
    // registry is empty.
    Engine::RegisterSystem<AlphaSystem>();
    EXPECT_EQ(GetMessage(), "Engine::Engine::get: Trying to get an unregistered system.");
    EXPECT_FALSE(Engine::IsRegistered<NeverRegisteredSystem>());
    EXPECT_EQ(Engine::find<NeverRegisteredSystem>(), nullptr);
}

TEST_F(EngineTest, SameTypeTwiceKeepsBothInOrderAndGetGivesTheSecond) {
    AlphaSystem* first = Engine::RegisterSystem<AlphaSystem>();
    Engine::RegisterSystem<BetaSystem>();
    AlphaSystem* second = Engine::RegisterSystem<AlphaSystem>();
    // Both were built with the label "alpha", so without new labels the trace could not show which
    // one ran first.
    first->label_ = "alpha1";
    second->label_ = "alpha2";
    EXPECT_EQ(Engine::get<AlphaSystem>(), second);

    RunFrame();
    Engine::ForEachSystem([](System& system) { system.EndState(); });
    EXPECT_EQ(trace, (std::vector<std::string>{"alpha1 Update", "beta Update", "alpha2 Update",
                                               "alpha1 EndState", "beta EndState", "alpha2 EndState"}));
}

TEST_F(EngineTest, InactiveSystemsMissTheirUpdateButStillReceiveTheEndOfStateCalls) {
    Engine::RegisterSystem<AlphaSystem>()->setActive(false);
    Engine::RegisterSystem<BetaSystem>();
    EXPECT_FALSE(Engine::get<AlphaSystem>()->isActive());

    RunFrame();
    // The active flag is tested in RunFrame, not by ForEachSystem, so the inactive alpha is
    // visited here.
    Engine::ForEachSystem([](System& system) { system.EndState(); });
    Engine::ForEachSystem([](System& system) { system.LeaveState(); });
    EXPECT_EQ(trace, (std::vector<std::string>{"beta Update", "alpha EndState", "beta EndState",
                                               "alpha LeaveState", "beta LeaveState"}));
}

TEST_F(EngineTest, ClearDestroysEverySystemAndForgetsThem) {
    Engine::RegisterSystem<AlphaSystem>();
    // Registered between the other two, so its destructor runs when alpha is already destroyed and
    // beta is not.
    Engine::RegisterSystem<LookupOnDestroySystem>();
    Engine::RegisterSystem<BetaSystem>();
    Engine::Clear();

    // Destroyed in list order, and no destructor can reach a system that is already going.
    EXPECT_EQ(trace, (std::vector<std::string>{"alpha destroyed", "gone", "beta destroyed"}));
    trace.clear();
    EXPECT_THROW(Engine::get<AlphaSystem>(), std::runtime_error);
    EXPECT_FALSE(Engine::IsRegistered<BetaSystem>());
    Engine::ForEachSystem([](System& system) { system.EndState(); });
    EXPECT_TRUE(trace.empty());
}

} // namespace
