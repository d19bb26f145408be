/*
 * Runs archetypes and scenes through the factory from JSON files that the tests write into a data
 * folder. LoadAllArchetypes turns files into prototypes, and LoadScene sweeps the old objects,
 * creates new ones from the prototypes, binds their references by scene id, then registers and
 * initialises them. Sweep, flush and shutdown take objects down again, and several components
 * defined here call back into the factory from their teardown to disturb those loops. Log, journal
 * and factory state are shared, so the fixture resets them and the tests clear log or journal
 * before a step they measure.
 */
#include "objects/Archetype.h"
#include "objects/CogPath.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/ResourceManager.h"
#include "objects/TransformComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/Vector2.h"
#include "objects/SceneTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Keeps a growing list of references; each Links element is appended without reserving, so the
// list reallocates while the scene's objects are being created.
class LinkListComponent : public Component {
public:
    LinkListComponent() : Component("LinkListComponent") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // Appending one item at a time makes the vector grow in steps, and each growth moves the
    // earlier CogPath objects to new addresses. A pointer kept to an element from before the
    // growth would dangle.
    bool ReadEditable(const Json::Value& object) override {
        Utils::LoadVectorItems(object["Links"], links);
        return false;
    }
    std::vector<Factory::CogPath> links;
};

// While its entity is torn down it looks at the live objects and destroys every "Lamp".
class WatcherComponent : public Component {
public:
    WatcherComponent() : Component("WatcherComponent") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // Writes down the number of live objects first, so the journal shows whether the registry had
    // already been emptied when this teardown ran.
    void Terminate() override {
        ProbeJournal().push_back("watcher sees " + std::to_string(Factory::getObjects().size()));
        for (const std::shared_ptr<Entity>& lamp : Factory::FindObjects("Lamp"))
            lamp->Destroy(false);
    }
};

// Its teardown makes a new object, as an effect left behind by a dying object would.
class SpawnerComponent : public Component {
public:
    SpawnerComponent() : Component("SpawnerComponent") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Terminate() override {
        std::shared_ptr<Entity> spark = Factory::CreateArchetype("spark", true);
        // Adds 1 only if the archetype could be created, so the counter tells a successful spawn
        // from a failed one.
        made += spark != nullptr;
        // Kept weakly, so that this static does not prolong the life of the spark and a test can
        // see it expire.
        spawned = spark;
    }
    // Both are static because the spawner is already gone when a test reads them. SetUp resets the
    // counter.
    static inline int made = 0;
    static inline std::weak_ptr<Entity> spawned;
};

// Each one leaves another of its kind behind when it goes.
class EchoComponent : public Component {
public:
    EchoComponent() : Component("EchoComponent") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // Destroying an echo always asks for the next one, so a loop that runs until no objects are
    // left would not end by itself.
    void Terminate() override { Factory::CreateArchetype("echo", true); }
};

namespace {

const char* const kGuard = R"({"Entity": {"name": "Guard", "persistent": false}, "components": {
    "TransformComponent": {"translation": [0, 0], "scale": [1, 1], "orientation": 0},
    "ScenarioProbeComponent": {"tag": "guard"}}})";
// The scale of 2 differs from the guard's 1, which lets a test see that overriding only the
// translation keeps the archetype's scale.
const char* const kLamp = R"({"Entity": {"name": "Lamp"}, "components": {
    "TransformComponent": {"translation": [1, 1], "scale": [2, 2], "orientation": 0},
    "ScenarioProbeComponent": {"tag": "lamp"}}})";
// The tower has no TransformComponent, so it also serves as the archetype that cannot be placed at
// a position. Its Flag is a child in the hierarchy and not an object of its own in the factory's
// map.
const char* const kTower = R"({"Entity": {"name": "Tower"}, "components": {
    "ScenarioProbeComponent": {"tag": "tower"},
    "ObjectHierarchyComponent": {"childs": [{"Entity": {"name": "Flag"},
        "components": {"ScenarioProbeComponent": {"tag": "flag"}}}]}}})";

