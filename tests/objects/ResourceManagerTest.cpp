/*
 * Checks how the ResourceManager singleton stores shared resources by name, with a separate
 * storage for each type used as template argument. The tests follow resources through adding,
 * lookup, overriding, freeing and shutdown, and compare the log text, which is part of the
 * expected behaviour. The manager outlives each test, so the fixture shuts it down on both sides.
 * ClearLog before a step limits the comparison to that step's lines.
 */
#include "objects/ResourceManager.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

// Resource kinds of the tests only: a base kind, one derived from it and an unrelated one.
struct NoteResource : IResource {
    explicit NoteResource(std::string name, bool loaded = true) : name(std::move(name)), loaded(loaded) {}
    const std::string& GetName() const override { return name; }
    bool IsLoaded() const override { return loaded; }
    // Only counts, so a test can tell whether the manager called Free on the resource itself.
    void Free() override { ++freeCalls; }
    std::string name;
    bool loaded;
    int freeCalls = 0;
};
// Behaves like its base and differs only in type, which shows whether a storage or a log line goes
// by the requested type or by the object's own.
struct LoudNoteResource : NoteResource {
    using NoteResource::NoteResource;
};
// Derives from NoteResource too, yet gets a storage of its own, because storages go by the
// requested type and not by inheritance.
struct TuneResource : NoteResource {
    using NoteResource::NoteResource;
};

namespace {

class ResourceManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // Shutdown logs a line for each storage it frees, so the log has to be cleared after it,
        // not before.
        manager.Shutdown();
        ClearLog();
    }
    void TearDown() override { manager.Shutdown(); }
    ResourceManager& manager = ResourceManager::getInstance();
};

TEST_F(ResourceManagerTest, AddsFindsAndOverridesByName) {
    auto first = std::make_shared<NoteResource>("bell");
    manager.Add<NoteResource>(first);
    EXPECT_EQ(LogText(), "ResourceManager::ResourceStorage::Add<class NoteResource>: \"bell\"\n");
    EXPECT_EQ(manager.getResource<NoteResource>("bell"), first);
    EXPECT_EQ(manager.getResourceCount<NoteResource>(), 1u);

    // The second of one name wins; the old holder keeps its share, and the line names the old kind.
    ClearLog();
    // A weak pointer watches the object without holding a share. After the override only the local
    // variable keeps the first bell alive, so it expires on reset, which proves that the manager
    // let go of its share.
    std::weak_ptr<NoteResource> watch = first;
    auto second = std::make_shared<LoudNoteResource>("bell");
    manager.Add<NoteResource>(second);
    EXPECT_EQ(LogText(), "ResourceManager::ResourceStorage::Add<class NoteResource>: overriding resource "
                         "with name \"bell\"\n");
    EXPECT_EQ(manager.getResource<NoteResource>("bell"), second);
    EXPECT_EQ(manager.getResourceCount<NoteResource>(), 1u);
    EXPECT_FALSE(watch.expired());
    first.reset();
    EXPECT_TRUE(watch.expired());

    // A derived kind is named by its own type in the storage's line.
    ClearLog();
    manager.Add<NoteResource>(std::make_shared<LoudNoteResource>("gong"));
    EXPECT_EQ(LogText(), "ResourceManager::ResourceStorage::Add<class LoudNoteResource>: \"gong\"\n");

    // A stored object of another kind converts to nothing, silently.
    ClearLog();
    // The gong was added under NoteResource. Asking for LoudNoteResource looks for that type's own
    // storage, finds none and returns null with a warning, although the gong really is of that
    // class.
    EXPECT_EQ(manager.getResource<LoudNoteResource>("gong"), nullptr);
    EXPECT_NE(LogText().find("storage that does not exist"), std::string::npos);
    EXPECT_EQ(manager.getResourceCount<LoudNoteResource>(), 0u);
}

TEST_F(ResourceManagerTest, RefusesEmptyAndUnloadedResourcesWithoutMakingAStorage) {
    manager.Add<NoteResource>(nullptr);
    manager.Add<NoteResource>(std::make_shared<LoudNoteResource>("broken", false));
    // The second line names the requested type although the object is a LoudNoteResource. Both
    // refusals happen before a storage is made, so the map stays empty.
    EXPECT_EQ(LogText(), "ResourceManager::Add<class NoteResource>: nullptr\n"
                         "ResourceManager::Add<class NoteResource>: Not correctly loaded \"broken\"\n");
    EXPECT_EQ(manager.FindStorage<NoteResource>(false), nullptr);
    EXPECT_TRUE(manager.storages.empty());
}

