// The prop pass on the real Factory: one system object for all props, steps in registration
// order, the rules for props made, destroyed, deactivated during a level, and teardown.
#include "game/ambient/PropReactionComponent.h"
#include "game/ambient/PropTestSupport.h"

#include <functional>
#include <vector>

using namespace proptest;

namespace {

// Journals each step under its object's name; a test may hang an action on a step.
class StepProbe : public PropReactionComponent {
public:
    StepProbe() : PropReactionComponent("StepProbe") {}
    // Objects are made by copying an archetype's components, so the journal and the action are
    // static and shared by all the copies.
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Update(const LogicUpdateEvent&) override {
        // The owner is held and its name copied before the action runs, because that action may
        // destroy the very object being stepped.
        const std::shared_ptr<Entity> owner = getOwner();
        const std::string name = owner ? owner->getName() : "?";
        Steps().push_back(name);
        // Calling an empty std::function throws, so a test without an action has to be let through
        // here.
        if (OnStep())
            OnStep()(name);
    }
    static std::vector<std::string>& Steps() {
        static std::vector<std::string> steps;
        return steps;
    }
    static std::function<void(const std::string&)>& OnStep() {
        static std::function<void(const std::string&)> action;
        return action;
    }
};

class PropPassTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        Factory::RegisterCreator<StepProbe>("StepProbe");
        // The statics outlive a test, so steps and actions left by an earlier one are cleared
        // before any prop exists.
        StepProbe::Steps().clear();
        StepProbe::OnStep() = nullptr;
    }
    void TearDown() override {
        // The actions capture a test's locals by reference, and those are gone by now. The action
        // is dropped before the base teardown, so no late step can call it.
        StepProbe::OnStep() = nullptr;
        PropTest::TearDown();
    }
    std::shared_ptr<Entity> Make(const std::string& name) {
        // The object is renamed before it is registered, so it is known by its own name from the
        // start and not as "probe".
        std::shared_ptr<Entity> entity = Factory::CreateArchetype("probe", false);
        entity->setName(name);
        entity->RegisterAndInitialize();
        return entity;
    }
    // Empties the journal as it hands it over, so each check sees the steps since the last one.
    std::vector<std::string> TakeSteps() {
        std::vector<std::string> steps = StepProbe::Steps();
        StepProbe::Steps().clear();
        return steps;
    }
};

using Steps = std::vector<std::string>;

TEST_F(PropPassTest, OneSystemStepsTheActivePropsInOrderAndForgetsTheDestroyed) {
    Load({{"probe", R"("StepProbe": {})"}});
    const std::shared_ptr<Entity> a = Make("a");
    const std::shared_ptr<Entity> b = Make("b");
    const std::shared_ptr<Entity> c = Make("c");
    EXPECT_EQ(CountObjects("PropReactionSystem"), 1u);
    EXPECT_EQ(PropReactionComponent::FindPropSystem()->getProps().size(), 3u);

    Frame();
    EXPECT_EQ(TakeSteps(), (Steps{"a", "b", "c"}));

    // Going inactive skips the step but keeps the place in the order, which is why b comes before
    // c again once it is back.
    b->GetComponent<StepProbe>()->SetActive(false);
    Frame();
    EXPECT_EQ(TakeSteps(), (Steps{"a", "c"}));
    EXPECT_EQ(PropReactionComponent::FindPropSystem()->getProps().size(), 3u) << "inactive keeps its entry";

    b->GetComponent<StepProbe>()->SetActive(true);
    a->Destroy();
    Frame();
    Frame();
    EXPECT_EQ(TakeSteps(), (Steps{"b", "c", "b", "c"}));
    // The entry of the destroyed a is dropped, unlike that of an inactive prop.
    EXPECT_EQ(PropReactionComponent::FindPropSystem()->getProps().size(), 2u);
}