// References by scene id, an unknown archetype, a transform override, a child's override and an
// object without properties.
const char* const kScene = R"({"objects": [
    {"archetype": "guard", "properties": {"CogPath": {"name": "Sentry", "id": 5},
        "class ScenarioProbeComponent": {"Target": {"name": "Beacon", "id": 9}}}},
    {"archetype": "ghost", "properties": {"CogPath": {"name": "Ghost", "id": 7}}},
    {"archetype": "lamp", "properties": {"CogPath": {"name": "Beacon", "id": 9},
        "class TransformComponent": {"Transform": {"translation": [3, 4]}},
        "class ScenarioProbeComponent": {"Target": {"name": "Nobody", "id": 42}}}},
    {"archetype": "tower", "properties": {"CogPath": {"name": "Keep", "id": 2},
        "class ObjectHierarchyComponent": {"child_data": [{"CogPath": {"name": "Flag", "id": 0},
            "class ScenarioProbeComponent": {"Target": {"name": "Sentry", "id": 5}}}]}}},
    {"archetype": "lamp"}
]})";

class FactorySceneTest : public testing::Test {
protected:
    void SetUp() override {
        // Starts from an empty factory whatever ran before. Shutdown also drops the creators, so
        // they have to be registered after it, and before the archetypes are loaded.
        Factory::Shutdown();
        ResourceManager::getInstance().Shutdown();
        Factory::RegisterCreators();
        Factory::RegisterCreator<ScenarioProbeComponent>("ScenarioProbeComponent");
        Factory::RegisterCreator<LinkListComponent>("LinkListComponent");
        Factory::RegisterCreator<WatcherComponent>("WatcherComponent");
        Factory::RegisterCreator<SpawnerComponent>("SpawnerComponent");
        Factory::RegisterCreator<EchoComponent>("EchoComponent");
        folder.Write("arch/guard.json", kGuard);
        folder.Write("arch/lamp.json", kLamp);
        folder.Write("arch/tower.json", kTower);
        // An archetype's path is made of file_path, name and extension, so "guard" becomes the
        // folder root followed by arch/guard.json. No file is written for "missing", which gives
        // the tests a failed load among good ones.
        listPath =
            folder.Write("list.json", R"({"file_path": ")" + folder.root + R"(arch/", "extension": ".json",
            "Archetypes": ["guard", "lamp", "missing", "tower"]})");
        // Cleared before loading and not after, because the first test reads the messages that
        // this load produces.
        ClearLog();
        Factory::LoadAllArchetypes(listPath);
        ProbeJournal().clear();
        SpawnerComponent::made = 0;
    }
    void TearDown() override {
        // Releases what the test destroyed while the creators and archetypes are still there.
        Flush();
        Factory::Shutdown();
        ResourceManager::getInstance().Shutdown();
    }
    static void Flush() { Factory::ReleaseDestroyed(); }
    // Returns the entity the probe's reference is bound to, or null when the reference matched
    // nothing. The entity must have a ScenarioProbeComponent.
    static std::shared_ptr<Entity> ProbeTarget(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<ScenarioProbeComponent>()->target.get().getEntity();
    }

    DataFolder folder{"factory-scenes"};
    std::string listPath;
};

