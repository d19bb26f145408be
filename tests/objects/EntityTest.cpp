/*
 * Follows an entity through its life: loading from JSON as a prototype, cloning into a live tree,
 * saving, editing by property, and destruction in stages. Many tests build a prototype,
 * instantiate it and compare the lines that its probes write to a shared journal, which is cleared
 * beforehand so that it shows just the step under test. Destroy terminates components at once and
 * queues the entity; FlushDestroyed then makes it unfindable and ClearDestroyed lets go of it.
 * Small component classes defined here misbehave during initialisation to test that the pass over
 * the component list survives it.
 */
#include "objects/Entity.h"

#include "ObjectTestSupport.h"
#include "foundation/TypeInfo.h"
#include "objects/EventComponent.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace objtest;

namespace entitytest {

// Gives its Component base a type name other than its class name, and lives in a namespace, so
// neither its base's name nor its run-time name is the name it is registered under.
class Renamed : public Component {
public:
    Renamed() : Component("Renamed ") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // A missing "level" reads as a null value, which asInt turns into 0.
    void Load(const Json::Value& value) override { level = value["level"].asInt(); }
    Json::Value Save() const override {
        Json::Value value;
        value["level"] = level;
        return value;
    }
    int level = 0;
};

} // namespace entitytest

namespace {

using Lines = std::vector<std::string>;

// Root (rotated and scaled) with two children; the first child has a child of its own. Members
// are listed out of byte order on purpose.
const char* const kTree = R"({
  "Entity": {"name": "Root", "persistent": true},
  "components": {
    "TransformComponent": {"translation": [10, 5], "scale": [2, 3], "orientation": 90},
    "Probe": {"tag": "root"},
    "ObjectHierarchyComponent": {"childs": [
      {"Entity": {"name": "Arm"}, "components": {
        "TransformComponent": {"translation": [1, 0], "scale": [1, 1], "orientation": 0},
        "Probe": {"tag": "arm"},
        "ObjectHierarchyComponent": {"childs": [
          {"Entity": {"name": "Hand"}, "components": {
            "TransformComponent": {"translation": [0, 1], "scale": [0.5, 0.5], "orientation": 30},
            "Probe": {"tag": "hand"}}}]}}},
      {"Entity": {"name": "Tail"}, "components": {"Probe": {"tag": "tail"}}}]}}})";

// Forms a pair with ProbeDerived for testing lookup by exact type against lookup by base class.
// The label tells apart instances of the same type.
class ProbeBase : public Component {
public:
    explicit ProbeBase(const char* type = "ProbeBase") : Component(type) {}
    // Copies through the concrete type, so each subclass needs its own override; otherwise a clone
    // would be sliced down to this class.
    std::shared_ptr<IClonable> Clone() const override { return std::make_shared<ProbeBase>(*this); }
    int label = 0;
};

class ProbeDerived : public ProbeBase {
public:
    ProbeDerived() : ProbeBase("ProbeDerived") {}
    std::shared_ptr<IClonable> Clone() const override { return std::make_shared<ProbeDerived>(*this); }
};

// Sets no self pointer, unlike Add; the lookup and removal tests that use it work without one.
template <class T> std::shared_ptr<T> Labelled(int label) {
    auto component = std::make_shared<T>();
    component->label = label;
    return component;
}

// Removes itself from its entity while the entity initialises.
class SelfRemover : public Probe {
public:
    // Live entities are made from clones, so without this override the special Initialize would be
    // lost on the way from prototype to live entity.
    std::shared_ptr<IClonable> Clone() const override { return std::make_shared<SelfRemover>(*this); }
    void Initialize() override {
        Probe::Initialize();
        // Drops the entity's hold on this object while its own method is still running. The
        // initialisation pass must keep another reference, or the next line would run on a
        // destroyed object.
        getOwner()->RemoveComponent<SelfRemover>();
        Note(getOwner() ? "StillOwned" : "Orphan");
    }
};

