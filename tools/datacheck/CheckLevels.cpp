// Built levels (a level scene that holds the hero; an empty stub does not): the standing objects
// lead in the order the level start relies on, the exit names the state that follows, there is
// one collectible, and every patroler, shield-bearer, drone and platform walks a path of its own
// with the nodes it needs.
#include "DataCheck.h"

#include <algorithm>

namespace datacheck {
namespace {

const char* const kCameras[] = {"MainCamera",  "HUDCamera",   "ArrowMenuCamera", "SkyCamera",
                                "FarBGCamera", "MidBGCamera", "NearBGCamera",    "FrontBGCamera",
                                "FarFGCamera", "NearFGCamera"};

// The state each level's exit starts, by level number.
const int kNextLevel[] = {0, 18, 3, 4, 5, 6, 18};

// Ties an archetype to the component whose override section holds its "path_object", and to the
// fewest nodes that path may have.
struct PathUser {
    const char* archetype;
    const char* component;
    unsigned leastNodes;
};

// A patroler turns at its ends and walks between, a drone keeps its first and last nodes for
// when it is aware of the player. A sniper patroler stands still.
const PathUser kPathUsers[] = {
    {"enemy_patroler", "PatrolerBehaviorComponent", 3},     {"enemy_shield", "ShieldBehaviorComponent", 2},
    {"enemy_drone", "DroneBehaviorComponent", 4},           {"moving_platform", "MovingPlatformComponent", 2},
    {"moving_platform_city", "MovingPlatformComponent", 2},
};

// A record without an archetype gives "", which equals none of the names tested in this file.
std::string Archetype(const Json::Value& object) {
    return object["archetype"].asString();
}

// Builds the expected sequence, then compares it with the front of the object list position by
// position. Level 1 expects 13 objects: hero, tile map, ten cameras and exit. From level 2 on
// there are 15, with the gate at index 13 and its trigger at 14. Objects after these are free.
void CheckStandingOrder(DataSet& data, const BuiltLevel& level) {
    const Json::Value& objects = *level.objects;
    // "" stands for any camera not seen yet: the ten come in any order.
    std::vector<std::string> expected = {"red_davide", "TileMap"};
    expected.insert(expected.end(), std::size(kCameras), "");
    expected.push_back("NextLevelLoader");
    if (level.number >= 2) {
        expected.push_back("entrance_gate");
        expected.push_back("LevelStarting");
    }
    // The cameras still to be found. Each match is erased, so a second "MainCamera" erases nothing
    // and fails just as an unknown archetype does.
    std::set<std::string> cameras(std::begin(kCameras), std::end(kCameras));
    for (Json::ArrayIndex i = 0; i < expected.size(); ++i) {
        // A list that ends early still yields a failure: with 12 objects in level 1, index 12
        // reads "nothing" where "NextLevelLoader" is expected.
        const std::string found = i < objects.size() ? Archetype(objects[i]) : "nothing";
        const bool fits = expected[i].empty() ? cameras.erase(found) == 1 : found == expected[i];
        if (!fits) {
            std::string wanted = "\"" + expected[i] + "\"";
            if (expected[i].empty()) {
                wanted = "a camera still missing:";
                for (const std::string& camera : cameras)
                    wanted += " \"" + camera + "\"";
            }
            data.Fail(level.scene, Member(Index("objects", i), "archetype"),
                      "\"" + found + "\" stands where the level needs " + wanted +
                          ": the hero first, the tile map before the ten cameras, then the exit" +
                          (level.number >= 2 ? ", the gate and its trigger" : ""));
            // One object too many or too few shifts all that follow it, so only the first mismatch
            // is reported.
            return;
        }
    }
    // Reached only when the whole order fits, so objects[0] exists and is the hero. An id left out
    // reads as 0 and fails. The 0u picks the array index overload, since a plain 0 could also be
    // taken for a null key pointer.
    if (objects[0u]["properties"]["CogPath"]["id"].asUInt() != 1)
        data.Fail(level.scene, "objects[0].properties.CogPath.id", "the hero's id must be 1");
}

// Checks each exit in the scene, and leaves a scene without one to CheckStandingOrder. BuiltLevels
// numbers levels 1 to 6, which stay inside the seven entries of kNextLevel; entry 0 is only a
// filler. Level 2 must lead to 3, level 1 to 18.
void CheckExit(DataSet& data, const BuiltLevel& level) {
    const Json::Value& objects = *level.objects;
    for (Json::ArrayIndex i = 0; i < objects.size(); ++i) {
        if (Archetype(objects[i]) != "NextLevelLoader")
            continue;
        const Json::Value& next = objects[i]["properties"]["class NextLevelLoader"]["next_level"];
        const int wanted = kNextLevel[level.number];
        // isInt() has to come first, because asInt() throws on a value such as a word.
        if (!next.isInt() || next.asInt() != wanted)
            data.Fail(level.scene, Index("objects", i) + ".properties.class NextLevelLoader.next_level",
                      "must be " + std::to_string(wanted) + ": " + level.state + " goes on to state " +
                          std::to_string(wanted));
    }
}

void CheckCollectible(DataSet& data, const BuiltLevel& level) {
    unsigned count = 0;
    for (const Json::Value& object : *level.objects)
        count += Archetype(object) == "Collectible" ? 1 : 0;
    if (count != 1)
        data.Fail(level.scene, "objects",
                  "has " + std::to_string(count) + " \"Collectible\" objects: a level has exactly one");
}

void CheckPaths(DataSet& data, const BuiltLevel& level) {
    const Json::Value& objects = *level.objects;
    // Path id to the index of the first object that uses it, shared by all the archetypes in
    // kPathUsers: a drone and a platform can't share a path either.
    std::map<Json::UInt, Json::ArrayIndex> users;
    for (Json::ArrayIndex i = 0; i < objects.size(); ++i) {
        const std::string archetype = Archetype(objects[i]);
        for (const PathUser& user : kPathUsers) {
            if (archetype != user.archetype)
                continue;
            const std::string key =
                Index("objects", i) + ".properties.class " + user.component + ".path_object";
            const Json::Value& labels = objects[i]["properties"]["class " + std::string(user.component)];
            const Json::Value& reference = labels["path_object"];
            // A sniper stands still: it needs no path, but one it names must be sound.
            if (labels["is a sniper"].asBool() && reference.isNull())
                continue;
            // The result is null for a reference that is absent, malformed or names an unknown id,
            // so all three get the same message as an object that isn't a path.
            const Json::Value* path = FindSceneObject(objects, reference);
            if (!path || Archetype(*path) != "path") {
                data.Fail(level.scene, key,
                          "names no \"path\": a \"" + archetype + "\" needs one of its own");
                continue;
            }
            // A path without a node list has size 0 and is reported as too short. The sharing test
            // below still runs for it.
            const unsigned nodes = (*path)["properties"]["class PathComponent"]["nodes"].size();
            if (nodes < user.leastNodes)
                data.Fail(level.scene, key,
                          "the path has " + std::to_string(nodes) + " nodes; a \"" + archetype +
                              "\" needs at least " + std::to_string(user.leastNodes));
            // FindSceneObject has already made sure the id is an unsigned number. If objects 20
            // and 25 both name path 40, object 25 is reported and the message points to 20.
            const auto [at, added] = users.emplace(reference["id"].asUInt(), i);
            if (!added)
                data.Fail(level.scene, key,
                          "the path is objects[" + std::to_string(at->second) +
                              "]'s too: each walker has its own (a dead patroler destroys its path)");
        }
    }
}

} // namespace

// Looks only at the id, not at the reference's name, and returns the first match as a pointer into
// the list passed in. Json::Value's == compares type as well as value, so an id written 7.0 passes
// isUInt() but does not match 7.
const Json::Value* FindSceneObject(const Json::Value& objects, const Json::Value& reference) {
    if (!reference.isObject() || !reference["id"].isUInt())
        return nullptr;
    for (const Json::Value& object : objects)
        if (object["properties"]["CogPath"]["id"] == reference["id"])
            return &object;
    return nullptr;
}

// Collects levels 1 to 6 in order, passing over those with no state, scene file, readable scene or
// object list. Each result points into the scene that data.Read returned, so it is usable only as
// long as that scene stays loaded.
std::vector<BuiltLevel> BuiltLevels(DataSet& data) {
    std::vector<BuiltLevel> levels;
    for (int number = 1; number <= 6; ++number) {
        const StateFiles* state = FindState(data, "Level" + std::to_string(number));
        if (!state || state->scene.empty())
            continue;
        const Json::Value* scene = data.Read(state->scene);
        if (!scene || !(*scene)["objects"].isArray())
            continue;
        const Json::Value& objects = (*scene)["objects"];
        // The hero counts anywhere in the list, not just at the front. A scene with a misplaced
        // hero is therefore still a built level, and CheckStandingOrder gets to report it.
        const bool built = std::any_of(objects.begin(), objects.end(), [](const Json::Value& object) {
            return Archetype(object) == "red_davide";
        });
        if (built)
            levels.push_back(BuiltLevel{state->name, number, state->scene, &objects});
    }
    return levels;
}

void CheckLevels(DataSet& data) {
    for (const BuiltLevel& level : BuiltLevels(data)) {
        CheckStandingOrder(data, level);
        CheckExit(data, level);
        CheckCollectible(data, level);
        CheckPaths(data, level);
    }
}

} // namespace datacheck
