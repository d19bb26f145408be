/*
 * Loads texture tables from JSON files through GraphicsSystem and checks the returned count, the
 * log and what the resource storage then holds. A load can also mark textures for removal; the
 * marks gather over several tables until LeaveState removes those textures and clears the marks.
 */
#include "GraphicsTestSupport.h"

#include "graphics/Texture.h"
#include "objects/ResourceManager.h"

namespace {

class TextureTableTest : public GraphicsTest {
protected:
    // A table of solid 2 x 2 textures under the given names.
    std::string Table(const std::string& file, const std::vector<std::string>& names,
                      const std::string& extra = "") {
        std::string records;
        for (const std::string& name : names) {
            const std::string png = WriteSolidPng(Folder() + name + ".png", 2, 2, {10, 20, 30, 255});
            records += std::string(records.empty() ? "" : ", ") + "[\"" + name + "\", \"" + png + "\"]";
        }
        return WriteFile(file, "{" + extra + "\"Textures\": {\"Texture\": [" + records + "]}}");
    }
    // Looks into the storage directly, since asking GraphicsSystem for a missing texture logs a
    // warning. No storage at all counts as not held.
    static bool Held(const std::string& name) {
        const auto storage = ResourceManager::getInstance().FindStorage<Texture>(false);
        return storage && storage->resources.count(name) == 1;
    }
};

// The first check only rules out -1, the result for an unreadable table. Repeating the main table
// returns 0 and logs nothing, while any other table is read again and replaces its textures under
// the same names.
TEST_F(TextureTableTest, TheMainTableLoadsOnceAndOthersEveryTime) {
    // The main table is the shipped one, read from the repository root.
    EXPECT_GE(graphics->LoadAllTextues("data\\load\\textures.json", false), 0);
    ClearLog();
    EXPECT_EQ(graphics->LoadAllTextues("data\\load\\textures.json", false), 0);
    EXPECT_EQ(LogText(), "");

    const std::string other = Table("other.json", {"T_a", "T_b"});
    EXPECT_EQ(graphics->LoadAllTextues(other, false), 2);
    EXPECT_EQ(graphics->LoadAllTextues(other, false), 2);
    const std::string log = LogText();
    // The second search starts one character past the first match, so it succeeds only if the
    // summary was logged twice, once for each load.
    const std::size_t first = log.find("Textures loaded: 2\n");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("Textures loaded: 2\n", first + 1), std::string::npos) << log;
    EXPECT_NE(
        log.find(
            "ResourceManager::ResourceStorage::Add<class Texture>: overriding resource with name \"T_a\""),
        std::string::npos);
    EXPECT_TRUE(GraphicsSystem::getTexture("T_b"));
}

// "UnloadAll" set to true marks each texture of its table, "UnloadTextures" only the names listed,
// and "UnloadAll" set to false none. The set is the union over the three tables, so T_c and T_e
// survive leaving the state.
TEST_F(TextureTableTest, MarkedTexturesAreGoneAfterLeavingTheStateAndLoadAgainLater) {
    const std::string all = Table("all.json", {"T_a", "T_b"}, "\"UnloadAll\": true, ");
    const std::string some = Table("some.json", {"T_c", "T_d"}, "\"UnloadTextures\": [\"T_d\"], ");
    const std::string kept = Table("kept.json", {"T_e"}, "\"UnloadAll\": false, ");
    graphics->LoadAllTextues(all, false);
    graphics->LoadAllTextues(some, false);
    graphics->LoadAllTextues(kept, false);
    EXPECT_EQ(graphics->getUnloadSet(), (std::set<std::string>{"T_a", "T_b", "T_d"}));

    graphics->LeaveState();
    EXPECT_TRUE(graphics->getUnloadSet().empty());
    for (const char* gone : {"T_a", "T_b", "T_d"})
        EXPECT_FALSE(Held(gone)) << gone;
    for (const char* stays : {"T_c", "T_e"})
        EXPECT_TRUE(Held(stays)) << stays;

    graphics->LoadAllTextues(all, false);
    EXPECT_TRUE(Held("T_a"));
}

// An empty object is a valid table: it returns 0 and still logs its summary. A file that can't be
// parsed returns -1 and stops before the summary. The total of 0 requires that no texture is
// stored when the test starts.
TEST_F(TextureTableTest, TablesWithoutSectionsOrUnreadableOnesAreLogged) {
    EXPECT_EQ(graphics->LoadAllTextues(WriteFile("empty.json", "{}"), false), 0);
    EXPECT_NE(LogText().find("Textures loaded: 0\nTotal Textures in memory: 0\nAnimations loaded: 0\n"),
              std::string::npos)
        << LogText();
    ClearLog();
    const std::string broken = WriteFile("broken.json", "{\"Textures\": ");
    EXPECT_EQ(graphics->LoadAllTextues(broken, false), -1);
    EXPECT_NE(
        LogText().find("WARNING GraphicsSystem::LoadAllTextues: ERROR Parser::ParseFile: Unable to parse"),
        std::string::npos)
        << LogText();
    EXPECT_EQ(LogText().find("Textures loaded"), std::string::npos);
}

TEST_F(TextureTableTest, LoadingFramesRunAfterEveryRecordOnlyWhenAskedFor) {
    std::vector<bool> framesSawTexture;
    graphics->setLoadingFrame([&] { framesSawTexture.push_back(Held("T_a")); });
    // The middle record makes nothing, and still gets its frame.
    const std::string png = WriteSolidPng(Folder() + "a.png", 2, 2, {1, 1, 1, 255});
    const std::string table = WriteFile(
        "frames.json", "{\"Textures\": {\"Texture\": [[\"T_a\", \"" + png + "\"], [\"T_x\", \"" + Folder() +
                           "none.png\"], [\"T_b\", \"" + png + "\"]], \"NoSuchType\": [1]}}");
    // Without the flag the callback is not run, although the same records are loaded.
    graphics->LoadAllTextues(table, false);
    EXPECT_TRUE(framesSawTexture.empty());
    // Four frames come from three texture records and one record of an unknown type, so a record
    // that can't be made still counts as a step of loading.
    graphics->LoadAllTextues(table, true);
    // The first frame already sees the first texture stored.
    EXPECT_EQ(framesSawTexture, (std::vector<bool>{true, true, true, true}));
}

} // namespace