TEST_F(FactorySceneTest, ArchetypesLoadAsPrototypesAndMissingFilesAreLoggedOnce) {
    const std::string log = LogText();
    EXPECT_NE(log.find("ResourceManager::ResourceStorage::Add<class Factory::Archetype>: \"guard\"\n"),
              std::string::npos);
    EXPECT_NE(log.find("ResourceManager::ResourceStorage::Add<class Factory::Archetype>: \"tower\"\n"),
              std::string::npos);
    EXPECT_NE(log.find("ERROR Parser::ParseFile: Unable to open the file \"" + folder.root +
                       "arch/missing.json\"\n"),
              std::string::npos);
    // Two line breaks in a row would mean that some message was logged empty or ended twice.
    EXPECT_EQ(log.find("\n\n"), std::string::npos) << log;

    auto guard = Factory::getArchetype("guard");
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->GetPath(), folder.root + "arch/guard.json");
    // Reload replaces the prototype, so the checks after it ask the archetype again and do not use
    // this name.
    const std::shared_ptr<Entity>& prototype = guard->getPrototype();
    EXPECT_TRUE(prototype->isPrototype());
    EXPECT_FALSE(prototype->isAlive());
    EXPECT_EQ(prototype->getArchetypeName(), "guard");
    EXPECT_EQ(prototype->getName(), "Guard");
    // A file that cannot be opened leaves no resource behind, not even an empty archetype.
    EXPECT_EQ(ResourceManager::getInstance().getResource<Factory::Archetype>("missing"), nullptr);

    // Re-binding visits the archetypes in name order and each prototype's components in list order;
    // the tower's hierarchy passes it on to its child before the tower's own probe.
    Factory::ReloadArchetypeResources();
    // kTower writes its probe first, but Json::Value keeps members sorted by name.
    // ObjectHierarchyComponent therefore comes before ScenarioProbeComponent, and flag is reloaded
    // before tower.
    EXPECT_EQ(ProbeJournal(),
              (std::vector<std::string>{"reload guard", "reload lamp", "reload flag", "reload tower"}));

    // Reloading builds a new prototype from the file and keeps the archetype name; a file that no
    // longer parses leaves the archetype as it was.
    folder.Write("arch/guard.json", R"({"Entity": {"name": "Warden"}, "components": {
        "ScenarioProbeComponent": {"tag": "warden"}}})");
    ProbeJournal().clear();
    guard->Reload();
    EXPECT_EQ(guard->getPrototype()->getName(), "Warden");
    EXPECT_EQ(guard->getPrototype()->getArchetypeName(), "guard");
    EXPECT_TRUE(guard->getPrototype()->isPrototype());
    EXPECT_EQ(ProbeJournal(), std::vector<std::string>{"reload warden"});
    EXPECT_EQ(guard->Save()["Entity"]["name"], "Warden");
    // The broken file must not cost the archetype its last good prototype: the parser's message is
    // logged behind the Reload prefix and Warden stays.
    folder.Write("arch/guard.json", "{ not json");
    ClearLog();
    guard->Reload();
    EXPECT_EQ(LogText(),
              "ERROR Factory::Archetype::Reload: ERROR Parser::ParseFile: Unable to parse the file \"" +
                  folder.root + "arch/guard.json\" correctly\n");
    EXPECT_EQ(guard->getPrototype()->getName(), "Warden");

    // Without any archetype the resource manager's error is logged and nothing else happens.
    ResourceManager::getInstance().Shutdown();
    ClearLog();
    Factory::ReloadArchetypeResources();
    EXPECT_EQ(LogText(),
              "ResourceManager::getResourceStorage: The requested resource is not registered in the "
              "resource manager.\n");
    ClearLog();
    Factory::LoadAllArchetypes(folder.root + "nowhere.json");
    EXPECT_EQ(LogText(),
              "ERROR Parser::ParseFile: Unable to open the file \"" + folder.root + "nowhere.json\"\n");
}

