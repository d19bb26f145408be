// The data check on a copy of the bundled data with known faults put in: each is reported with
// its file and key, and nothing else is.
#include "DataCheck.h"

#include "foundation/Parser.h"
#include "support/WorkingFolder.h"
#include "support/headless/Headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Reads a JSON file, lets the caller change the value in memory and writes it back whole. The path
// is relative to the working folder, so a WorkingFolder on the copy must be in force. The parse is
// finished before the stream opens and empties the file.
void Edit(const std::string& path, const std::function<void(Json::Value&)>& change) {
    Json::Value value = Parser::ParseFile(path);
    change(value);
    std::ofstream(path) << Json::StyledWriter().write(value);
}

// Just the header of a PNG of that size: all the check reads of an image.
void WritePngHeader(const std::string& path, unsigned width, unsigned height) {
    // The array is longer than its list of values, and the remaining bytes start as zero. The loop
    // then fills in the width and the height.
    unsigned char bytes[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Writes both numbers with the highest byte first, the order PNG uses. The shift runs 24, 16,
    // 8, 0, so a width of 100 becomes 0, 0, 0, 100 in bytes 16 to 19 and a height of 64 becomes 0,
    // 0, 0, 64 in bytes 20 to 23.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    // Binary mode keeps the newline bytes in the header from being translated on systems that do
    // so.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Builds a texture entry as the tables store it, an array of name and path. This is why a fault in
// the path has a key ending in [1].
Json::Value Pair(const std::string& name, const std::string& path) {
    Json::Value pair(Json::arrayValue);
    pair.append(name);
    pair.append(path);
    return pair;
}

// One way to damage the data together with the faults it must cause. One damage may cause several
// faults, and all of them have to be listed, since an unlisted one fails the test.
struct BrokenData {
    const char* fault;
    // Changes files below the working folder, so it may run only while that is the copy.
    std::function<void()> breakIt;
    // What the report must say: the file, the key (JSON path) and a part of the message.
    std::vector<datacheck::Fault> expected;
};

// Gives a fault as one line, used for the failure messages and the full report.
std::string Describe(const datacheck::Fault& fault) {
    return fault.file + ": " + fault.key + ": " + fault.what;
}

// File and key must be equal, while the message needs just to contain the expected part. "z order
// too", for example, matches whatever stands around it, so a test does not have to repeat the full
// wording.
bool Matches(const datacheck::Fault& found, const datacheck::Fault& expected) {
    return found.file == expected.file && found.key == expected.key &&
           found.what.find(expected.what) != std::string::npos;
}

// Gives each test its own copy of the bundled data, so that a test may damage files without
// touching the source folder or another test.
class DataCheckTest : public testing::Test {
protected:
    void SetUp() override {
        copy = MakeTemporaryFolder("quellon-datacheck-");
        // An empty path would turn the target below into plain "data" in the current folder, so
        // the test stops before copying.
        ASSERT_FALSE(copy.empty());
        fs::copy(fs::path(QUELLON_SOURCE_DIR) / "data", fs::path(copy) / "data", fs::copy_options::recursive);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure without throwing, so a folder that
        // cannot be removed does not fail the test.
        std::error_code ignored;
        fs::remove_all(copy, ignored);
    }

    // The temporary folder that holds "data". A test enters it through a local WorkingFolder,
    // which is gone again before TearDown deletes the folder.
    std::string copy;
};

// Applies all the damages to one copy, runs the check once and compares the report with the
// expected faults in both directions. The damages must therefore not hide or add to one another
// beyond what their lists say.
TEST_F(DataCheckTest, ReportsEveryFaultWithItsFileAndKey) {
    WorkingFolder folder(copy);
    const std::string sandboxTable = "data/load/textures_sandbox.json";
    const std::string sandbox = "data/scenes/sandbox.json";
    // Where the added faults land depends on what the bundled data holds.
    const Json::Value table = Parser::ParseFile(sandboxTable);
    // A new entry lands at the old size: with 5 textures it is Texture[5], and [1] is its path.
    const std::string ghost =
        "Textures.Texture[" + std::to_string(table["Textures"]["Texture"].size()) + "][1]";
    const std::string sheet =
        "Animations.Animation[" + std::to_string(table["Animations"]["Animation"].size()) + "]";
    const unsigned menuTextures =
        Parser::ParseFile("data/load/textures_menu.json")["Textures"]["Texture"].size();
    // The count the bundled table gives for the first level. The case below raises it by one, and
    // the expected message then names this number as what the scene really has.
    const unsigned bullseyes =
        Parser::ParseFile("data/load/bullseyes.json")["bullseyes_per_level"][0].asUInt();
    const unsigned objects = Parser::ParseFile(sandbox)["objects"].size();
    const std::string added = "objects[" + std::to_string(objects) + "]";
    const std::string level1 = "data/scenes/level1.json";
    // The key of the scene object that carries the quake. If no object did, this would stay empty
    // and the expected keys built from it would match nothing.
    std::string quake;
    const Json::Value level1Objects = Parser::ParseFile(level1)["objects"];
    for (Json::ArrayIndex i = 0; i < level1Objects.size(); ++i)
        if (level1Objects[i]["properties"].isMember("class Level1Cinematic"))
            quake = "objects[" + std::to_string(i) + "].properties.class Level1Cinematic";
    const std::string level2 = "data/scenes/level2.json";
    // The copied murder scene is appended to the level, so its index is the present number of
    // objects.
    const std::string secondMurder = "objects[" +
                                     std::to_string(Parser::ParseFile(level2)["objects"].size()) +
                                     "].properties.class Level2Cinematic.Extra player node";
    const std::string level3 = "data/scenes/level3.json";
    const Json::Value level3Objects = Parser::ParseFile(level3)["objects"];
    const std::string prison =
        "objects[" + std::to_string(level3Objects.size()) + "].properties.class Level3Cinematic.";
    // A prison scene whose every label names the scene's first object, of no kind it drives.
    std::vector<datacheck::Fault> wrongKinds = {
        {level3, prison + "Path to descend:", "names no path of six nodes"},
        {level3, prison + "Path object camera", "names no path with a node"},
        {level3, prison + "Doors location", "names no path with a node"},
        {level3, prison + "Prison", "names no \"torture_machine\""},
        {level3, prison + "Final machine", "names no \"final_machine_prop\""}};
    // The seven pipes and four doors join the five faults above. That makes 16, one for each label
    // the prison case fills in.
    for (const char* pipe : {"First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh"})
        wrongKinds.push_back({level3, prison + pipe + " energy pipe", "names no \"fluid_pipe\""});
    for (const char* door : {"Door 1", "Door 2", "Door 3", "Door 4"})
        wrongKinds.push_back({level3, prison + door, "names no \"door\""});

    // Run in this order, on the same files. A case may use what an earlier one left behind, as the
    // "shared" textures use the image written for the sheet.
    const std::vector<BrokenData> cases = {
        {"a missing texture file",
         [&] {
             Edit(sandboxTable, [](Json::Value& table) {
                 table["Textures"]["Texture"].append(Pair("ghost", "data\\textures\\sandbox\\ghost.png"));
             });
         },
         {{sandboxTable, ghost, "\"data\\textures\\sandbox\\ghost.png\", which does not exist"}}},
        {"a reference to a missing id",
         [&] {
             Edit(sandbox, [](Json::Value& scene) {
                 // The object keeps its other data; just the reference is turned to an id that no
                 // object of the scene has.
                 Json::Value& target =
                     scene["objects"][0]["properties"]["class TransformComponent"]["Target"];
                 target["name"] = "Nobody";
                 target["id"] = 9999;
             });
         },
         {{sandbox, "objects[0].properties.class TransformComponent.Target.id",
           "9999 is no object of this scene"}}},
        {"a duplicate z order",
         [] {
             Edit("data/load/layers.json", [](Json::Value& file) {
                 Json::Value& layers = file["SpriteLayers"]["SpriteLayer"];
                 // The second layer takes the value of the first. The fault is expected at the
                 // later of the two.
                 layers[1]["z_order"] = layers[0]["z_order"];
             });
         },
         {{"data/load/layers.json", "SpriteLayers.SpriteLayer[1].z_order", "z order too"}}},
        {"a misnamed archetype entity",
         [] {
             // The file and the list still say "MainCamera", so the name inside the file is the
             // one that is out of step.
             Edit("data/archetypes/MainCamera.json", [](Json::Value& a) { a["Entity"]["name"] = "MainCam"; });
         },
         {{"data/archetypes/MainCamera.json", "Entity.name", "\"MainCam\" should be \"MainCamera\""}}},
        {"an unregistered component class, which also fails the load",
         [] {
             // Gives two faults: one from looking the class name up, with its key, and one from
             // really loading the archetype. The second is the error text of the factory and has
             // no key.
             Edit("data/archetypes/HUDCamera.json",
                  [](Json::Value& a) { a["components"]["NoSuchComponent"] = Json::objectValue; });
         },
         {{"data/archetypes/HUDCamera.json", "components.NoSuchComponent",
           "\"NoSuchComponent\" is not a registered"},
          {"data/archetypes/HUDCamera.json", "",
           "ERROR Factory::CreateObject: Could not create an NoSuchComponent"}}},
        {"an emitter texture no table has",
         [] {
             Edit("data/archetypes/SandboxBurst.json", [](Json::Value& a) {
                 // The texture name lies deep inside the emitter, which also tests that the key
                 // spells out the full path.
                 a["components"]["ParticleSystemComponent"]["emitters"]["ParticleEmitter"]["g_texture"] =
                     "no_dot";
             });
         },
         {{"data/archetypes/SandboxBurst.json",
           "components.ParticleSystemComponent.emitters.ParticleEmitter.g_texture",
           "\"no_dot\" is no texture of its tables"}}},
        {"a transform without scale",
         [] {
             // Removes the member altogether, so the expected fault is "missing" and not a wrong
             // value.
             Edit("data/archetypes/SkyCamera.json",
                  [](Json::Value& a) { a["components"]["TransformComponent"].removeMember("scale"); });
         },
         {{"data/archetypes/SkyCamera.json", "components.TransformComponent.scale", "missing"}}},
        {"an archetype playing an animation no table has",
         [] {
             Edit("data/archetypes/TorchFlame.json", [](Json::Value& a) {
                 // An animation entry is an array whose second element is the name changed here.
                 // The expected key stops at the entry and does not go on to [1].
                 a["components"]["AnimationComponent"]["animations"][0][1] = "no_such_animation";
             });
         },
         {{"data/archetypes/TorchFlame.json", "components.AnimationComponent.animations[0]",
           "\"no_such_animation\" is no animation of its tables"}}},
        {"a tile map whose sheet has no animation",
         [] {
             Edit("data/archetypes/TileMap.json", [](Json::Value& a) {
                 // The tile map names its sheet through an animation, so the message speaks of an
                 // animation and not of a texture.
                 a["components"]["TileMapRenderingComponent"]["tileset_name"] = "no_sheet";
             });
         },
         {{"data/archetypes/TileMap.json", "components.TileMapRenderingComponent.tileset_name",
           "\"no_sheet\" is no animation of its tables"}}},
        {"a scene object of an unknown archetype, with an id taken and no name",
         [&] {
             Edit(sandbox, [](Json::Value& scene) {
                 // One object with three faults: an unknown archetype, no name, and the id of
                 // objects[0]. All three are expected, so the check has to go on after the first.
                 Json::Value object;
                 object["archetype"] = "NoSuchArchetype";
                 object["properties"]["CogPath"]["id"] = scene["objects"][0]["properties"]["CogPath"]["id"];
                 scene["objects"].append(object);
             });
         },
         {{sandbox, added + ".archetype", "\"NoSuchArchetype\" is not in the archetype list"},
          {sandbox, added + ".properties.CogPath.name", "missing"},
          {sandbox, added + ".properties.CogPath.id", "is the id of objects[0] too"}}},
        {"a sheet whose size is not a multiple of its grid",
         [] {
             // 100 is not divisible by 3 columns (33 x 3 = 99), though 64 divides by 1 row. The 4
             // frames also exceed the 1 x 3 = 3 cells, so the one animation yields two faults.
             WritePngHeader("data/textures_sheet.png", 100, 64);
             Edit("data/load/textures_sandbox.json", [](Json::Value& table) {
                 // The animation finds its image through this texture entry. Without it the size
                 // of the image could not be compared with the grid.
                 table["Textures"]["Texture"].append(Pair("sheet", "data\\textures_sheet.png"));
                 Json::Value animation;
                 animation["name"] = "sheet";
                 animation["rows"] = 1;
                 animation["cols"] = 3;
                 animation["frames"] = 4;
                 animation["time_array"].append(0.1);
                 animation["texturemap"] = "sheet";
                 table["Animations"]["Animation"].append(animation);
             });
         },
         {{sandboxTable, sheet, "is 100 x 64, not a whole multiple of 3 columns by 1 rows"},
          {sandboxTable, sheet + ".frames", "4 frames do not fit 1 x 3 cells"}}},
        {"a hidden layer",
         [] {
             Edit("data/load/layers.json",
                  [](Json::Value& file) { file["SpriteLayers"]["SpriteLayer"][2]["visible"] = false; });
         },
         {{"data/load/layers.json", "SpriteLayers.SpriteLayer[2].visible", "must be true"}}},
        {"a bullseye count that is not the scene's",
         [&] {
             // The table is changed and the scene is not, so the fault lies with the table while
             // the message gives the scene's own count.
             Edit("data/load/bullseyes.json",
                  [&](Json::Value& t) { t["bullseyes_per_level"][0] = bullseyes + 1; });
         },
         {{"data/load/bullseyes.json", "bullseyes_per_level[0]",
           "has " + std::to_string(bullseyes) + " \"Bullseye\" objects"}}},
        {"a main texture that leaving a state would unload",
         [] {
             // The same name goes into the main table and the menu table, and the menu table is
             // set to unload its textures. The expected fault is at the menu's entry.
             Edit("data/load/textures.json", [](Json::Value& table) {
                 table["Textures"]["Texture"].append(Pair("shared", "data\\textures_sheet.png"));
             });
             Edit("data/load/textures_menu.json", [](Json::Value& table) {
                 // Set here, so that the case does not depend on what the bundled table holds.
                 table["UnloadAll"] = true;
                 table["Textures"]["Texture"].append(Pair("shared", "data\\textures_sheet.png"));
             });
         },
         {{"data/load/textures_menu.json", "Textures.Texture[" + std::to_string(menuTextures) + "]",
           "\"shared\" is a texture of the main table too"}}},
        {"a quake without dust nodes whose last ship leaves after its phase",
         [&] {
             Edit(level1, [](Json::Value& scene) {
                 for (Json::Value& object : scene["objects"])
                     if (object["properties"].isMember("class Level1Cinematic")) {
                         // Moves the last ship to the end of the phase or beyond. The fault is
                         // expected at "Phase time", although "Ship 3 time" is the value that was
                         // changed.
                         object["properties"]["class Level1Cinematic"]["Ship 3 time"] = 6.0;
                         // A dangling id gives two faults, one for the id itself and one for the
                         // label that now leads to no path.
                         object["properties"]["class Level1Cinematic"]["Particle nodes"]["id"] = 9998;
                     }
             });
         },
         {{level1, quake + ".Particle nodes.id", "9998 is no object of this scene"},
          {level1, quake + ".Particle nodes", "names no path with a node"},
          {level1, quake + ".Phase time", "does not exceed \"Ship 3 time\""}}},
        {"a second murder scene in Level2 whose archer node names nothing",
         [&] {
             Edit(level2, [](Json::Value& scene) {
                 for (const Json::Value& object : scene["objects"])
                     if (object["archetype"] == "Level2Cinematic") {
                         // A full copy, so the second scene is sound apart from being one too many
                         // and from the node changed below. Its new id avoids a fault for a
                         // duplicate.
                         Json::Value copy = object;
                         copy["properties"]["CogPath"]["id"] = 9996;
                         copy["properties"]["class Level2Cinematic"]["Extra player node"]["id"] = 9997;
                         scene["objects"].append(copy);
                         // Ends the loop as soon as the array has grown. Going on would walk an
                         // array that is being changed and could reach the copy, which matches the
                         // condition too.
                         break;
                     }
             });
         },
         {{level2, "objects", "has 2 \"Level2Cinematic\" objects"},
          {level2, secondMurder + ".id", "9997 is no object of this scene"},
          {level2, secondMurder, "names no path with a node"}}},
        {"a prison scene whose labels name objects of the wrong kind",
         [&] {
             Edit(level3, [](Json::Value& scene) {
                 Json::Value labels(Json::objectValue);
                 // A reference to an object that exists, so no label fails for a missing id. Each
                 // fails because the object is not of the kind that label needs.
                 const Json::Value first = scene["objects"][0]["properties"]["CogPath"];
                 for (const char* label :
                      {"Path to descend:", "Path object camera", "Doors location", "Prison", "Final machine",
                       "First energy pipe", "Second energy pipe", "Third energy pipe", "Fourth energy pipe",
                       "Fifth energy pipe", "Sixth energy pipe", "Seventh energy pipe", "Door 1", "Door 2",
                       "Door 3", "Door 4"})
                     labels[label] = first;
                 // The object has a listed archetype, a name and a free id, which leaves the 16
                 // labels as its only faults.
                 Json::Value object(Json::objectValue);
                 object["archetype"] = "Level3Cinematic";
                 object["properties"]["CogPath"]["name"] = "Level3Cinematic";
                 object["properties"]["CogPath"]["id"] = 9995;
                 object["properties"]["class Level3Cinematic"] = labels;
                 scene["objects"].append(object);
             });
         },
         wrongKinds},
        {"an archetype file the list does not name",
         [] { fs::copy_file("data/archetypes/MainCamera.json", "data/archetypes/Unlisted.json"); },
         {{"data/archetypes/Unlisted.json", "", "is not in the archetype list"}}},
        {"a scrambled file, which the game reads instead of the table",
         [] { std::ofstream("data/load/textures_story.ldata") << "x"; },
         {{"data/load/textures_story.ldata", "", "shadows the table"},
          {"data/load/textures_story.json", "",
           "Unable to parse the file \"data\\load\\textures_story.ldata\""}}},
    };
    std::vector<datacheck::Fault> expected;
    // All the data is broken before the check runs, and the expected faults are gathered in one
    // list along the way.
    for (const BrokenData& broken : cases) {
        broken.breakIt();
        expected.insert(expected.end(), broken.expected.begin(), broken.expected.end());
    }

    const std::vector<datacheck::Fault> faults = datacheck::Run();
    // The whole report goes into each failure message, because a missing fault is often there with
    // a slightly different key or text.
    std::string report;
    for (const datacheck::Fault& fault : faults)
        report += Describe(fault) + "\n";
    // First direction: each expected fault has to be in the report.
    for (const datacheck::Fault& want : expected) {
        bool found = false;
        for (const datacheck::Fault& fault : faults)
            found = found || Matches(fault, want);
        EXPECT_TRUE(found) << "not reported: " << Describe(want) << "\nreport:\n" << report;
    }
    // Second direction: a reported fault that matches no expectation fails the test. This catches
    // false alarms and side effects of a damage. Two reports that match the same expectation both
    // pass, as matches are not counted.
    for (const datacheck::Fault& fault : faults) {
        bool wanted = false;
        for (const datacheck::Fault& want : expected)
            wanted = wanted || Matches(fault, want);
        EXPECT_TRUE(wanted) << "unexpected: " << Describe(fault);
    }
}

} // namespace