// Asks for the entity's listener while the entity initialises.
class Listening : public Probe {
public:
    std::shared_ptr<IClonable> Clone() const override { return std::make_shared<Listening>(*this); }
    void Initialize() override {
        Probe::Initialize();
        // The entity has no EventComponent yet, so this call adds one and grows the component list
        // in the middle of the pass over it.
        getOwner()->getEventListener();
    }
};

// Destroys its entity while the entity initialises.
class Suicidal : public Probe {
public:
    std::shared_ptr<IClonable> Clone() const override { return std::make_shared<Suicidal>(*this); }
    void Initialize() override {
        Probe::Initialize();
        // Terminates every component of the entity, this one included, before the initialisation
        // pass has returned.
        getOwner()->Destroy();
    }
};

// Sets the self pointer before the entity takes the component. A caller that drops the result
// leaves the entity as the sole owner, so a later removal destroys the component at once.
std::shared_ptr<Component> Add(Entity& entity, std::shared_ptr<Component> component) {
    component->setSelf(component);
    entity.AddComponent(component);
    return component;
}

// The tag becomes the prefix of the probe's journal lines, as in "first:Unregister". The self
// pointer is left to the caller.
std::shared_ptr<Probe> TaggedProbe(const std::string& tag) {
    auto probe = std::make_shared<Probe>();
    probe->tag = tag;
    return probe;
}