TEST_F(ResourceManagerTest, MissesWarnAndMakeNoStorage) {
    EXPECT_EQ(manager.getResourceCount<TuneResource>(), 0u);
    EXPECT_EQ(manager.getResource<TuneResource>("x"), nullptr);
    // Only the getResource call left a line; counting a type without storage gives 0 silently.
    EXPECT_EQ(LogText(),
              "WARNING ResourceManager::getResource<class TuneResource>: Trying to get a resource of an "
              "storage that does not exist, returning nullptr.\n");
    EXPECT_TRUE(manager.storages.empty());
    // Unlike getResource, which returns null, asking for the storage itself throws when there is
    // none.
    EXPECT_THROW(manager.getResourceStorage<TuneResource>(), std::runtime_error);
    // EXPECT_THROW checks only the type, so a second call catches the exception to compare its
    // message.
    try {
        manager.getResourceStorage<TuneResource>();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ResourceManager::getResourceStorage: The requested resource is not "
                                   "registered in the resource manager.");
    }

    manager.Add<TuneResource>(std::make_shared<TuneResource>("a"));
    ClearLog();
    // Now the storage exists, so the warning names the missing resource instead of the storage.
    EXPECT_EQ(manager.getResource<TuneResource>("b"), nullptr);
    EXPECT_EQ(LogText(),
              "WARNING ResourceManager::getResource<class TuneResource>: Trying to get \"b\" and does "
              "not exist, returning nullptr.\n");
    EXPECT_EQ(manager.getResourceStorage<TuneResource>(), manager.FindStorage<TuneResource>(false).get());
}

TEST_F(ResourceManagerTest, FreeEmptiesTheStorageButKeepsItAndLeavesResourcesAlone) {
    auto kept = std::make_shared<NoteResource>("a");
    manager.Add<NoteResource>(kept);
    manager.Add<NoteResource>(std::make_shared<NoteResource>("b"));
    ClearLog();
    manager.Free<NoteResource>();
    EXPECT_EQ(LogText(),
              "ResourceManager::ResourceStorage::Free: freeing 2 resources of type <class NoteResource>.\n");
    // Freeing only drops the manager's shares. The resource's own Free is not called, and a use
    // count of 1 means that the local variable is the last holder.
    EXPECT_EQ(kept->freeCalls, 0);
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(manager.getResourceCount<NoteResource>(), 0u);

    // The storage is still there: the lookup misses by name, not by storage.
    ClearLog();
    EXPECT_EQ(manager.getResource<NoteResource>("a"), nullptr);
    EXPECT_NE(LogText().find("Trying to get \"a\""), std::string::npos);

    // Free of a type without storage says nothing.
    ClearLog();
    manager.Free<TuneResource>();
    EXPECT_EQ(LogText(), "");
}

TEST_F(ResourceManagerTest, DirectMapErasureIsSilentAndShutdownFreesEveryStorage) {
    manager.Add<NoteResource>(std::make_shared<NoteResource>("a"));
    manager.Add<NoteResource>(std::make_shared<NoteResource>("b"));
    // Stored under its own type, so it lands in a different storage from a and b. With the tune
    // this makes three storages.
    manager.Add<LoudNoteResource>(std::make_shared<LoudNoteResource>("c"));
    manager.Add<TuneResource>(std::make_shared<TuneResource>("d"));
    // Empties the tune storage but keeps it, which is why Shutdown later reports 0 resources for
    // it instead of leaving it out.
    manager.Free<TuneResource>();
    ClearLog();
    // Erasing straight from the map bypasses the logging and leaves only b, hence the count of 1
    // in the shutdown line for NoteResource.
    manager.FindStorage<NoteResource>(false)->resources.erase("a");
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(manager.getResourceCount<NoteResource>(), 1u);

    manager.Shutdown();
    const std::string log = LogText();
    // Each line is searched for separately, so the test does not depend on the order in which the
    // storages are freed.
    for (const char* line :
         {"ResourceManager::ResourceStorage::Free: freeing 1 resources of type <class NoteResource>.\n",
          "ResourceManager::ResourceStorage::Free: freeing 1 resources of type <class LoudNoteResource>.\n",
          "ResourceManager::ResourceStorage::Free: freeing 0 resources of type <class TuneResource>.\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // One line per storage and nothing else.
    std::size_t lines = 0;
    // The comparison adds 1 for each newline. A total of 3 together with the three lines found
    // above rules out extra output.
    for (char c : log)
        lines += c == '\n';
    EXPECT_EQ(lines, 3u);
    EXPECT_TRUE(manager.storages.empty());
    // The manager can still be queried after Shutdown and answers 0, as for a type that was never
    // added.
    EXPECT_EQ(manager.getResourceCount<NoteResource>(), 0u);
}

} // namespace
