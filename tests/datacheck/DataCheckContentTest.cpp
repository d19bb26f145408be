// The data check's view of the content as a whole, on a copy of the bundled data with known faults
// put in: the built levels' standing objects, exits, collectible, paths and released ids, nothing
// dead in the inventory, the frame counts the code relies on, the sandbox's stand-ins kept in the
// sandbox, the size budget, and what the program finds by name or place.
#include "DataCheckTestSupport.h"

#include "support/WorkingFolder.h"

#include <set>

namespace {

namespace fs = std::filesystem;

// The index of the first object of that archetype at or after `after`.
Json::ArrayIndex Find(const Json::Value& scene, const std::string& archetype, Json::ArrayIndex after = 0) {
    // Returns the first match. A miss is recorded as a test failure and gives 0, so the caller
    // goes on with a valid-looking index while the test is already marked as failed.
    for (Json::ArrayIndex i = after; i < scene["objects"].size(); ++i)
        if (scene["objects"][i]["archetype"] == archetype)
            return i;
    ADD_FAILURE() << "no " << archetype;
    return 0;
}

// Builds the start of a JSON path in the form the report uses, for example objects[7] for index 7.
std::string At(Json::ArrayIndex index) {
    return "objects[" + std::to_string(index) + "]";
}

// Looks an animation up by name, so that the tests hold no fixed positions in the tables. Like
// Find, it records a failure and returns 0 when there is none.
Json::ArrayIndex AnimationIndex(const Json::Value& table, const std::string& name) {
    const Json::Value& animations = table["Animations"]["Animation"];
    for (Json::ArrayIndex i = 0; i < animations.size(); ++i)
        if (animations[i]["name"] == name)
            return i;
    ADD_FAILURE() << "no animation " << name;
    return 0;
}

using DataCheckContentTest = DataCopyTest;

TEST_F(DataCheckContentTest, ReportsContentFaultsWithTheirFileAndKey) {
    // Makes the copy the working folder, so the relative paths below change the copy and not the
    // source data. It has to stand before the first parse or edit.
    WorkingFolder folder(copy);
    const std::string level1 = "data/scenes/level1.json";
    const std::string level2 = "data/scenes/level2.json";
    const std::string main = "data/load/textures.json";
    const std::string level1Table = "data/load/textures_level1.json";
    // Both scenes are read before anything is broken. The indices, ids and sizes taken from them
    // describe the untouched data, and the expected keys are worked out from these.
    const Json::Value scene1 = Parser::ParseFile(level1);
    const Json::Value scene2 = Parser::ParseFile(level2);
    const Json::ArrayIndex exit = Find(scene1, "NextLevelLoader");
    const Json::ArrayIndex collectible = Find(scene1, "Collectible");
    const Json::ArrayIndex bullseye = Find(scene1, "Bullseye");
    const Json::UInt bullseyeId = scene1["objects"][bullseye]["properties"]["CogPath"]["id"].asUInt();
    const Json::ArrayIndex firstPatroler = Find(scene2, "enemy_patroler");
    // Starts one past the first patroler; otherwise it would find the same object again.
    const Json::ArrayIndex secondPatroler = Find(scene2, "enemy_patroler", firstPatroler + 1);
    const Json::ArrayIndex shield = Find(scene2, "enemy_shield");
    // Refers into scene2, which is not changed, so the id stays available after the file on disk
    // has been edited.
    const Json::Value& shieldPath =
        scene2["objects"][shield]["properties"]["class ShieldBehaviorComponent"]["path_object"];
    const Json::ArrayIndex tuft = Find(scene1, "grass_tuft");
    // The number of textures is also the index that the first appended texture gets: with 12
    // entries, 0 to 11, the new one is Texture[12].
    const unsigned level1Textures = Parser::ParseFile(level1Table)["Textures"]["Texture"].size();
    const Json::ArrayIndex lookout = AnimationIndex(Parser::ParseFile(main), "lookout_sign");
    const Json::ArrayIndex tileset = AnimationIndex(Parser::ParseFile(level1Table), "tileset");
    const Json::ArrayIndex murder = Find(scene2, "Level2Cinematic");
    const Json::ArrayIndex menuCamera = Find(Parser::ParseFile("data/scenes/main_menu.json"), "MainCamera");
    const unsigned archetypes = Parser::ParseFile("data/load/archetypes.json")["Archetypes"].size();

    // The cases build on each other: a later one finds the files as the earlier ones left them.
    // Their order therefore matters wherever two of them append to the same array, and the
    // expected indices count the earlier additions.
    const std::vector<BrokenData> cases = {
        {"a camera before the tile map",
         [&] {
             // A swap leaves the length and the other positions alone, so the indices found above
             // still fit.
             Edit(level1, [](Json::Value& scene) { std::swap(scene["objects"][1], scene["objects"][2]); });
         },
         {{level1, "objects[1].archetype", "\"MainCamera\" stands where the level needs \"TileMap\""}}},
        {"an exit to the wrong state and a second collectible",
         [&] {
             Edit(level1, [&](Json::Value& scene) {
                 scene["objects"][exit]["properties"]["class NextLevelLoader"]["next_level"] = 4;
                 // A copy of the valid collectible under an id of its own. With the old id the
                 // check would also report a duplicate id, which is not what this case is about.
                 Json::Value second = scene["objects"][collectible];
                 second["properties"]["CogPath"]["id"] = 9990;
                 // Takes the index scene1["objects"].size(), so the next object added to this
                 // scene lands one further on.
                 scene["objects"].append(second);
             });
         },
         {{level1, At(exit) + ".properties.class NextLevelLoader.next_level", "must be 18"},
          {level1, "objects", "has 2 \"Collectible\" objects"}}},
        {"two patrolers on one path and a shield on a path of one node",
         [&] {
             Edit(level2, [&](Json::Value& scene) {
                 Json::Value& objects = scene["objects"];
                 // Both patrolers now refer to the first one's path. The fault is expected at the
                 // second, with the first named in the message.
                 objects[secondPatroler]["properties"]["class PatrolerBehaviorComponent"]["path_object"] =
                     objects[firstPatroler]["properties"]["class PatrolerBehaviorComponent"]["path_object"];
                 // The shield holds a reference to its path, so the path object is searched for by
                 // that id and cut down to its first node. That is one short of the two an
                 // "enemy_shield" needs.
                 for (Json::Value& object : objects)
                     if (object["properties"]["CogPath"]["id"] == shieldPath["id"]) {
                         Json::Value& nodes = object["properties"]["class PathComponent"]["nodes"];
                         nodes.resize(1);
                     }
             });
         },
         {{level2, At(secondPatroler) + ".properties.class PatrolerBehaviorComponent.path_object",
           "the path is " + At(firstPatroler) + "'s too"},
          {level2, At(shield) + ".properties.class ShieldBehaviorComponent.path_object",
           "the path has 1 nodes; a \"enemy_shield\" needs at least 2"}}},
        {"a released bullseye that became something else and one that is gone",
         [&] {
             // Creates the folder if it is not there, since opening a file for writing does not
             // create folders.
             fs::create_directories("tools/data/levels/released");
             Json::Value list;
             list["level"] = "Level1";
             Json::Value entry;
             // This id exists in the scene but belongs to a Bullseye, so listing it as an
             // "enemy_drone" gives the mismatch. The second entry names an id the scene does not
             // have.
             entry["id"] = bullseyeId;
             entry["archetype"] = "enemy_drone";
             list["released"].append(entry);
             // The list holds a copy of the first entry, so the same variable can be filled again.
             entry["id"] = 9999;
             entry["archetype"] = "Bullseye";
             list["released"].append(entry);
             // The expected message spells this path with backslashes, while the file field of a
             // fault uses forward slashes.
             std::ofstream("tools/data/levels/released/level1.json") << Json::StyledWriter().write(list);
         },
         {{level1, "objects",
           "the object of id " + std::to_string(bullseyeId) + " is a \"Bullseye\", which " +
               "tools\\data\\levels\\released\\level1.json released as a \"enemy_drone\""},
          {level1, "objects", "has no object of id 9999"}}},
        {"a level table with the test card and a level object drawing a crate",
         [&] {
             Edit(level1Table, [](Json::Value& table) {
                 // The first texture added to this table, at index level1Textures. The orphan of a
                 // later case follows at level1Textures + 1.
                 table["Textures"]["Texture"].append(
                     Pair("test_card", "data\\textures\\sandbox\\test_card.png"));
             });
             Edit(level1, [&](Json::Value& scene) {
                 // Changes just the texture name of an object already placed, so the fault is
                 // about what a level may draw and not about the object.
                 scene["objects"][tuft]["properties"]["class RenderableComponent"]["texture_name"] = "crate";
             });
         },
         {{level1Table, "Textures.Texture[" + std::to_string(level1Textures) + "]",
           "\"test_card\" is one of the sandbox's stand-ins"},
          {level1, At(tuft) + ".properties.class RenderableComponent.texture_name", "draws \"crate\""}}},
        {"a look-out sign of one frame and a tileset on the wrong grid",
         [&] {
             Edit(main, [&](Json::Value& table) { table["Animations"]["Animation"][lookout]["frames"] = 1; });
             Edit(level1Table, [&](Json::Value& table) {
                 // 16 rows of 8 hold the same 128 cells as 8 rows of 16, so the cell count still
                 // fits and just the shape of the grid is wrong.
                 table["Animations"]["Animation"][tileset]["rows"] = 16;
                 table["Animations"]["Animation"][tileset]["cols"] = 8;
             });
         },
         {{main, "Animations.Animation[" + std::to_string(lookout) + "].frames",
           "1 frames; \"lookout_sign\" needs exactly 2"},
          {level1Table, "Animations.Animation[" + std::to_string(tileset) + "]",
           "\"tileset\" needs 8 row(s) of 16 cells"}}},
        {"an archetype nothing makes, a texture nothing names, a class no archetype uses",
         [&] {
             // The archetype is listed, has a file and carries the matching entity name. That
             // leaves its lack of any use as its one fault; a file that is unlisted or misnamed
             // would be reported for that instead.
             Edit("data/load/archetypes.json",
                  [](Json::Value& list) { list["Archetypes"].append("Unplaced"); });
             fs::copy_file("data/archetypes/MainCamera.json", "data/archetypes/Unplaced.json");
             Edit("data/archetypes/Unplaced.json", [](Json::Value& a) { a["Entity"]["name"] = "Unplaced"; });
             Edit(level1Table, [](Json::Value& table) {
                 // Points at an image that exists, so the entry is faulty for being unused and not
                 // for a missing file.
                 table["Textures"]["Texture"].append(Pair("orphan", "data\\textures\\props\\crate.png"));
             });
             // Takes the class away from the archetype that uses it, which leaves a registered
             // class without a user. The fault is therefore expected at the archetype list, not at
             // the bullet.
             Edit("data/archetypes/bullet.json",
                  [](Json::Value& a) { a["components"].removeMember("DestroyOutOfViewComponent"); });
         },
         {{"data/load/archetypes.json", "Archetypes[" + std::to_string(archetypes) + "]",
           "\"Unplaced\" is placed by no scene, named by no other data and made by no code"},
          {level1Table, "Textures.Texture[" + std::to_string(level1Textures + 1) + "]",
           "\"orphan\" is named by no data"},
          {"data/load/archetypes.json", "Archetypes",
           "no archetype uses the registered class \"DestroyOutOfViewComponent\""}}},
        {"a menu whose first two buttons swapped, a persistent object in a scene, a renamed murder scene "
         "and a menu camera away from the origin",
         [&] {
             Edit("data/archetypes/Menu_main.json", [](Json::Value& a) {
                 Json::Value& children = a["components"]["ObjectHierarchyComponent"]["childs"];
                 // Both buttons move, but the expected fault is the one at the first place, where
                 // "htp" now stands.
                 std::swap(children[0], children[1]);
             });
             Edit(level1, [](Json::Value& scene) {
                 Json::Value fade;
                 fade["archetype"] = "FadingObject";
                 fade["properties"]["CogPath"]["name"] = "FadingObject";
                 fade["properties"]["CogPath"]["id"] = 9991;
                 // The second collectible already took the index scene1["objects"].size(), so this
                 // object is expected at that size plus one.
                 scene["objects"].append(fade);
             });
             Edit(level2, [&](Json::Value& scene) {
                 // The archetype stays the same and just the name changes, because the program
                 // finds this object by its name.
                 scene["objects"][murder]["properties"]["CogPath"]["name"] = "cinematic";
             });
             Edit("data/scenes/main_menu.json", [&](Json::Value& scene) {
                 Json::Value& translation = scene["objects"][menuCamera]["properties"]
                                                 ["class TransformComponent"]["Transform"]["translation"];
                 // Appending turns an absent value into an array, so an absent or empty
                 // translation becomes [100, 0].
                 translation.append(100);
                 translation.append(0);
             });
         },
         {{"data/archetypes/Menu_main.json", "components.ObjectHierarchyComponent.childs[0]",
           "the button \"htp\" stands where the menu needs its button \"play\""},
          {level1, At(scene1["objects"].size() + 1) + ".archetype",
           "\"FadingObject\" is made by the program"},
          {level2, At(murder) + ".properties.CogPath.name", "must be \"Level2Cinematic\""},
          {"data/scenes/main_menu.json",
           At(menuCamera) + ".properties.class TransformComponent.Transform.translation",
           "\"MainCamera\" starts at the origin"}}},
        {"a data set over its size budget",
         [] {
             // Creates an empty file first, since resize_file works on a file that exists.
             std::ofstream("data/huge.bin").close();
             // 41 x 1024 KB is the 41984 KB expected in the message. The fault belongs to the
             // folder as a whole, so its key is empty.
             fs::resize_file("data/huge.bin", 41u * 1024 * 1024); // sparse: nothing is written
         },
         {{"data/", "", "MB budget; the largest files: data/huge.bin (41984 KB)"}}},
    };
    // Hands over the whole list, as the cases share one set of data and the indices above rely on
    // all of them.
    ExpectExactlyTheseFaults(cases);
}

// Follows the released list round: write it from the bundled scenes, compare it with the scene,
// check the unchanged data against it, then move one id and expect that alone to be reported.
TEST_F(DataCheckContentTest, ReleasingWritesTheStatefulIdsThatTheCheckThenHolds) {
    WorkingFolder folder(copy);
    datacheck::DataSet data;
    // The settings have to be in the data set before the lists can be written from it.
    datacheck::ReadSettings(data);
    const std::vector<std::string> written = datacheck::WriteReleased(data);
    EXPECT_TRUE(data.faults.empty());
    // Stops the test here if nothing was written, as the next line reads the first element.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0], "tools\\data\\levels\\released\\level1.json");
    const Json::Value list = Parser::ParseFile("tools/data/levels/released/level1.json");
    EXPECT_EQ(list["level"], "Level1");
    // Bullseyes are kept, the dressing is not.
    const Json::Value scene = Parser::ParseFile("data/scenes/level1.json");
    // Sets make the comparison independent of the order in which the scene and the list name the
    // ids.
    std::set<Json::UInt> bullseyes, released;
    for (const Json::Value& object : scene["objects"])
        if (object["archetype"] == "Bullseye")
            bullseyes.insert(object["properties"]["CogPath"]["id"].asUInt());
    for (const Json::Value& entry : list["released"]) {
        EXPECT_NE(entry["archetype"], "cloud");
        if (entry["archetype"] == "Bullseye")
            released.insert(entry["id"].asUInt());
    }
    // Equality works both ways: no bullseye of the scene is missing from the list, and the list
    // has none that the scene lacks.
    EXPECT_EQ(released, bullseyes);

    // The scene as it was passes; an id moved away fails.
    datacheck::DataSet check;
    // A new data set, so that neither faults nor settings from the writing are carried over.
    datacheck::ReadSettings(check);
    datacheck::CheckReleased(check);
    EXPECT_TRUE(check.faults.empty());
    // Gives the bullseye with the lowest id, the first in the ordered set, the id 9800. The list
    // on disk still has the old id, which no object now answers to.
    Edit("data/scenes/level1.json", [&](Json::Value& scene) {
        for (Json::Value& object : scene["objects"])
            if (object["properties"]["CogPath"]["id"].asUInt() == *bullseyes.begin())
                object["properties"]["CogPath"]["id"] = 9800;
    });
    datacheck::DataSet moved;
    datacheck::ReadSettings(moved);
    datacheck::CheckReleased(moved);
    // One moved id must give one fault; the new id 9800 is not reported for being absent from the
    // list. The assertion also guards the access to faults[0].
    ASSERT_EQ(moved.faults.size(), 1u);
    EXPECT_NE(moved.faults[0].what.find("has no object of id " + std::to_string(*bullseyes.begin())),
              std::string::npos);
}

} // namespace