TEST_F(FactorySceneTest, SceneCreatesObjectsResolvesReferencesThenRegistersAllBeforeInitialising) {
    const std::string scenePath = folder.Write("level.json", kScene);
    ClearLog();
    // An unknown archetype does not fail the load. The "ghost" entry is skipped with two warnings
    // and the remaining objects are still created.
    ASSERT_TRUE(Factory::LoadScene(scenePath));
    EXPECT_EQ(LogText(),
              "Factory::LoadScene: Loading scene \"" + scenePath +
                  "\"\n"
                  "WARNING ResourceManager::getResource<class Factory::Archetype>: Trying to get \"ghost\" "
                  "and does not exist, returning nullptr.\n"
                  "WARNING Factory::CreateArchetype: Unable to create the archetype\"ghost\"\n");

    auto sentry = Factory::FindObject("Sentry");
    auto beacon = Factory::FindObject("Beacon");
    auto keep = Factory::FindObject("Keep");
    auto lamp = Factory::FindObject("Lamp");
    ASSERT_TRUE(sentry && beacon && keep && lamp);
    EXPECT_EQ(Factory::FindObject("Ghost"), nullptr);
    // Children live in their parent's hierarchy and not in the factory's map, so the search by
    // name misses Flag even though it was created.
    EXPECT_EQ(Factory::FindObject("Flag"), nullptr);

    // Object ids in creation order; the unknown archetype takes none.
    const std::int32_t base = sentry->getObjectId();
    EXPECT_EQ(beacon->getObjectId(), base + 1);
    EXPECT_EQ(keep->getObjectId(), base + 2);
    EXPECT_EQ(lamp->getObjectId(), base + 3);
    EXPECT_EQ(Factory::GetSceneId(sentry), 5);
    EXPECT_EQ(Factory::GetSceneId(beacon), 9);
    EXPECT_EQ(Factory::GetSceneId(keep), 2);
    // The last lamp has no properties and so no id in the file. It reads back its own object id,
    // unlike objects created at run time, which give -1.
    EXPECT_EQ(Factory::GetSceneId(lamp), base + 3);
    EXPECT_EQ(lamp->getArchetypeName(), "lamp");

    // A bound reference holds the object id; one that matches nothing keeps its scene id.
    const Factory::CogPath& toBeacon = sentry->GetComponent<ScenarioProbeComponent>()->target.get();
    EXPECT_EQ(toBeacon.getEntity(), beacon);
    // The file says 9, Beacon's scene id. Binding replaces it with Beacon's object id, which is
    // base + 1 here.
    EXPECT_EQ(toBeacon.getId(), beacon->getObjectId());
    const Factory::CogPath& toNobody = beacon->GetComponent<ScenarioProbeComponent>()->target.get();
    EXPECT_EQ(toNobody.getEntity(), nullptr);
    EXPECT_EQ(toNobody.getId(), 42);
    std::shared_ptr<Entity> flag = keep->GetComponent<ObjectHierarchyComponent>()->FindChild("Flag");
    ASSERT_TRUE(flag);
    // The override reaches the child through the hierarchy's child_data, and its reference is
    // bound together with those of the top-level objects.
    EXPECT_EQ(ProbeTarget(flag), sentry);

    const Transform& placed = beacon->GetComponent<TransformComponent>()->transform.get();
    EXPECT_EQ(placed.translation.x, 3.0f);
    EXPECT_EQ(placed.translation.y, 4.0f);
    // The scene overrides only the translation, so the scale still comes from the lamp archetype.
    EXPECT_EQ(placed.scale.x, 2.0f);

    // Scene objects register before any initialises; the tower brings its child live while it
    // initialises its hierarchy, which comes before its probe by name.
    EXPECT_EQ(ProbeJournal(),
              (std::vector<std::string>{
                  "register Sentry", "register Beacon", "register Keep", "register Lamp",
                  "initialize Sentry -> Beacon", "initialize Beacon -> none", "register Flag",
                  "initialize Flag -> Sentry", "initialize Keep -> none", "initialize Lamp -> none"}));
}