// Uses an absolute tolerance because rotation leaves tiny rounding errors, and a result that
// should be 0 would fail a comparison relative to its size.
void ExpectNear(const Vector2& actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class EntityTest : public ObjectsTest {};

TEST_F(EntityTest, PrototypeWithChildrenIsClonedIntoALiveTree) {
    std::shared_ptr<Entity> prototype = MakePrototype(kTree);
    // Components are made in the byte order of their member names; children's sections load
    // inside their parent's hierarchy section.
    EXPECT_EQ(Journal(), (Lines{"hand:Load", "arm:Load", "tail:Load", "root:Load"}));
    ASSERT_EQ(prototype->getComponents().size(), 3u);
    // O sorts before P and P before T, so the hierarchy is at index 0, the probe at 1 and the
    // transform at 2, whatever order the file uses.
    EXPECT_EQ(prototype->getComponents()[0].type.getName(), "class ObjectHierarchyComponent");
    EXPECT_EQ(prototype->getComponents()[2].type.getName(), "class TransformComponent");
    EXPECT_TRUE(prototype->isPersistent());
    Journal().clear();

    std::shared_ptr<Entity> root = Instantiate(prototype);
    // Cloning skips Load; each child is registered and initialised by its parent's hierarchy,
    // with every component already pointing at its own entity.
    EXPECT_EQ(Journal(),
              (Lines{"hand:Register", "hand:Initialize@Hand", "arm:Register", "arm:Initialize@Arm",
                     "tail:Register", "tail:Initialize@Tail", "root:Register", "root:Initialize@Root"}));
    EXPECT_TRUE(root->isAlive());
    EXPECT_TRUE(root->isPersistent());
    EXPECT_EQ(Factory::FindObject("Root"), root);
    EXPECT_EQ(Factory::FindObject("Arm"), nullptr) << "children stay out of the live-object map";

    auto hierarchy = root->GetComponent<ObjectHierarchyComponent>();
    // The list holds direct children only, Arm and Tail, while FindChild also goes down the tree
    // and reaches Hand, a grandchild of the root.
    ASSERT_EQ(hierarchy->children.size(), 2u);
    std::shared_ptr<Entity> arm = hierarchy->FindChild("Arm");
    std::shared_ptr<Entity> hand = hierarchy->FindChild("Hand");
    ASSERT_TRUE(arm && hand);
    // Parent links must lead to the cloned entities; a link copied as it was would still point
    // into the prototype.
    EXPECT_EQ(arm->GetComponent<ObjectHierarchyComponent>()->getParent(), root);
    EXPECT_EQ(hand->GetComponent<ObjectHierarchyComponent>()->getParent(), arm);
    EXPECT_NE(arm, prototype->GetComponent<ObjectHierarchyComponent>()->FindChild("Arm"))
        << "children are copies";

    // Arm: (10, 5) + R(90) (2 * 1, 3 * 0); Hand: (10, 7) + R(90) (2 * 0, 3 * 1).
    const Transform armWorld = arm->GetComponent<TransformComponent>()->getWorldTransform();
    // R(90) turns (2, 0) into (0, 2), so Arm lands at (10, 5 + 2).
    ExpectNear(armWorld.translation, 10.0f, 7.0f);
    ExpectNear(armWorld.scale, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(armWorld.orientation, 90.0f);
    // Scales multiply and angles add down the chain: 2 * 1 * 0.5 = 1, 3 * 1 * 0.5 = 1.5 and 90 + 0
    // + 30 = 120. R(90) turns (0, 3) into (-3, 0), so x is 10 - 3 = 7.
    const Transform handWorld = hand->GetComponent<TransformComponent>()->getWorldTransform();
    ExpectNear(handWorld.translation, 7.0f, 7.0f);
    ExpectNear(handWorld.scale, 1.0f, 1.5f);
    EXPECT_FLOAT_EQ(handWorld.orientation, 120.0f);
}

TEST_F(EntityTest, DestructionTerminatesAtOnceAndUnregistersWhenReleased) {
    std::shared_ptr<Entity> prototype = MakePrototype(kTree);
    // Held weakly on purpose: a strong reference in the test would keep the entity alive past
    // ClearDestroyed, and the expiry check below could not succeed.
    std::weak_ptr<Entity> root = Instantiate(prototype);
    Journal().clear();

    root.lock()->Destroy(false);
    // The hierarchy is the first component of each entity that has one, so children terminate
    // before their parent's own probe does.
    EXPECT_EQ(JournalOf(":Terminate"),
              (Lines{"hand:Terminate", "arm:Terminate", "tail:Terminate", "root:Terminate"}));
    EXPECT_TRUE(JournalOf(":Unregister").empty());
    EXPECT_EQ(Factory::FindObject("Root"), root.lock()) << "findable until the flush";
    EXPECT_FALSE(root.lock()->isAlive());

    root.lock()->Destroy(false);
    EXPECT_EQ(JournalOf(":Terminate").size(), 4u) << "a second Destroy does nothing";

    // The two steps are separate: the flush takes the entity out of the live-object map, and the
    // clear then drops the last references, which destroys the tree.
    Factory::FlushDestroyed();
    EXPECT_EQ(Factory::FindObject("Root"), nullptr);
    Factory::ClearDestroyed();
    EXPECT_TRUE(root.expired());
    // Sorted because the order in which the tree is released is not part of what this test fixes.
    Lines unregistered = JournalOf(":Unregister");
    std::sort(unregistered.begin(), unregistered.end());
    EXPECT_EQ(unregistered,
              (Lines{"arm:Unregister", "hand:Unregister", "root:Unregister", "tail:Unregister"}));
}

TEST_F(EntityTest, PrototypeGoesAwayWithoutTerminateOrUnregister) {
    std::shared_ptr<Entity> prototype = MakePrototype(kTree);
    Journal().clear();
    prototype.reset();
    // One line for each of the four probes: root, arm, hand and tail. A prototype is never
    // registered or initialised, so its release owes no matching Terminate or Unregister.
    EXPECT_EQ(JournalOf(":Destroyed").size(), 4u);
    EXPECT_TRUE(JournalOf(":Terminate").empty());
    EXPECT_TRUE(JournalOf(":Unregister").empty());
    EXPECT_TRUE(Factory::getToDestroy().empty());
}

TEST_F(EntityTest, DestroyingAChildAsRootTakesTheWholeChainOnce) {
    // The prototype is a temporary and is gone after this statement; clearing the journal further
    // down also removes the lines its probes wrote while loading and dying.
    std::shared_ptr<Entity> root = Instantiate(MakePrototype(kTree));
    auto hierarchy = root->GetComponent<ObjectHierarchyComponent>();
    std::shared_ptr<Entity> arm = hierarchy->FindChild("Arm");
    std::shared_ptr<Entity> hand = hierarchy->FindChild("Hand");
    std::shared_ptr<Entity> tail = hierarchy->FindChild("Tail");
    Journal().clear();

    hand->Destroy(true);
    // The child terminates first, then its ancestors up to the root, which takes the rest along.
    EXPECT_EQ(JournalOf(":Terminate"),
              (Lines{"hand:Terminate", "arm:Terminate", "tail:Terminate", "root:Terminate"}));
    for (const auto& entity : {root, arm, hand, tail})
        EXPECT_FALSE(entity->isAlive()) << entity->getName();
    // Only the root is queued, since the hierarchy components own the rest and release them with
    // it. This is a reference to the live queue, so the last check below sees the entity added
    // later.
    const Factory::EntityList& queued = Factory::getToDestroy();
    EXPECT_EQ(std::count(queued.begin(), queued.end(), root), 1);
    EXPECT_EQ(std::count(queued.begin(), queued.end(), arm), 0);
    EXPECT_EQ(std::count(queued.begin(), queued.end(), hand), 0);

    // Without a parent, the root flag changes nothing.
    std::shared_ptr<Entity> loner = Instantiate(MakePrototype(R"({"Entity": {"name": "Loner"}})"));
    loner->Destroy(true);
    EXPECT_EQ(std::count(queued.begin(), queued.end(), loner), 1);
}

TEST_F(EntityTest, ExactTypeWinsOverAnEarlierDerivedComponent) {
    Entity both;
    both.AddComponent(Labelled<ProbeDerived>(1));
    both.AddComponent(Labelled<ProbeBase>(2));
    both.AddComponent(Labelled<ProbeBase>(3));
    // An exact match is looked for first, so label 2 beats the derived 1 that stands before it,
    // and also 3, which comes later. GetDerivedComponent takes the first component that fits in
    // list order, which is 1.
    EXPECT_EQ(both.GetComponent<ProbeBase>()->label, 2);
    EXPECT_EQ(both.GetDerivedComponent<ProbeBase>()->label, 1);
    EXPECT_EQ(both.GetComponent<ProbeDerived>()->label, 1);
    EXPECT_EQ(both.GetComponent<TransformComponent>(), nullptr);

    Entity derivedOnly;
    derivedOnly.AddComponent(Labelled<ProbeDerived>(4));
    // With no exact match in the list, the same lookup falls back to a derived component.
    EXPECT_EQ(derivedOnly.GetComponent<ProbeBase>()->label, 4);

    // Removal matches the exact type only and takes the first of two.
    both.RemoveComponent<ProbeBase>();
    ASSERT_EQ(both.getComponents().size(), 2u);
    // Labels 1 and 3 are left, and the exact type wins again although the derived component still
    // comes first.
    EXPECT_EQ(both.GetComponent<ProbeBase>()->label, 3);
    EXPECT_EQ(both.GetComponent<ProbeDerived>()->label, 1);
}

TEST_F(EntityTest, RemoveComponentUnregistersWithoutTerminating) {
    Entity entity;
    Add(entity, TaggedProbe("first"));
    Add(entity, TaggedProbe("second"));
    // Removal unregisters the component even though this entity was never initialised, whereas a
    // prototype that is merely released does not unregister its probes.
    entity.RemoveComponent<Probe>();
    EXPECT_EQ(Journal(), (Lines{"first:Unregister", "first:Destroyed"}));
    ASSERT_EQ(entity.getComponents().size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<Probe>(entity.getComponents()[0].component)->tag, "second");
}

TEST_F(EntityTest, UnknownComponentClassIsSkippedWithItsLogLine) {
    // "Nonexistent" sorts before the other two names, so their presence afterwards shows that
    // loading carries on past the failed member.
    std::shared_ptr<Entity> entity = MakePrototype(R"({
      "Entity": {"name": "Crate"},
      "components": {"Nonexistent": {}, "Probe": {"tag": "crate"}, "TransformComponent": {}}})");
    EXPECT_NE(LogText().find("ERROR Factory::CreateObject: Could not create an Nonexistent\n"),
              std::string::npos);
    ASSERT_EQ(entity->getComponents().size(), 2u);
    EXPECT_NE(entity->GetComponent<Probe>(), nullptr);
    EXPECT_NE(entity->GetComponent<TransformComponent>(), nullptr);
}

TEST_F(EntityTest, MissingSectionsGiveAnEmptyEntity) {
    // Absent sections read as null, which gives an empty name, a false flag and no components
    // instead of an error.
    std::shared_ptr<Entity> entity = MakePrototype("{}");
    EXPECT_EQ(entity->getName(), "");
    EXPECT_FALSE(entity->isPersistent());
    EXPECT_TRUE(entity->getComponents().empty());
}

TEST_F(EntityTest, SectionsOfTheWrongKindThrowTheLibrarysError) {
    // The last case fails inside a component's own section, so the error must pass out through
    // both the hierarchy and the entity that is loading it.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"components": 5})", "Value of \"components\" is not an object."},
        {R"({"components": ["Probe"]})", "Value of \"components\" is not an object."},
        {R"({"components": {"ObjectHierarchyComponent": {"childs": 3}}})",
         "Value of \"childs\" is not an array."},
    };
    for (const auto& [file, message] : cases) {
        // Caught by hand because the message is compared too. Any other exception type escapes the
        // handler and fails the test.
        try {
            MakePrototype(file);
            ADD_FAILURE() << file << " loaded";
        } catch (const Json::LogicError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST_F(EntityTest, ActiveFlagIsReadFromTheComponentSection) {
    std::shared_ptr<Entity> entity = MakePrototype(R"({"components": {
      "EventComponent": {"active": false}, "Probe": {}, "TransformComponent": {"active": false}}})");
    EXPECT_FALSE(entity->GetComponent<EventComponent>()->active);
    // A section without "active" leaves the component active.
    EXPECT_TRUE(entity->GetComponent<Probe>()->active);
    EXPECT_TRUE(entity->GetComponent<TransformComponent>()->active) << "the transform reads no \"active\"";

    // Reaches each component in the list, including the transform, whose flag the file could not
    // turn off.
    entity->DeactivateComponents();
    for (const Entity::ComponentRecord& record : entity->getComponents())
        EXPECT_FALSE(record.component->active) << record.type.getName();
}

TEST_F(EntityTest, ComponentsLeaveTheirOwnerWhenItGoes) {
    auto entity = std::make_shared<Entity>();
    entity->setSelf(entity);
    auto probe = TaggedProbe("loose");
    entity->AddComponent(probe);
    EXPECT_EQ(probe->getOwner(), entity);

    // If the owner were copied along, the clone would name an entity whose component list does not
    // contain it.
    auto copy = std::dynamic_pointer_cast<Probe>(probe->Clone());
    EXPECT_EQ(copy->getOwner(), nullptr) << "a copy belongs to no entity";

    // The local pointer keeps the probe alive beyond its entity, so the owner must read as null
    // here and not dangle.
    entity.reset();
    EXPECT_EQ(probe->getOwner(), nullptr);
}

TEST_F(EntityTest, SavedEntityLoadsBackWithEveryComponent) {
    Factory::RegisterCreator<entitytest::Renamed>("EntityTestRenamedComponent");
    std::shared_ptr<Entity> original = MakePrototype(R"({
      "Entity": {"name": "Gate", "persistent": true},
      "components": {"EntityTestRenamedComponent": {"level": 7}, "Probe": {"tag": "gate"},
                     "TransformComponent": {"translation": [3, 4], "scale": [5, 6], "orientation": 7}}})");
    const Json::Value saved = original->Save();
    EXPECT_EQ(saved["Entity"]["name"].asString(), "Gate");
    EXPECT_TRUE(saved["Entity"]["persistent"].asBool());
    // Saved under the class's registration name, neither its run-time name nor the "Renamed " its
    // base carries, and still so once the creators are gone.
    EXPECT_TRUE(saved["components"].isMember("EntityTestRenamedComponent"));
    EXPECT_TRUE(saved["components"]["Probe"].isNull()) << "a component without data saves as null";
    Factory::Shutdown();
    EXPECT_EQ(original->Save(), saved);

    // Shutdown also dropped the creators. RegisterCreators does not cover the classes that belong
    // to the tests, so those are added again one by one before loading.
    Factory::RegisterCreators();
    Factory::RegisterCreator<Probe>("Probe");
    Factory::RegisterCreator<entitytest::Renamed>("EntityTestRenamedComponent");
    // Goes through text, so the round trip covers what a file would hold and not just the value in
    // memory.
    std::shared_ptr<Entity> reloaded = MakePrototype(Json::FastWriter().write(saved));
    // The count includes the probe: its null section still creates a component.
    ASSERT_EQ(reloaded->getComponents().size(), 3u);
    EXPECT_EQ(reloaded->GetComponent<entitytest::Renamed>()->level, 7);
    EXPECT_FLOAT_EQ(reloaded->GetComponent<TransformComponent>()->transform.get().orientation, 7.0f);
    EXPECT_TRUE(reloaded->isPersistent());
}

