#pragma once
// The data check: reads the game's data set under data/ (from the working directory, as the game
// does) and lists every fault it finds, so that bad data fails the tests instead of a run.
#include <json/json.h>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace datacheck {

struct Fault {
    std::string file; // native path, relative to the working directory
    std::string key;  // where in the file, as a JSON path ("objects[2].properties.CogPath.id")
    std::string what;
};

// One game state as its "GameStates" record names its files (game paths, "data\\..." form).
struct StateFiles {
    std::string name;
    std::string layers;
    std::vector<std::string> textureTables;
    std::string scene;
};

// Names the data defines, by kind; a kind whose table does not exist yet stays unset and is not
// checked.
struct NameTables {
    std::set<std::string> allTextures;
    std::map<std::string, std::set<std::string>> texturesByTable;
    // The "Animations" records of every texture table.
    std::set<std::string> allAnimations;
    std::set<std::string> layers;
    std::optional<std::set<std::string>> sounds;
    std::optional<std::set<std::string>> fonts;
    std::optional<std::set<std::string>> programs;
};

// What the checks share: the faults so far and what has been read.
struct DataSet {
    std::vector<Fault> faults;
    std::vector<StateFiles> states;
    std::vector<std::string> archetypeNames;
    // The list's "file_path" and "extension".
    std::string archetypeFolder;
    std::string archetypeExtension;
    // Archetype name -> its file's game path and content, for the files that parsed.
    std::map<std::string, std::string> archetypePaths;
    std::map<std::string, Json::Value> archetypes;
    std::vector<std::string> textureTables;
    NameTables names;

    void Fail(const std::string& gamePath, const std::string& key, const std::string& what);
    // The parsed file, or null with a fault: a missing file against `file` and `key` (where it
    // is named), a file that does not parse against itself, once.
    const Json::Value* Read(const std::string& gamePath, const std::string& file = "",
                            const std::string& key = "");
    std::map<std::string, std::optional<Json::Value>> parsed;
};

// Every check, in order; the faults come back in the order found.
std::vector<Fault> Run();

// The checks, one family each (every one of them reports through the data set).
void CheckFiles(DataSet& data);
void ReadSettings(DataSet& data);
void CheckTables(DataSet& data);
void CheckLayers(DataSet& data);
void CheckArchetypes(DataSet& data);
void CheckScenes(DataSet& data);
void CheckNames(DataSet& data);
void CheckTileMaps(DataSet& data);
void CheckCinematics(DataSet& data);
void CheckLevels(DataSet& data);
void CheckReleased(DataSet& data);
void CheckInventory(DataSet& data);
void CheckFrameCounts(DataSet& data);
void CheckStandIns(DataSet& data);
void CheckSize(DataSet& data);
void CheckFixedNames(DataSet& data);

// Where each released level keeps the scene ids of its stateful objects (a tools folder: the
// game never reads it).
constexpr const char* kReleasedFolder = "tools\\data\\levels\\released\\";
// Writes the list of every built level there, from its scene as it is now; returns the files
// written. Needs the settings read (ReadSettings).
std::vector<std::string> WriteReleased(DataSet& data);

// Shared helpers.
// Calls `visit` for the value and everything inside it, depth first, with its JSON path and the
// member name it sits under (an array's elements sit under the array's member name).
using Visitor =
    std::function<void(const Json::Value& value, const std::string& key, const std::string& member)>;
void Walk(const Json::Value& value, const std::string& key, const std::string& member, const Visitor& visit);
// An exception's message without the line break the parser's messages end with.
std::string Message(const std::exception& error);
std::string Member(const std::string& key, const std::string& name);
std::string Index(const std::string& key, unsigned index);
// Whether the native form of a game path is a regular file (a folder when it ends in a separator).
bool Exists(const std::string& gamePath);
// The lines of the log buffer that hold the word; the buffer is emptied.
std::vector<std::string> TakeLogLines(const std::string& word);
// Appends the item unless the list holds it already.
void AddOnce(std::vector<std::string>& list, const std::string& item);
// One file of each state (its layers or its scene), each named once, in state order.
std::vector<std::string> DistinctStateFiles(const DataSet& data, std::string StateFiles::*file);
// The state of that name, or null.
const StateFiles* FindState(const DataSet& data, const std::string& name);

// A level whose scene is built (it holds the hero): "Level1" to "Level6".
struct BuiltLevel {
    std::string state;
    int number;
    std::string scene;
    const Json::Value* objects;
};
std::vector<BuiltLevel> BuiltLevels(DataSet& data);
// The object of the scene that a {"name", "id"} reference names, or null.
const Json::Value* FindSceneObject(const Json::Value& objects, const Json::Value& reference);

} // namespace datacheck