TEST_F(FactorySceneTest, ReferencesBindToTheFirstObjectWithTheirSceneId) {
    // Two objects share id 3; a name without id reads as 0; an unset reference (-1) finds the
    // object whose scene id reads back as -1.
    ASSERT_TRUE(Factory::LoadScene(folder.Write("ids.json", R"({"objects": [
        {"archetype": "guard", "properties": {"CogPath": {"name": "First", "id": 3},
            "class ScenarioProbeComponent": {"Target": {"name": "Zero", "id": 0}}}},
        {"archetype": "guard", "properties": {"CogPath": {"name": "Second", "id": 3},
            "class ScenarioProbeComponent": {"Target": {"name": "First", "id": 3}}}},
        {"archetype": "lamp", "properties": {"CogPath": {"name": "Unnamed", "id": 4294967295}}},
        {"archetype": "lamp", "properties": {"CogPath": {"name": "Zero", "id": 0},
            "class ScenarioProbeComponent": {"Target": {"name": "First"}}}}]})")));
    // Binding goes by id and ignores names. Second asks for 3 and gets First, which was created
    // earlier with the same id. Unnamed has the scene id 4294967295, which as a signed 32-bit
    // number is -1, the value of its own unset target, so it refers to itself. Zero names First
    // but gives no id, which reads as 0, so it also finds itself.
    struct Case {
        const char* object;
        const char* target;
    } cases[] = {{"First", "Zero"}, {"Second", "First"}, {"Unnamed", "Unnamed"}, {"Zero", "Zero"}};
    for (const Case& c : cases) {
        std::shared_ptr<Entity> target = ProbeTarget(Factory::FindObject(c.object));
        // Checked separately because two failed lookups would both give null and compare as equal.
        ASSERT_TRUE(target) << c.object;
        EXPECT_EQ(target, Factory::FindObject(c.target)) << c.object;
    }
    // Sharing an id does not change it: Second still reads back 3 although no reference can reach
    // it by that number.
    EXPECT_EQ(Factory::GetSceneId(Factory::FindObject("Second")), 3);
    EXPECT_EQ(Factory::GetSceneId(Factory::FindObject("Unnamed")), -1);
}

TEST_F(FactorySceneTest, NextSceneDestroysTheOldOnesWhichStayFindableUntilTheFlush) {
    ASSERT_TRUE(Factory::LoadScene(folder.Write("level.json", kScene)));
    auto oldSentry = Factory::FindObject("Sentry");
    // The scene's four objects take base to base + 3, and the ids below are counted on from there.
    const std::int32_t base = oldSentry->getObjectId();

    // Run-time objects have no scene id; a persistent one survives the next scene.
    auto spare = Factory::CreateArchetype("lamp", true);
    auto keeper = Factory::CreateArchetypeAt("guard", Vector2(7, 8));
    // The guard archetype is not persistent, so the flag is set on this one object after it was
    // created.
    keeper->setPersistent(true);
    EXPECT_EQ(spare->getObjectId(), base + 4);
    EXPECT_EQ(keeper->getObjectId(), base + 5);
    EXPECT_EQ(Factory::GetSceneId(spare), -1);
    // CreateArchetypeAt replaces the translation of 0, 0 from the archetype with the position
    // given.
    EXPECT_EQ(keeper->GetComponent<TransformComponent>()->transform.get().translation.x, 7.0f);
    // Without a transform there is nothing to place.
    EXPECT_EQ(Factory::CreateArchetypeAt("tower", Vector2(7, 8))->getName(), "Tower");

    ProbeJournal().clear();
    ASSERT_TRUE(Factory::LoadScene(folder.Write("second.json", R"({"objects": [
        {"archetype": "guard", "properties": {"CogPath": {"name": "Sentry", "id": 5}}}]})")));
    // The list is in id order, so the last entry is the Sentry of the new scene.
    auto newSentry = Factory::FindObjects("Sentry").back();
    // Spare and keeper took base + 4 and base + 5 and the tower base + 6, so the new Sentry gets
    // base + 7.
    EXPECT_EQ(newSentry->getObjectId(), base + 7);
    EXPECT_EQ(Factory::FindObjects("Sentry").size(), 2u);
    // Until the flush, the old Sentry is still in the map with the lower id, so a search by name
    // finds the dying object first.
    EXPECT_EQ(Factory::FindObject("Sentry"), oldSentry);
    EXPECT_FALSE(oldSentry->isAlive());
    EXPECT_FALSE(spare->isAlive());
    EXPECT_TRUE(keeper->isAlive());
    // Scene ids belong to the scene loaded last, so the old Sentry no longer has one.
    EXPECT_EQ(Factory::GetSceneId(oldSentry), -1);
    EXPECT_EQ(Factory::GetSceneId(newSentry), 5);
    // The sweep comes before anything of the new scene is registered, and it starts with the
    // lowest object id.
    EXPECT_EQ(ProbeJournal().front(), "terminate Sentry");

    Flush();
    EXPECT_EQ(Factory::FindObject("Sentry"), newSentry);
    EXPECT_EQ(Factory::FindObject("Beacon"), nullptr);
    EXPECT_EQ(Factory::FindObject("Guard"), keeper);
    // The new Sentry and the persistent keeper are left.
    EXPECT_EQ(Factory::getObjects().size(), 2u);

    // A scene without objects only sweeps.
    ASSERT_TRUE(Factory::LoadScene(folder.Write("empty.json", R"({"objects": []})")));
    Flush();
    // Only the keeper remains, as the second Sentry was not persistent.
    EXPECT_EQ(Factory::getObjects().size(), 1u);
    // Ids are not reused: the empty scene took none, so the count goes on after base + 7.
    EXPECT_EQ(Factory::CreateArchetype("guard", true)->getObjectId(), base + 8);
}

