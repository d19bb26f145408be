/*
 * Builds the temporary folder in which the benchmark runs and later deletes it. MakeRunFolder
 * links the repository's data into the folder, moves the process there, then writes the changed
 * settings, the prop archetype, the cameras' scene and one scene per requested size.
 * WriteBenchSettings comes after it: it reads those settings back through a relative path and adds
 * the generated states recorded in the RunFolder. Files to be changed are written as new files in
 * real directories, since writing through a link would alter the repository.
 */
#include "RunFolder.h"

#include "foundation/Parser.h"
#include "platform/Files.h"

#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace bench {

namespace {

constexpr const char* kPropArchetype = "BenchProp";
constexpr const char* kBenchArchetypeList = "bench\\archetypes.json";

void WriteJson(const std::string& path, const Json::Value& value) {
    std::ofstream file;
    platform::OpenFile(file, path, std::ios::out | std::ios::trunc);
    file << Json::FastWriter().write(value);
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

// Every entry of `from` linked into `to`, except those named in `skip`.
void LinkEntries(const fs::path& from, const fs::path& to, const std::vector<std::string>& skip) {
    // Makes a real directory, so new files can be added beside the links. Each link stores the
    // entry's path as given, so `from` should be absolute: a relative target would be resolved
    // from the link's own directory.
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (std::find(skip.begin(), skip.end(), name) == skip.end())
            fs::create_symlink(entry.path(), to / name);
    }
}

Json::Value Vector(float x, float y) {
    Json::Value value(Json::arrayValue);
    value.append(x);
    value.append(y);
    return value;
}

Json::Value TransformAt(float x, float y, float scale) {
    Json::Value transform(Json::objectValue);
    transform["translation"] = Vector(x, y);
    transform["scale"] = Vector(scale, scale);
    transform["orientation"] = 0;
    return transform;
}

// A transform with a hierarchy that owns one child with a transform of its own.
Json::Value PropArchetype() {
    Json::Value child(Json::objectValue);
    child["Entity"]["name"] = "BenchPropChild";
    child["Entity"]["persistent"] = false;
    child["components"]["TransformComponent"] = TransformAt(0.0f, 16.0f, 0.5f);
    Json::Value prop(Json::objectValue);
    prop["Entity"]["name"] = kPropArchetype;
    prop["Entity"]["persistent"] = false;
    prop["components"]["TransformComponent"] = TransformAt(0.0f, 0.0f, 32.0f);
    prop["components"]["ObjectHierarchyComponent"]["childs"].append(child);
    return prop;
}

// Whether a component record holds a "Camera" record, at any depth (camera behaviours nest theirs
// in their controller).
bool HoldsCamera(const Json::Value& record) {
    // Anything but an object ends the search, which also stops the recursion at plain values and
    // arrays.
    if (!record.isObject())
        return false;
    if (record.isMember("Camera"))
        return true;
    for (const Json::Value& member : record)
        if (HoldsCamera(member))
            return true;
    return false;
}

// Whether the archetype's file gives its objects a camera.
bool IsCameraArchetype(const Json::Value& archetypeList, const std::string& name) {
    const std::string path =
        archetypeList["file_path"].asString() + name + archetypeList["extension"].asString();
    return HoldsCamera(Parser::ParseFile(path)["components"]);
}

// The sandbox's cameras alone: its showcase and bodies would draw in every case built on it.
Json::Value SandboxCameras(const Json::Value& sandbox, const Json::Value& archetypeList) {
    Json::Value scene(Json::objectValue);
    // Created as an empty array first, so the scene has an "objects" list even when no camera is
    // found.
    Json::Value& list = scene["objects"] = Json::Value(Json::arrayValue);
    for (const Json::Value& object : sandbox["objects"])
        if (IsCameraArchetype(archetypeList, object["archetype"].asString()))
            list.append(object);
    return scene;
}

// The sandbox's cameras, then `objects` props on a grid over the level.
Json::Value GeneratedScene(const Json::Value& cameras, int objects) {
    Json::Value scene = cameras;
    Json::Value& list = scene["objects"];
    // Prop ids continue after the largest camera id, which keeps them distinct: cameras with ids 3
    // and 9 make the first prop 10. An object without an id counts as 0.
    unsigned id = 0;
    for (const Json::Value& object : list)
        id = std::max(id, object["properties"]["CogPath"]["id"].asUInt());
    for (int i = 0; i < objects; ++i) {
        Json::Value object(Json::objectValue);
        object["archetype"] = kPropArchetype;
        Json::Value& properties = object["properties"];
        properties["CogPath"]["name"] = "Prop" + std::to_string(i);
        properties["CogPath"]["id"] = ++id;
        // Rows of 250 props, 40 units apart: prop 251 is in column 1 of row 1, at (40, 40), and
        // prop 999 is at (9960, 120).
        properties["class TransformComponent"]["Transform"]["translation"] =
            Vector(static_cast<float>(i % 250) * 40.0f, static_cast<float>(i / 250) * 40.0f);
        list.append(object);
    }
    return scene;
}

// The result points into `settings`, so it holds only while that value lives and its states are
// not changed; null when no state has the name.
const Json::Value* FindState(const Json::Value& settings, const std::string& name) {
    for (const Json::Value& state : settings["GameStates"])
        if (state["name"].asString() == name)
            return &state;
    return nullptr;
}

} // namespace