TEST_F(PropPassTest, APropMadeInAStepWaitsAndOneDestroyedByAnEarlierStepIsSkipped) {
    Load({{"probe", R"("StepProbe": {})"}});
    Make("maker");
    // The pointer held here keeps the victim in memory, so it is skipped for being destroyed and
    // not because it was freed.
    const std::shared_ptr<Entity> victim = Make("victim");
    bool made = false;
    StepProbe::OnStep() = [&](const std::string& name) {
        if (name != "maker" || made)
            return;
        // Set before the newcomer is made, so that later steps of the maker do not make another
        // one each frame.
        made = true;
        Make("newcomer");
        if (const std::shared_ptr<Entity> live = Factory::FindObject("victim"))
            live->Destroy();
    };
    Frame();
    // The newcomer joined during this pass and is first stepped in the next, while the victim
    // behind the maker loses its turn at once.
    EXPECT_EQ(TakeSteps(), (Steps{"maker"}));
    Frame();
    EXPECT_EQ(TakeSteps(), (Steps{"maker", "newcomer"}));
}

TEST_F(PropPassTest, ADestroyedPropsOwnStepHoldsItUntilTheStepEnds) {
    Load({{"probe", R"("StepProbe": {})"}});
    // A weak pointer, so that the test does not keep the object alive itself.
    std::weak_ptr<Entity> self = Make("self");
    StepProbe::OnStep() = [&](const std::string&) {
        if (const std::shared_ptr<Entity> live = self.lock())
            live->Destroy();
        // The local pointer above is already gone, so during this release the object lives on
        // through what the running step holds. The step still has to return through the probe's
        // own code.
        Factory::ReleaseDestroyed();
    };
    Frame();
    Frame();
    EXPECT_EQ(TakeSteps(), (Steps{"self"}));
}

TEST_F(PropPassTest, TeardownMakesNoSystemAndTheNextPropMakesANewOne) {
    Load({{"probe", R"("StepProbe": {})"}});
    Make("a");
    Make("b");
    // The system goes first, as in a teardown that reaches it before the props.
    Factory::FindObject("PropReactionSystem")->Destroy();
    Factory::ReleaseDestroyed();
    // The props go while no system is left. Leaving the pass must not bring a new one into being,
    // or the count below would not be 0.
    DestroyAll();
    EXPECT_EQ(CountObjects("PropReactionSystem"), 0u);
    EXPECT_TRUE(Factory::getObjects().empty());

    // The lost system is not remembered as lost: a prop made afterwards gets a new one and is
    // stepped by it.
    Make("late");
    EXPECT_EQ(CountObjects("PropReactionSystem"), 1u);
    Frame();
    EXPECT_EQ(TakeSteps(), (Steps{"late"}));
}

TEST_F(PropPassTest, WithoutTheSystemArchetypeAPropWarnsAndStandsStill) {
    // The last argument leaves out the archetype of the system, so the prop has nothing to
    // register with.
    Load({{"probe", R"("StepProbe": {})"}, {"hollow", ""}}, false);
    Make("a");
    Frame();
    EXPECT_TRUE(TakeSteps().empty());
    EXPECT_NE(LogText().find("WARNING PropReactionComponent::RegisterProp"), std::string::npos) << LogText();
    // The prop itself is the one object left; it stays in the level unstepped.
    EXPECT_EQ(Factory::getObjects().size(), 1u);
}

TEST_F(PropPassTest, ASystemArchetypeWithoutTheComponentLeavesNoObjectBehind) {
    Load({{"probe", R"("StepProbe": {})"}}, false);
    // This archetype carries the right name but no components, so an object can be made from it
    // that is of no use as a system.
    folder.Write("arch/PropReactionSystem.json", ArchetypeFile("PropReactionSystem", ""));
    Factory::LoadAllArchetypes(folder.Write("list2.json", R"({"file_path": ")" + folder.root +
                                                              R"(arch/", "extension": ".json",
        "Archetypes": ["probe", "PropReactionSystem"]})"));
    Make("a");
    // Releases the destroyed objects before counting, so the useless system object is really gone
    // from the Factory.
    Factory::ReleaseDestroyed();
    EXPECT_EQ(CountObjects("PropReactionSystem"), 0u);
    EXPECT_NE(LogText().find("WARNING PropReactionComponent::RegisterProp"), std::string::npos);
}

} // namespace
