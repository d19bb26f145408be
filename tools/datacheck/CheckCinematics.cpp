// Scripted scenes: the first level's quake needs dust nodes, and its launch phase must outlast
// every ship's delay, or that ship never leaves. The second level holds its murder scene once,
// and the scene's camera and archer paths need a node to go to. The third level's scene descends
// six nodes and drives a prison, pipes, doors and a machine: each label must name one of its kind.
#include "DataCheck.h"

#include <initializer_list>

namespace datacheck {
namespace {

// Resolves a label to the first scene object whose CogPath id equals the reference's. A label that
// is missing, is not an object or has no unsigned id gives null, as does an id no object carries,
// so callers treat an unset label and a dangling one alike. The pointer leads into `objects` and
// lives no longer than that value.
const Json::Value* FindObject(const Json::Value& objects, const Json::Value& reference) {
    if (!reference.isObject() || !reference["id"].isUInt())
        return nullptr;
    for (const Json::Value& object : objects)
        if (object["properties"]["CogPath"]["id"] == reference["id"])
            return &object;
    return nullptr;
}

// A missing or non-numeric label counts as 0. A ship without a delay therefore passes with any
// positive phase, while a missing phase fails even against a delay of 0.
float Number(const Json::Value& scene, const char* label) {
    return scene[label].isNumeric() ? scene[label].asFloat() : 0.0f;
}

// Checks one quake object's labels. The dust path is looked up among the scene's objects, while
// the times are read from the labels themselves.
void CheckQuake(DataSet& data, const std::string& file, const Json::Value& objects, const Json::Value& labels,
                const std::string& key) {
    const Json::Value* nodes = FindObject(objects, labels["Particle nodes"]);
    if (!nodes || (*nodes)["properties"]["class PathComponent"]["nodes"].empty())
        data.Fail(file, Member(key, "Particle nodes"), "names no path with a node: no dust would rise");
    const float phase = Number(labels, "Phase time");
    // The phase must be strictly longer: a phase of 5 passes a delay of 4.5 but fails one of 5.
    // Ships are compared one by one, so a short phase can be reported up to three times, with the
    // ship named in the message.
    for (const char* ship : {"Ship 1 time", "Ship 2 time", "Ship 3 time"})
        if (!(phase > Number(labels, ship)))
            data.Fail(file, Member(key, "Phase time"),
                      "does not exceed \"" + std::string(ship) + "\": that ship would never leave");
}

// Both labels must lead to an object whose path holds at least one node. The null test comes first
// because the node list is read through the pointer.
void CheckMurder(DataSet& data, const std::string& file, const Json::Value& objects,
                 const Json::Value& labels, const std::string& key) {
    for (const char* label : {"Path object camera", "Extra player node"}) {
        const Json::Value* path = FindObject(objects, labels[label]);
        if (!path || (*path)["properties"]["class PathComponent"]["nodes"].empty())
            data.Fail(file, Member(key, label), "names no path with a node");
    }
}

// Passes when the labelled object's archetype is one of `kinds`. An unresolved label leaves the
// archetype name empty, which matches none of the kinds passed below, so it is reported too. The
// message names the first kind alone, so put the usual one first and keep the list non-empty: with
// {"door", "trampilla"} a trampilla passes, and a failure says "door".
void CheckKind(DataSet& data, const std::string& file, const Json::Value& objects, const Json::Value& labels,
               const std::string& key, const std::string& label, std::initializer_list<const char*> kinds) {
    const Json::Value* object = FindObject(objects, labels[label]);
    const std::string archetype = object ? (*object)["archetype"].asString() : std::string();
    for (const char* kind : kinds)
        if (archetype == kind)
            return;
    data.Fail(file, Member(key, label), "names no \"" + std::string(*kinds.begin()) + "\"");
}

void CheckPrison(DataSet& data, const std::string& file, const Json::Value& objects,
                 const Json::Value& labels, const std::string& key) {
    // Six is a minimum: five nodes fail, six or more pass. A path object without a node list
    // counts as zero nodes.
    const Json::Value* descent = FindObject(objects, labels["Path to descend:"]);
    if (!descent || (*descent)["properties"]["class PathComponent"]["nodes"].size() < 6)
        data.Fail(file, Member(key, "Path to descend:"),
                  "names no path of six nodes: the missing legs would fly to the origin");
    // Unlike the descent, these two paths are only tested for having a node.
    for (const char* label : {"Path object camera", "Doors location"}) {
        const Json::Value* path = FindObject(objects, labels[label]);
        if (!path || (*path)["properties"]["class PathComponent"]["nodes"].empty())
            data.Fail(file, Member(key, label), "names no path with a node");
    }
    CheckKind(data, file, objects, labels, key, "Prison", {"torture_machine"});
    CheckKind(data, file, objects, labels, key, "Final machine", {"final_machine_prop", "final_machine"});
    // Labels are resolved one at a time, so what is checked is the kind each names, not that the
    // seven pipes differ from one another.
    for (const char* label : {"First energy pipe", "Second energy pipe", "Third energy pipe", "Fourth energy pipe",
                              "Fifth energy pipe", "Sixth energy pipe", "Seventh energy pipe"})
        CheckKind(data, file, objects, labels, key, label, {"fluid_pipe"});
    for (const char* label : {"Door 1", "Door 2", "Door 3", "Door 4"})
        CheckKind(data, file, objects, labels, key, label, {"door", "trampilla"});
}

// Works from the states rather than from the scene files, because the rule belongs to the state
// "Level2" and its absence of a scene object can't be seen by looking at the objects that exist. A
// scene that can't be read, or has no object list, is skipped instead of being counted as zero.
void CheckOneMurderScene(DataSet& data) {
    for (const StateFiles& state : data.states) {
        if (state.name != "Level2" || state.scene.empty())
            continue;
        const Json::Value* scene = data.Read(state.scene);
        if (!scene || !(*scene)["objects"].isArray())
            continue;
        int scenes = 0;
        for (const Json::Value& object : (*scene)["objects"])
            scenes += object["archetype"] == "Level2Cinematic" ? 1 : 0;
        // Both none and two or more are errors.
        if (scenes != 1)
            data.Fail(state.scene, "objects",
                      "has " + std::to_string(scenes) +
                          " \"Level2Cinematic\" objects: the level needs exactly one");
    }
}

} // namespace

// Finds the scripted scenes by their property section, not by archetype, and passes the whole
// object list along because labels may refer to objects anywhere in the same scene. The count for
// the second level comes last, as a separate pass over the states.
void CheckCinematics(DataSet& data) {
    for (const std::string& file : DistinctStateFiles(data, &StateFiles::scene)) {
        const Json::Value* scene = data.Read(file);
        if (!scene || !(*scene)["objects"].isArray())
            continue;
        const Json::Value& objects = (*scene)["objects"];
        for (Json::ArrayIndex i = 0; i < objects.size(); ++i) {
            // Looking up a missing member of a const Json::Value gives a null value, so an object
            // without this section fails the isObject test and is passed over.
            const Json::Value& labels = objects[i]["properties"]["class Level1Cinematic"];
            if (labels.isObject())
                CheckQuake(data, file, objects, labels,
                           Index("objects", i) + ".properties.class Level1Cinematic");
            const Json::Value& murder = objects[i]["properties"]["class Level2Cinematic"];
            if (murder.isObject())
                CheckMurder(data, file, objects, murder,
                            Index("objects", i) + ".properties.class Level2Cinematic");
            const Json::Value& prison = objects[i]["properties"]["class Level3Cinematic"];
            if (prison.isObject())
                CheckPrison(data, file, objects, prison,
                            Index("objects", i) + ".properties.class Level3Cinematic");
        }
    }
    CheckOneMurderScene(data);
}

} // namespace datacheck