TEST_F(FactorySceneTest, FailedLoadTakesBackTheObjectsItCreated) {
    // Stands for an object of the previous scene. It survives a file that cannot be opened but not
    // one that fails halfway.
    auto bystander = Factory::CreateArchetype("lamp", true);
    ClearLog();
    // The file is missing: nothing is created or destroyed.
    EXPECT_FALSE(Factory::LoadScene(folder.root + "absent.json"));
    EXPECT_EQ(LogText(), "Factory::LoadScene: Loading scene \"" + folder.root + "absent.json\"\n" +
                             "ERROR Parser::ParseFile: Unable to open the file \"" + folder.root +
                             "absent.json\"\n");
    EXPECT_TRUE(bystander->isAlive());

    // A negative id does not convert: the load stops after two objects exist.
    ProbeJournal().clear();
    ClearLog();
    // The second object's id is the one that fails, so one object is complete, one is half set up
    // and the third is not reached.
    EXPECT_FALSE(Factory::LoadScene(folder.Write("bad.json", R"({"objects": [
        {"archetype": "guard", "properties": {"CogPath": {"name": "Early", "id": 1}}},
        {"archetype": "lamp", "properties": {"CogPath": {"name": "Broken", "id": -3}}},
        {"archetype": "lamp", "properties": {"CogPath": {"name": "Late", "id": 3}}}]})")));
    const std::string log = LogText();
    // Searching backwards from position 0 can match only at the start, so this checks the first
    // line of the log.
    EXPECT_EQ(log.rfind("Factory::LoadScene: Loading scene \"", 0), 0u);
    // One line announces the load and one reports the error, so the failure is logged a single
    // time.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    // The sweep ran before the objects were read, and a failure later on does not bring the old
    // scene back.
    EXPECT_FALSE(bystander->isAlive());

    auto early = Factory::FindObject("Early");
    auto broken = Factory::FindObject("Broken");
    ASSERT_TRUE(early && broken);
    EXPECT_FALSE(early->isAlive());
    EXPECT_FALSE(broken->isAlive());
    // Broken already had its object id and its name when the conversion failed, so it has to be
    // taken back together with Early.
    EXPECT_EQ(broken->getObjectId(), early->getObjectId() + 1);
    EXPECT_EQ(Factory::FindObject("Late"), nullptr);
    // Nothing of the failed scene was registered or initialised.
    EXPECT_EQ(ProbeJournal(),
              (std::vector<std::string>{"terminate Lamp", "terminate Early", "terminate Broken"}));

    // The objects taken back are only queued by the failed load. They leave the map here like
    // other destroyed ones.
    Flush();
    EXPECT_TRUE(Factory::getObjects().empty());
}