// The root should be absolute, because the repository's settings are read through it after the
// working directory has changed.
RunFolder MakeRunFolder(const std::string& repositoryRoot, const std::vector<int>& sceneSizes) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quellon-bench-XXXXXX";
    // mkdtemp creates the directory and replaces the X's in place, so `pattern` holds the real
    // path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    RunFolder folder;
    folder.root = pattern;
    const fs::path data = fs::path(repositoryRoot) / "data";
    const fs::path mirror = fs::path(folder.root) / "data";
    // These two are left out here because the next lines make them real directories: one gets its
    // own Application.json, the other an extra archetype.
    LinkEntries(data, mirror, {"load", "archetypes"});
    LinkEntries(data / "load", mirror / "load", {"Application.json"});
    LinkEntries(data / "archetypes", mirror / "archetypes", {});
    fs::create_directories(mirror / "bench");
    // From here on, relative data paths lead into the mirror. This must come before the first
    // WriteJson, which would otherwise write below the old working directory.
    fs::current_path(folder.root);

    Json::Value settings = Parser::ParseFile((data / "load" / "Application.json").string());
    settings["enable_vsync"] = false;
    WriteJson(kGameSettings, settings);
    for (const Json::Value& state : settings["GameStates"])
        folder.bundledStates.push_back(state["name"].asString());

    const Json::Value* sandboxState = FindState(settings, folder.sandboxState);
    if (!sandboxState)
        throw std::runtime_error("the settings have no state " + folder.sandboxState);
    const std::string folderPrefix = settings["folder"].asString();
    const Json::Value sandbox =
        Parser::ParseFile(folderPrefix + (*sandboxState)["Init"]["Level_data_file"].asString());

    WriteJson(std::string("data\\archetypes\\") + kPropArchetype + ".json", PropArchetype());
    // The extended list is saved under a new name, so the bundled list, reached through a link,
    // keeps its contents.
    Json::Value archetypes = Parser::ParseFile(folderPrefix + settings["Archetypes_file"].asString());
    archetypes["Archetypes"].append(kPropArchetype);
    WriteJson(folderPrefix + kBenchArchetypeList, archetypes);
    const Json::Value cameras = SandboxCameras(sandbox, archetypes);
    WriteJson(folderPrefix + folder.camerasScene, cameras);

    for (std::size_t i = 0; i < sceneSizes.size(); ++i) {
        GeneratedState state;
        state.objects = sceneSizes[i];
        // Numbered by position, not size: sizes 1000, 10000 and 50000 give Level20, Level21 and
        // Level22.
        state.name = "Level" + std::to_string(20 + i);
        state.scene = "bench\\scene_" + std::to_string(state.objects) + ".json";
        WriteJson(folderPrefix + state.scene, GeneratedScene(cameras, state.objects));
        folder.generated.push_back(state);
    }
    return folder;
}

// remove_all deletes the links themselves and does not follow them, so the repository's files
// stay. A failure is ignored, and at worst leaves a temporary folder behind.
void RemoveRunFolder(const RunFolder& folder) {
    std::error_code ignored;
    fs::remove_all(folder.root, ignored);
}

std::string WriteBenchSettings(const RunFolder& folder, const std::string& initialState) {
    Json::Value settings = Parser::ParseFile(kGameSettings);
    // Copied, because appending to the states below could invalidate a reference into them. The
    // lookup is not checked again: MakeRunFolder has already thrown if the sandbox state is
    // absent.
    const Json::Value load = (*FindState(settings, folder.sandboxState))["Load"];
    settings["Archetypes_file"] = kBenchArchetypeList;
    settings["initial_state"] = initialState;
    for (const GeneratedState& generated : folder.generated) {
        Json::Value state(Json::objectValue);
        state["name"] = generated.name;
        state["Load"] = load;
        state["Init"]["Level_data_file"] = generated.scene;
        settings["GameStates"].append(state);
    }
    // The initial state is part of the name, so settings written for different states stand side
    // by side.
    const std::string path = "data\\bench\\Application_" + initialState + ".json";
    WriteJson(path, settings);
    return path;
}

} // namespace bench
