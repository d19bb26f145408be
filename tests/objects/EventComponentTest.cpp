/*
 * Checks how events reach entities, whether they are sent to one entity or broadcast through the
 * dispatcher. The fixture registers two listening components, and a JSON prototype is instantiated
 * as a house that holds a room and an attic. Handlers subscribe while the entities initialise and
 * write tagged lines to a shared journal, which the tests compare with the expected receivers and
 * their order. Tests clear the journal just before the step they measure and compare listener
 * counts with one taken beforehand, so what happened earlier does not affect the result.
 */
#include "objects/EventComponent.h"

#include "ObjectTestSupport.h"
#include "foundation/events/EventDispatcher.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace objtest;

namespace {

using Lines = std::vector<std::string>;

// Delivered to one entity.
class Knock : public kesh::Event {
public:
    int answers = 0;
};

// Broadcast.
class Shout : public kesh::Event {};

// Subscribes from Initialize, as game components do.
class Hearing : public Probe {
public:
    std::shared_ptr<IClonable> Clone() const override { return std::make_shared<Hearing>(*this); }
    void Initialize() override {
        Probe::Initialize();
        // The house lists no EventComponent, so asking for the listener here is what brings one
        // into being. Components on the same entity get the same handler object.
        kesh::ListenerHandler& listener = getOwner()->getEventListener();
        listener.AddHandler<Hearing, Knock>(this, &Hearing::OnKnock);
        listener.Subscribe<Hearing, Shout>(this, &Hearing::OnShout);
    }
    void OnKnock(Knock& knock) {
        // The event arrives by non-const reference, so this count is visible to the sender after
        // SendEvent returns.
        ++knock.answers;
        Note("Knock");
    }
    void OnShout(Shout&) { Note("Shout"); }
};

// Initialize is inherited, so it subscribes with Hearing as the handler type. Clone must be
// overridden again, or a copy of this component would be a plain Hearing.
class HearingToo : public Hearing {
public:
    std::shared_ptr<IClonable> Clone() const override { return std::make_shared<HearingToo>(*this); }
};

// The Attic carries a plain Probe that does not ask for a listener, so it serves as the entity
// without an EventComponent.
const char* const kHouse = R"({"Entity": {"name": "House"}, "components": {
  "Hearing": {"tag": "house"}, "HearingToo": {"tag": "house too"},
  "ObjectHierarchyComponent": {"childs": [
    {"Entity": {"name": "Room"}, "components": {"Hearing": {"tag": "room"}}},
    {"Entity": {"name": "Attic"}, "components": {"Probe": {"tag": "attic"}}}]}}})";

// Counts registrations with the dispatcher. An entity counts once, however many of its components
// handle the event.
std::size_t ListenersOf(const TypeInfo& type) {
    return kesh::EventDispatcher::getInstance().GetListeners(type).size();
}

void Broadcast() {
    Shout shout;
    kesh::EventDispatcher::getInstance().SendEvent(shout);
}

class EventComponentTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        Factory::RegisterCreator<Hearing>("Hearing");
        Factory::RegisterCreator<HearingToo>("HearingToo");
    }
};

TEST_F(EventComponentTest, EventSentToAChildReachesOnlyItsListener) {
    std::shared_ptr<Entity> house = Instantiate(MakePrototype(kHouse));
    auto hierarchy = house->GetComponent<ObjectHierarchyComponent>();
    Journal().clear();

    Knock knock;
    hierarchy->FindChild("Room")->SendEvent(knock);
    EXPECT_EQ(JournalOf(":Knock"), (Lines{"room:Knock"}));
    EXPECT_EQ(knock.answers, 1) << "receivers write into the event";

    // Both components of the house share its one listener, in subscription order.
    Journal().clear();
    house->SendEvent(knock);
    EXPECT_EQ(JournalOf(":Knock"), (Lines{"house:Knock", "house too:Knock"}));

    // No EventComponent: nothing happens and none is made.
    std::shared_ptr<Entity> attic = hierarchy->FindChild("Attic");
    // Taken before sending, so that a component created by SendEvent itself would show up as a
    // larger count.
    const std::size_t components = attic->getComponents().size();
    attic->SendEvent(knock);
    EXPECT_EQ(attic->getComponents().size(), components);
    EXPECT_EQ(attic->GetComponent<EventComponent>(), nullptr);
}