TEST_F(EntityTest, EditorPropertiesRenameAndOverrideComponents) {
    std::shared_ptr<Entity> entity = MakePrototype(R"({"Entity": {"name": "Door"}, "components": {
      "Probe": {"tag": "door"},
      "TransformComponent": {"translation": [1, 2], "scale": [3, 4], "orientation": 0}}})");
    // A value other than 0 and -1, so that keeping the id can be told from both later results.
    entity->setObjectId(12);
    Journal().clear();

    // Without "CogPath" name and id stay; overrides for classes the entity lacks are ignored.
    EXPECT_TRUE(entity->ReadEditable(ParseJson(R"({
      "class TransformComponent": {"Transform": {"orientation": 45}},
      "class EventComponent": {"anything": 1}})")));
    EXPECT_EQ(entity->getName(), "Door");
    EXPECT_EQ(entity->getObjectId(), 12);
    const Transform& local = entity->GetComponent<TransformComponent>()->transform.get();
    EXPECT_FLOAT_EQ(local.orientation, 45.0f);
    // The override named only the orientation, so members it leaves out keep their loaded values.
    EXPECT_FLOAT_EQ(local.translation.x, 1.0f);
    EXPECT_TRUE(Journal().empty()) << "the probe's member is keyed by its own run-time name";

    const std::string probeKey = TypeInfo::get<Probe>().getName();
    Json::Value properties = ParseJson(R"({"CogPath": {"name": "Gate 2"}})");
    // An empty object is enough: the member's presence under the right key is what makes the
    // entity call the probe's ReadEditable.
    properties[probeKey] = Json::Value(Json::objectValue);
    entity->ReadEditable(properties);
    EXPECT_EQ(entity->getName(), "Gate 2");
    EXPECT_EQ(entity->getObjectId(), 0) << "a \"CogPath\" without \"id\" reads 0";
    EXPECT_EQ(Journal(), (Lines{"door:ReadEditable"}));

    entity->ReadEditable(ParseJson(R"({"CogPath": {"name": "Gate 3", "id": 4294967295}})"));
    EXPECT_EQ(entity->getObjectId(), -1);

    Json::Value written;
    entity->WriteEditable(written);
    EXPECT_EQ(written["CogPath"]["name"].asString(), "Gate 3");
    // The id -1 is written in its unsigned form, 2^32 - 1, the same value that was read above.
    EXPECT_EQ(written["CogPath"]["id"].asUInt(), 4294967295u);
    EXPECT_FLOAT_EQ(written["class TransformComponent"]["Transform"]["orientation"].asFloat(), 45.0f);
    EXPECT_FALSE(written.isMember(probeKey)) << "nothing to write, nothing stored";
}

