// The settings and the archetype list: the files they name, and what the other checks read.
#include "DataCheck.h"

namespace datacheck {
namespace {

// Loads the application settings and follows the file names in them, filling the shared DataSet
// with the states, texture tables and archetypes. ReadSettings goes first through the states, then
// through the archetype list, whose entries lead to one file each. A bad entry is recorded with
// Fail and reading goes on, so one run can report many faults. What is stored may therefore be
// incomplete: a state can hold empty paths, and a listed archetype can lack parsed contents.
constexpr const char* kSettings = "data\\load\\Application.json";

// A file the program parses: it must exist and hold ".json" in its name, or it is read as
// scrambled.
bool CheckParsedFile(DataSet& data, const std::string& file, const std::string& key,
                     const std::string& path) {
    // The name is tested before the disk, so a path gets at most one fault here. ".json" may stand
    // anywhere in the path, not just at its end.
    if (path.find(".json") == std::string::npos) {
        data.Fail(file, key,
                  "\"" + path + "\" has no \".json\" in its name, so it would be read as scrambled");
        return false;
    }
    if (!Exists(path)) {
        data.Fail(file, key, "names \"" + path + "\", which does not exist");
        return false;
    }
    return true;
}

// Returns the joined path, or "" once the fault is recorded. The join adds no separator, so the
// folder must end with its own: "a\\" and "b.json" give "a\\b.json".
std::string StateFile(DataSet& data, const std::string& folder, const Json::Value& value,
                      const std::string& key) {
    if (!value.isString()) {
        data.Fail(kSettings, key, "missing, or not a file name");
        return "";
    }
    const std::string path = folder + value.asString();
    return CheckParsedFile(data, kSettings, key, path) ? path : "";
}

void ReadStates(DataSet& data, const Json::Value& settings, const std::string& folder) {
    const Json::Value& states = settings["GameStates"];
    if (!states.isArray() || states.empty()) {
        data.Fail(kSettings, "GameStates", "missing or empty");
        return;
    }
    for (Json::ArrayIndex i = 0; i < states.size(); ++i) {
        const Json::Value& state = states[i];
        const std::string key = Index("GameStates", i);
        StateFiles files;
        files.name = state["name"].asString();
        // The state is added to the data set only at the end of the loop body, so this lookup
        // cannot find the state itself.
        if (files.name.empty())
            data.Fail(kSettings, Member(key, "name"), "missing");
        else if (FindState(data, files.name))
            data.Fail(kSettings, Member(key, "name"), "\"" + files.name + "\" names an earlier state too");
        const Json::Value& load = state["Load"];
        files.layers =
            StateFile(data, folder, load["Layers_Cameras_file"], Member(key, "Load.Layers_Cameras_file"));
        // Either a list of names or a single name; a missing value takes the single-name branch,
        // where StateFile reports it.
        const Json::Value& textures = load["Textures_file"];
        if (textures.isArray()) {
            for (Json::ArrayIndex t = 0; t < textures.size(); ++t)
                files.textureTables.push_back(
                    StateFile(data, folder, textures[t], Index(Member(key, "Load.Textures_file"), t)));
        } else {
            files.textureTables.push_back(
                StateFile(data, folder, textures, Member(key, "Load.Textures_file")));
        }
        files.scene =
            StateFile(data, folder, state["Init"]["Level_data_file"], Member(key, "Init.Level_data_file"));
        // The state's own list keeps "" for a bad entry, so its positions match the settings; the
        // shared list leaves those out.
        for (const std::string& table : files.textureTables)
            if (!table.empty())
                AddOnce(data.textureTables, table);
        data.states.push_back(files);
    }
    const std::string initial = settings["initial_state"].asString();
    if (!FindState(data, initial))
        data.Fail(kSettings, "initial_state", "\"" + initial + "\" is not a state of \"GameStates\"");
}

void ReadArchetypeList(DataSet& data, const std::string& path) {
    const Json::Value* list = data.Read(path);
    if (!list)
        return;
    const std::string filePath = data.archetypeFolder = (*list)["file_path"].asString();
    const std::string extension = data.archetypeExtension = (*list)["extension"].asString();
    const Json::Value& names = (*list)["Archetypes"];
    if (!names.isArray())
        data.Fail(path, "Archetypes", "missing, or not a list");
    // The type is tested here too because the fault above does not return, and a JSON object also
    // has a size but cannot be indexed by number.
    for (Json::ArrayIndex i = 0; i < names.size() && names.isArray(); ++i) {
        const std::string name = names[i].asString();
        const std::string key = Index("Archetypes", i);
        if (data.archetypePaths.count(name)) {
            data.Fail(path, key, "\"" + name + "\" is listed twice");
            continue;
        }
        data.archetypeNames.push_back(name);
        const std::string file = filePath + name + extension;
        // Stored before the file is checked, so a repeated name is caught even when its first file
        // was bad.
        data.archetypePaths[name] = file;
        if (!CheckParsedFile(data, path, key, file))
            continue;
        if (const Json::Value* archetype = data.Read(file))
            data.archetypes[name] = *archetype;
    }
}

} // namespace

void ReadSettings(DataSet& data) {
    const Json::Value* settings = data.Read(kSettings);
    if (!settings)
        return;
    // Prefixes the state files and the archetype list; the archetypes themselves use the list's
    // own "file_path".
    const std::string folder = (*settings)["folder"].asString();
    ReadStates(data, *settings, folder);
    const Json::Value& archetypes = (*settings)["Archetypes_file"];
    if (archetypes.isString()) {
        const std::string path = folder + archetypes.asString();
        if (CheckParsedFile(data, kSettings, "Archetypes_file", path))
            ReadArchetypeList(data, path);
    } else {
        data.Fail(kSettings, "Archetypes_file", "missing, or not a file name");
    }
    if (!Exists("data\\load\\Inputs.json"))
        data.Fail("data\\load\\Inputs.json", "", "missing: the game reads its bindings there");
}

} // namespace datacheck