TEST_F(EventComponentTest, BroadcastsReachEachListeningEntityOnceRegistered) {
    const std::size_t before = ListenersOf(TypeInfo::get<Shout>());
    std::shared_ptr<Entity> house = Instantiate(MakePrototype(kHouse));
    // The house has two Shout handlers and the room one, but the count grows by 2 rather than 3
    // because the two house handlers share one listener.
    EXPECT_EQ(ListenersOf(TypeInfo::get<Shout>()), before + 2) << "one registration per entity";
    Journal().clear();
    Broadcast();
    // "Hearing" sorts before the hierarchy, so the house registers before its room.
    EXPECT_EQ(JournalOf(":Shout"), (Lines{"house:Shout", "house too:Shout", "room:Shout"}));
}

TEST_F(EventComponentTest, DeactivatedComponentMakesItsEntityDeaf) {
    std::shared_ptr<Entity> house = Instantiate(MakePrototype(kHouse));
    auto events = house->GetComponent<EventComponent>();
    // Switches off the listener of this entity alone. Direct events and broadcasts both stop for
    // the house, while the room inside it has its own listener and still hears.
    events->SetActive(false);
    Journal().clear();
    Knock knock;
    house->SendEvent(knock);
    Broadcast();
    EXPECT_EQ(JournalOf("house:Knock"), Lines{});
    EXPECT_EQ(JournalOf("house:Shout"), Lines{});
    EXPECT_EQ(JournalOf("room:Shout"), (Lines{"room:Shout"}));

    events->SetActive(true);
    Journal().clear();
    house->SendEvent(knock);
    Broadcast();
    EXPECT_EQ(JournalOf("house:Knock"), (Lines{"house:Knock"}));
    EXPECT_EQ(JournalOf("house:Shout"), (Lines{"house:Shout"}));
}

TEST_F(EventComponentTest, ListenerIsNamedAfterItsEntityAtInitialisation) {
    std::shared_ptr<Entity> house = Instantiate(MakePrototype(kHouse));
    house->setName("Renamed");
    // The listener took its name during initialisation, so a later setName on the entity does not
    // reach it.
    EXPECT_EQ(house->getEventListener().GetName(), "House");

    // Loaded "active": false leaves the listener enabled; only SetActive couples the two.
    std::shared_ptr<Entity> quiet = Instantiate(MakePrototype(
        R"({"Entity": {"name": "Quiet"}, "components": {"EventComponent": {"active": false}}})"));
    EXPECT_FALSE(quiet->GetComponent<EventComponent>()->active);
    EXPECT_TRUE(quiet->getEventListener().enabled);
}

TEST_F(EventComponentTest, ReleasedEntityStopsListening) {
    const std::size_t before = ListenersOf(TypeInfo::get<Shout>());
    // Held weakly so that the test does not keep the house alive; a shared reference here would
    // stop it from expiring at the Flush.
    std::weak_ptr<Entity> house = Instantiate(MakePrototype(kHouse));
    house.lock()->Destroy(false);
    Journal().clear();
    Broadcast();
    EXPECT_FALSE(JournalOf("house:Shout").empty()) << "a destroyed entity hears until it is released";

    Flush();
    ASSERT_TRUE(house.expired());
    EXPECT_EQ(ListenersOf(TypeInfo::get<Shout>()), before);
    Journal().clear();
    Broadcast();
    EXPECT_EQ(JournalOf(":Shout"), Lines{});
}

TEST_F(EventComponentTest, ListenerOnDemandDoesNotDependOnTheCreatorTable) {
    // A creator table whose "EventComponent" makes something else must not break the entity.
    Factory::RegisterCreator<TransformComponent>("EventComponent");
    auto entity = std::make_shared<Entity>();
    entity->setSelf(entity);
    entity->setName("Lonely");
    kesh::ListenerHandler& listener = entity->getEventListener();
    auto events = entity->GetComponent<EventComponent>();
    ASSERT_NE(events, nullptr);
    // The returned reference points into the component itself, so it is valid only as long as that
    // component lives.
    EXPECT_EQ(&listener, &events->listener);
    EXPECT_EQ(listener.GetName(), "Lonely") << "initialised where it is made";
    EXPECT_EQ(events->getSelf(), nullptr);
    EXPECT_EQ(&entity->getEventListener(), &listener) << "made once";
    // The creator table is static and shared, so the standard creators are registered again to
    // undo the replacement made above.
    Factory::RegisterCreators();
}

} // namespace