TEST_F(EntityTest, ComponentsChangingTheListDuringInitialisationStaySafe) {
    Factory::RegisterCreator<SelfRemover>("SelfRemover");
    Factory::RegisterCreator<Listening>("Listening");
    std::shared_ptr<Entity> prototype = MakePrototype(R"({"Entity": {"name": "Busy"}, "components": {
      "Listening": {"tag": "listening"}, "Probe": {"tag": "probe"}, "SelfRemover": {"tag": "remover"}}})");
    Journal().clear();
    std::shared_ptr<Entity> entity = Instantiate(prototype);

    // The remover stays alive until the pass ends; the listener made on demand is initialised
    // where it is made and not visited by the pass.
    EXPECT_EQ(Journal(), (Lines{"listening:Register", "listening:Initialize@Busy", "probe:Register",
                                "probe:Initialize@Busy", "remover:Register", "remover:Initialize@Busy",
                                "remover:Unregister", "remover:StillOwned", "remover:Destroyed"}));
    // Three were loaded, the remover took itself out and the EventComponent came in: 3 - 1 + 1 =
    // 3.
    ASSERT_EQ(entity->getComponents().size(), 3u);
    EXPECT_EQ(entity->GetComponent<SelfRemover>(), nullptr);
    ASSERT_NE(entity->GetComponent<EventComponent>(), nullptr);
    EXPECT_EQ(entity->GetComponent<EventComponent>()->listener.name, "Busy");
}