TEST_F(FactorySceneTest, ReferencesInGrowingListsNeverLeaveDanglingEntries) {
    folder.Write("arch/relay.json", R"({"Entity": {"name": "Relay"}, "components": {
        "LinkListComponent": {}, "ScenarioProbeComponent": {}}})");
    Factory::LoadAllArchetypes(
        folder.Write("relays.json", R"({"file_path": ")" + folder.root +
                                        R"(arch/", "extension": ".json", "Archetypes": ["relay"]})"));
    // Every relay refers to the first one and carries a list of references that reallocates
    // while the scene is built.
    Json::Value scene;
    for (int object = 1; object <= 20; ++object) {
        Json::Value element;
        element["archetype"] = "relay";
        Json::Value& properties = element["properties"];
        properties["CogPath"]["name"] = "Relay" + std::to_string(object);
        properties["CogPath"]["id"] = object;
        // No name is given, since the id alone decides the binding. Id 1 belongs to Relay1.
        properties["class ScenarioProbeComponent"]["Target"]["id"] = 1;
        // The link ids run from 1 to 20 and wrap around: object 1 starts at 2, while object 20
        // starts at 1 because 20 % 20 is 0. Forty items per list make the vector reallocate
        // several times.
        for (int link = 0; link < 40; ++link)
            properties["class LinkListComponent"]["Links"][link]["id"] = 1 + (object + link) % 20;
        scene["objects"].append(element);
    }
    ASSERT_TRUE(Factory::LoadScene(folder.Write("relays-scene.json", scene.toStyledString())));

    auto first = Factory::FindObject("Relay1");
    for (int object = 1; object <= 20; ++object) {
        auto relay = Factory::FindObject("Relay" + std::to_string(object));
        ASSERT_TRUE(relay);
        EXPECT_EQ(ProbeTarget(relay), first);
        // Each list keeps its full length, so binding the references neither drops nor repeats an
        // item.
        EXPECT_EQ(relay->GetComponent<LinkListComponent>()->links.size(), 40u);
    }
    // Every pending entry still points at a live reference; AddressSanitizer checks the reads.
    for (Factory::CogPath* pending : Factory::getSceneContext()->pending) {
        // A slot may be null, so it has to be tested before it is read.
        if (pending) {
            // The read through the pointer is the real test, as it touches the reference's memory.
            // The bound holds in any case, since -1 is the value of an unset reference.
            EXPECT_GE(pending->getId(), -1);
        }
    }
}

TEST_F(FactorySceneTest, TheSweepReachesObjectsMadeWhileItRuns) {
    folder.Write("arch/spawner.json",
                 R"({"Entity": {"name": "Spawner"}, "components": {"SpawnerComponent": {}}})");
    folder.Write("arch/spark.json",
                 R"({"Entity": {"name": "Spark"}, "components": {"TransformComponent": {}}})");
    folder.Write("arch/echo.json", R"({"Entity": {"name": "Echo"}, "components": {"EchoComponent": {}}})");
    Factory::LoadAllArchetypes(folder.Write("sweep.json", R"({"file_path": ")" + folder.root +
                                                              R"(arch/", "extension": ".json",
        "Archetypes": ["spawner", "spark", "echo"]})"));
    // The spawner is created before the lamp and gets the lower id, so the sweep destroys it first
    // and the spark appears while the lamp is still ahead.
    Factory::CreateArchetype("spawner", true);
    std::shared_ptr<Entity> lamp = Factory::CreateArchetype("lamp", true);

    Factory::DestroyNonPersistentObjects();
    std::shared_ptr<Entity> spark = SpawnerComponent::spawned.lock();
    ASSERT_EQ(SpawnerComponent::made, 1);
    ASSERT_TRUE(spark);
    // The spark's id comes after the lamp's, so a sweep over a list fixed at the start would miss
    // it.
    EXPECT_GT(spark->getObjectId(), lamp->getObjectId()) << "made after the lamp was reached";
    EXPECT_FALSE(spark->isAlive()) << "the effect does not live on into the next scene";
    // Drops the test's own reference, so that the flush can release the spark.
    spark.reset();
    Flush();
    EXPECT_TRUE(Factory::getObjects().empty());

    // Objects that keep leaving new ones behind do not hold the sweep for ever.
    Factory::CreateArchetype("echo", true);
    ClearLog();
    // Every echo destroyed makes another, so the sweep has to give up after a limit and say so in
    // the log.
    Factory::DestroyNonPersistentObjects();
    EXPECT_EQ(LogText(), "WARNING Factory::DestroyNonPersistentObjects: the objects destroyed keep making "
                         "new ones; the newest are left alive.\n");
    Flush();
    // The echoes already destroyed go at this flush, and the one left alive by the sweep stays in
    // the map.
    EXPECT_EQ(Factory::getObjects().size(), 1u);
    // Nor do they hold the exit.
    ClearLog();
    Factory::Shutdown();
    EXPECT_EQ(LogText(), "WARNING Factory::Shutdown: the objects released keep making new ones; the newest "
                         "are not released.\n");
    // Although Shutdown stopped before the chain ended, the map no longer lists any object.
    EXPECT_TRUE(Factory::getObjects().empty());
}

