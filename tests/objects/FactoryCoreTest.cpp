/*
 * Checks the factory's static state: the creators found by name, the live objects kept by id and
 * the list of objects waiting to be destroyed. An entity enters the map through AddObject and
 * joins the list when destroyed. FlushDestroyed then takes it out of the map and ClearDestroyed
 * drops the list's references, while ReleaseDestroyed covers both steps in one call. Since an
 * entity ends only with its last shared reference, the tests reset their own pointers and watch
 * through weak ones.
 */
#include "objects/Factory.h"

#include "ObjectTestSupport.h"
#include "foundation/TypeInfo.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace objtest;

namespace {

// Counted and Other differ only in type, so a dynamic cast can tell which creator made an object.
class Counted : public Component {
public:
    Counted() : Component("Counted") {}
    std::shared_ptr<IClonable> Clone() const override { return std::make_shared<Counted>(*this); }
};

class Other : public Component {
public:
    Other() : Component("Other") {}
    std::shared_ptr<IClonable> Clone() const override { return std::make_shared<Other>(*this); }
};

// Builds an entity by hand and makes it live. make_shared does not tell the entity about its
// owning pointer, so setSelf has to pass it in. The caller gets one reference and the factory map
// keeps another.
std::shared_ptr<Entity> Live(const std::string& name) {
    auto entity = std::make_shared<Entity>();
    entity->setSelf(entity);
    entity->setName(name);
    Factory::AddObject(entity);
    return entity;
}

class FactoryCoreTest : public ObjectsTest {};

TEST_F(FactoryCoreTest, CreateObjectGivesFreshObjectsOfTheRequestedFamily) {
    std::shared_ptr<Component> first = Factory::CreateObject<Component>("TransformComponent");
    std::shared_ptr<Component> second = Factory::CreateObject<Component>("TransformComponent");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getOwner(), nullptr);
    EXPECT_EQ(first->getSelf(), nullptr) << "a created object is bare";

    // "Entity" sits behind IClonable, so its IPersistable part does not start the object; the
    // conversion back still finds the whole entity.
    std::shared_ptr<IPersistable> persistable = Factory::FindCreator("Entity")->Create();
    std::shared_ptr<Entity> entity = std::dynamic_pointer_cast<Entity>(persistable);
    ASSERT_NE(entity, nullptr);
    // The casts to void pointers matter: comparing the typed pointers would convert the Entity
    // pointer to its IPersistable base first, and the two addresses would then be equal.
    EXPECT_NE(static_cast<const void*>(persistable.get()), static_cast<const void*>(entity.get()));

    // A name from another family converts to nothing, without a log line.
    EXPECT_EQ(Factory::CreateObject<Component>("Entity"), nullptr);
    EXPECT_EQ(Factory::CreateObject<Entity>("TransformComponent"), nullptr);
    EXPECT_EQ(LogText(), "");
}

TEST_F(FactoryCoreTest, UnknownNamesFindNoCreator) {
    // The names fail in different ways: one is unknown, one has the wrong case, one has a trailing
    // blank and one is empty. Lookup needs an exact match.
    for (const char* name : {"Nonexistent", "transformComponent", "TransformComponent ", ""}) {
        ClearLog();
        EXPECT_EQ(Factory::FindCreator(name), nullptr) << '"' << name << '"';
        EXPECT_EQ(LogText(), "") << "the lookup itself logs nothing";
        EXPECT_EQ(Factory::CreateObject<Component>(name), nullptr);
        EXPECT_EQ(LogText(), std::string("ERROR Factory::CreateObject: Could not create an ") + name + "\n");
    }
}

TEST_F(FactoryCoreTest, RegisteringANameAgainReplacesItsCreator) {
    Factory::RegisterCreator<Counted>("Swapped");
    // Stored weakly because a shared reference kept here would hold the old creator alive after
    // its entry is replaced.
    std::weak_ptr<Creator> old = Factory::FindCreator("Swapped");
    Factory::RegisterCreator<Other>("Swapped");
    EXPECT_TRUE(old.expired()) << "the registry held the only lasting reference";
    EXPECT_NE(std::dynamic_pointer_cast<Other>(Factory::CreateObject<Component>("Swapped")), nullptr);
}

TEST_F(FactoryCoreTest, LiveObjectsAreKeptByIncreasingIdAndFoundByExactName) {
    std::shared_ptr<Entity> first = Live("Twin");
    std::shared_ptr<Entity> other = Live("twin");
    std::shared_ptr<Entity> second = Live("Twin");
    // Each call to Live takes the next id, so if first has 10, twin gets 11 and second gets 12.
    EXPECT_EQ(other->getObjectId(), first->getObjectId() + 1);
    EXPECT_EQ(second->getObjectId(), first->getObjectId() + 2);
    EXPECT_EQ(Factory::getObjects().at(first->getObjectId()), first);

    // With two objects of the same name, the one with the lower id wins. FindObjects returns both
    // in id order and leaves out "twin", which differs in case.
    EXPECT_EQ(Factory::FindObject("Twin"), first);
    EXPECT_EQ(Factory::FindObjects("Twin"), (Factory::EntityList{first, second}));
    EXPECT_EQ(Factory::FindObject("Twin "), nullptr);
    EXPECT_TRUE(Factory::FindObjects("Nobody").empty());
}

