// Released levels: saved progress and the checkpoint file name a level's stateful objects by their
// scene ids, so once a level is released its list under tools/data/levels/released/ holds those
// ids with their archetypes, and every one must stay in the scene as it was. Objects added later
// are free; `datacheck --write-released` writes the lists of the built levels anew.
#include "DataCheck.h"

#include "foundation/Parser.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace datacheck {
namespace {

// What the save files remember: bullseyes, enemies, switches, unlockers, destructibles, hints.
const std::set<std::string> kStateful = {
    "Bullseye",      "enemy_patroler", "enemy_shield",         "enemy_drone",   "switch",
    "switch_city",   "switch_final",   "color_switch_manager", "item_unlocker", "item_unlocker_hidden",
    "glass_barrier", "breakable_rock", "color_switch_hint",
};

std::string ListPath(const BuiltLevel& level) {
    std::string file = level.state;
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::string(kReleasedFolder) + file + ".json";
}

} // namespace

void CheckReleased(DataSet& data) {
    for (const BuiltLevel& level : BuiltLevels(data)) {
        const std::string list = ListPath(level);
        if (!Exists(list))
            continue; // not released yet
        Json::Value released;
        try {
            released = Parser::ParseFile(list);
        } catch (const std::exception& error) {
            data.Fail(list, "", Message(error));
            continue;
        }
        std::map<Json::UInt, std::string> inScene;
        for (const Json::Value& object : *level.objects)
            inScene[object["properties"]["CogPath"]["id"].asUInt()] = object["archetype"].asString();
        const Json::Value& entries = released["released"];
        for (Json::ArrayIndex i = 0; i < entries.size() && entries.isArray(); ++i) {
            const Json::UInt id = entries[i]["id"].asUInt();
            const std::string archetype = entries[i]["archetype"].asString();
            const auto found = inScene.find(id);
            if (found == inScene.end())
                data.Fail(level.scene, "objects",
                          "has no object of id " + std::to_string(id) + ", which " + list +
                              " released as a \"" + archetype + "\": saved progress names it");
            else if (found->second != archetype)
                data.Fail(level.scene, "objects",
                          "the object of id " + std::to_string(id) + " is a \"" + found->second +
                              "\", which " + list + " released as a \"" + archetype + "\"");
        }
    }
}

std::vector<std::string> WriteReleased(DataSet& data) {
    std::vector<std::string> written;
    for (const BuiltLevel& level : BuiltLevels(data)) {
        std::vector<std::pair<Json::UInt, std::string>> objects;
        for (const Json::Value& object : *level.objects)
            if (kStateful.count(object["archetype"].asString()))
                objects.emplace_back(object["properties"]["CogPath"]["id"].asUInt(),
                                     object["archetype"].asString());
        std::sort(objects.begin(), objects.end());
        Json::Value list;
        list["level"] = level.state;
        list["released"] = Json::arrayValue;
        for (const auto& [id, archetype] : objects) {
            Json::Value entry;
            entry["id"] = id;
            entry["archetype"] = archetype;
            list["released"].append(entry);
        }
        std::error_code ignored;
        std::filesystem::create_directories(platform::NativePath(kReleasedFolder), ignored);
        const std::string path = ListPath(level);
        std::ofstream file;
        platform::OpenFile(file, path);
        file << Json::StyledWriter().write(list);
        if (file.good())
            written.push_back(path);
        else
            data.Fail(path, "", "cannot be written");
    }
    return written;
}

} // namespace datacheck