TEST_F(FactorySceneTest, ShutdownReleasesObjectsWhoseTeardownReachesBackIntoTheFactory) {
    folder.Write("arch/watcher.json",
                 R"({"Entity": {"name": "Watcher"}, "components": {"WatcherComponent": {}}})");
    folder.Write("arch/spawner.json",
                 R"({"Entity": {"name": "Spawner"}, "components": {"SpawnerComponent": {}}})");
    folder.Write("arch/spark.json",
                 R"({"Entity": {"name": "Spark"}, "components": {"TransformComponent": {}}})");
    Factory::LoadAllArchetypes(folder.Write("watchers.json", R"({"file_path": ")" + folder.root +
                                                                 R"(arch/", "extension": ".json",
        "Archetypes": ["watcher", "spawner", "spark"]})"));
    // The creation order matters: watcher, lamp, watcher. The first teardown thus happens while a
    // lamp and another watcher are still waiting.
    std::weak_ptr<Entity> first = Factory::CreateArchetype("watcher", true);
    std::weak_ptr<Entity> lamp = Factory::CreateArchetype("lamp", true);
    Factory::CreateArchetype("watcher", true);
    // Puts an object on the to-destroy list, so that Shutdown has to release that list as well as
    // the live objects.
    Factory::CreateArchetype("guard", true)->Destroy(false);
    // Removes the guard's own terminate line, which its Destroy has just written.
    ProbeJournal().clear();

    Factory::Shutdown();
    // The objects were out of the registry before the first of them went, so the watchers find
    // nothing; the lamp terminates in its own release, its owner already on the way out.
    EXPECT_EQ(ProbeJournal(), (std::vector<std::string>{"watcher sees 0", "terminate ?", "watcher sees 0"}));
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(lamp.expired());
    EXPECT_TRUE(Factory::getObjects().empty());
    EXPECT_TRUE(Factory::getToDestroy().empty());
    // The creators go too, so RegisterCreators must run again before objects can be made by type
    // name.
    EXPECT_EQ(Factory::FindCreator("Entity"), nullptr);

    // An object that a teardown creates goes too.
    Factory::CreateArchetype("spawner", true);
    // The spawner could still be made after the first Shutdown, because archetypes are held by the
    // ResourceManager and copying a prototype needs no creator. This second Shutdown has to
    // release the spark that the spawner's teardown adds.
    Factory::Shutdown();
    EXPECT_EQ(SpawnerComponent::made, 1);
    // Expiry shows that the spark was really released. An empty map alone would not prove that.
    EXPECT_TRUE(SpawnerComponent::spawned.expired());
    EXPECT_TRUE(Factory::getObjects().empty());
}

} // namespace