TEST_F(EntityTest, DestroyedDuringInitialisationIsQueuedOnce) {
    Factory::RegisterCreator<Suicidal>("Suicidal");
    // "Probe" sorts before "Suicidal", so the plain probe has had its turn when the entity is
    // destroyed, and both must be terminated.
    std::shared_ptr<Entity> prototype = MakePrototype(R"({"Entity": {"name": "Brief"}, "components": {
      "Probe": {"tag": "after"}, "Suicidal": {"tag": "suicidal"}}})");
    Journal().clear();
    std::weak_ptr<Entity> entity = Instantiate(prototype);
    EXPECT_EQ(JournalOf(":Terminate"), (Lines{"after:Terminate", "suicidal:Terminate"}));
    // Destroy already ran inside Instantiate. The test holds only a weak reference, so it is the
    // factory that keeps the entity alive until the flush.
    EXPECT_EQ(std::count(Factory::getToDestroy().begin(), Factory::getToDestroy().end(), entity.lock()), 1);
    Flush();
    EXPECT_TRUE(entity.expired());
    EXPECT_EQ(JournalOf(":Unregister").size(), 2u);
}

TEST_F(EntityTest, WeakReferencesCompareByLiveEntity) {
    auto entity = std::make_shared<Entity>();
    std::weak_ptr<Entity> a = entity, b = entity, empty;
    EXPECT_TRUE(SameEntity(a, b));
    // The temporary lives until the call returns, so this compares two live but different
    // entities.
    EXPECT_FALSE(SameEntity(a, std::make_shared<Entity>()));
    EXPECT_FALSE(SameEntity(empty, std::weak_ptr<Entity>()));
    entity.reset();
    // Both references came from the same entity, so a comparison by ownership would still call
    // them equal; this one needs a live target on both sides.
    EXPECT_FALSE(SameEntity(a, b)) << "expired references are unequal";
}

} // namespace