TEST_F(FactoryCoreTest, DestroyedObjectsLeaveTheMapAtTheFlush) {
    std::shared_ptr<Entity> doomed = Live("Doomed");
    std::shared_ptr<Entity> kept = Live("Doomed");
    // The id is copied now because the pointer is reset before the map is checked.
    const std::int32_t id = doomed->getObjectId();
    std::weak_ptr<Entity> watch = doomed;
    doomed->Destroy(false);
    doomed.reset();

    EXPECT_EQ(Factory::FindObject("Doomed"), watch.lock()) << "still findable in its frame";
    // Only the map entry goes here. The entity itself lives on through the to-destroy list until
    // ClearDestroyed.
    Factory::FlushDestroyed();
    EXPECT_EQ(Factory::getObjects().count(id), 0u);
    EXPECT_EQ(Factory::FindObjects("Doomed"), (Factory::EntityList{kept}));
    EXPECT_FALSE(watch.expired()) << "the to-destroy list still holds it";
    Factory::ClearDestroyed();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(Factory::getToDestroy().empty());

    // Ids go on from where they were.
    EXPECT_GT(Live("Later")->getObjectId(), kept->getObjectId());
}

TEST_F(FactoryCoreTest, TheFlushErasesOnlyTheEntryThatHoldsTheQueuedEntity) {
    std::shared_ptr<Entity> bystander = Live("Bystander");
    std::shared_ptr<Entity> parent = Instantiate(MakePrototype(R"({"Entity": {"name": "Parent"},
      "components": {"ObjectHierarchyComponent": {"childs": [{"Entity": {"name": "Child"}}]}}})"));
    std::shared_ptr<Entity> child = parent->GetComponent<ObjectHierarchyComponent>()->FindChild("Child");
    ASSERT_TRUE(child);
    // A scene's properties may give a child the id a live object has.
    child->setObjectId(bystander->getObjectId());
    child->Destroy(false);
    // The queued child now carries the id under which the map holds the bystander. Erasing by id
    // alone would remove the bystander, so the flush also has to compare the entity stored there.
    ASSERT_EQ(Factory::getToDestroy(), (Factory::EntityList{child}));

    Factory::ReleaseDestroyed();
    EXPECT_EQ(Factory::getObjects().at(bystander->getObjectId()), bystander);
    EXPECT_EQ(Factory::getObjects().at(parent->getObjectId()), parent);
    EXPECT_TRUE(Factory::getToDestroy().empty());
}

TEST_F(FactoryCoreTest, EntitiesDestroyedWhileTheListIsReleasedAreReleasedToo) {
    // The parent's hierarchy keeps the child; when the parent goes at the flush, its destructor
    // terminates the child, which queues it behind the list being emptied.
    std::shared_ptr<Entity> prototype = MakePrototype(R"({"Entity": {"name": "Parent"},
      "components": {"ObjectHierarchyComponent": {"childs": [{"Entity": {"name": "Child"},
                                                                "components": {"Probe": {"tag": "child"}}}]}}})");
    std::shared_ptr<Entity> parent = Instantiate(prototype);
    Journal().clear();
    const std::int32_t id = parent->getObjectId();
    std::weak_ptr<Entity> watch = parent;
    // Queues the parent without calling Destroy on it, so the child has not been terminated when
    // the release begins.
    Factory::QueueDestroy(parent);
    parent.reset();
    Factory::FlushDestroyed();
    EXPECT_EQ(Factory::getObjects().count(id), 0u);
    // Dropping the parent queues the child while the list is being emptied, so a single pass over
    // the old contents would leave the child behind.
    Factory::ClearDestroyed();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(Factory::getToDestroy().empty());
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"child:Terminate", "child:Unregister", "child:Destroyed"}));
}

// Destroys a named live object when its entity is released.
class Destroyer : public Component {
public:
    Destroyer() : Component("Destroyer") {}
    std::shared_ptr<IClonable> Clone() const override { return std::make_shared<Destroyer>(*this); }
    // Runs when the owner is released, which is after the map was flushed for it. The victim is
    // therefore queued too late for that flush and needs another one.
    void Unregister() override {
        if (std::shared_ptr<Entity> victim = Factory::FindObject(victimName))
            victim->Destroy(false);
    }
    std::string victimName;
};

TEST_F(FactoryCoreTest, LiveObjectsDestroyedDuringTheReleaseLeaveTheMapToo) {
    std::shared_ptr<Entity> victim = Live("Victim");
    std::weak_ptr<Entity> watchVictim = victim;
    // Leaves the factory map as the only owner of the victim, so its expiry shows that the factory
    // let go of it.
    victim.reset();

    auto killer = std::make_shared<Entity>();
    killer->setSelf(killer);
    auto destroyer = std::make_shared<Destroyer>();
    destroyer->victimName = "Victim";
    killer->AddComponent(destroyer);
    destroyer.reset();
    Factory::AddObject(killer);
    killer->Destroy(false);
    killer.reset();

    // Clearing the list repeatedly would not be enough here, because the victim would stay
    // findable in the map. The release has to flush the map again for objects queued on the way.
    Flush();
    EXPECT_EQ(Factory::FindObject("Victim"), nullptr);
    EXPECT_TRUE(watchVictim.expired());
    EXPECT_TRUE(Factory::getToDestroy().empty());
}

} // namespace
