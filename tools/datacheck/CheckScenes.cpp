// Scenes: every object comes from a listed archetype and has its own "CogPath" with a name and a
// unique id; every reference names an object of the same scene; overrides reach real components.
// The bullseye table counts the levels' bullseyes.
#include "DataCheck.h"

#include "objects/Factory.h"

namespace datacheck {
namespace {

// The largest 32-bit unsigned value. isUInt() accepts it, so CheckScene has to refuse it
// explicitly, which leaves 1 to 4294967294 as valid ids.
constexpr Json::UInt kNoId = 4294967295u;

// {"name", "id"} objects inside an override section, with their keys.
void FindReferences(const Json::Value& value, const std::string& key,
                    std::vector<std::pair<std::string, const Json::Value*>>& found) {
    if (value.isObject()) {
        // Having an "id" is enough to count as a reference, with or without a name. The search
        // stops here, so anything nested inside a reference is not looked at.
        if (value.isMember("id")) {
            found.emplace_back(key, &value);
            return;
        }
        for (const std::string& name : value.getMemberNames())
            if (name != "CogPath") // a child's own path in "child_data", not a reference
                FindReferences(value[name], Member(key, name), found);
    } else if (value.isArray()) {
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
            FindReferences(value[i], Index(key, i), found);
    }
}

// Checks the section names at once but only gathers the references, because they may name objects
// further down the scene. CheckScene calls this after finding an object under "CogPath", so
// properties is known to be an object.
void CheckOverrides(DataSet& data, const std::string& file, const Json::Value& properties,
                    const std::string& key, const std::string& archetype,
                    std::vector<std::pair<std::string, const Json::Value*>>& references) {
    const auto found = data.archetypes.find(archetype);
    // Stays null for an archetype that isn't loaded. The component test is then skipped, which
    // avoids one more failure for each override section.
    const Json::Value* components = found == data.archetypes.end() ? nullptr : &found->second["components"];
    for (const std::string& name : properties.getMemberNames()) {
        const std::string memberKey = Member(key, name);
        if (name == "CogPath")
            continue;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        if (name.rfind("class ", 0) != 0) {
            data.Fail(file, memberKey, "is ignored: overrides are keyed \"class <ClassName>\"");
            continue;
        }
        // Drops the six characters of "class ", so "class PathComponent" gives "PathComponent".
        const std::string className = name.substr(6);
        if (!Factory::FindCreator(className))
            data.Fail(file, memberKey, "\"" + className + "\" is not a registered class");
        else if (components && !components->isMember(className))
            data.Fail(file, memberKey, "is ignored: \"" + archetype + "\" has no " + className);
        // Runs even when the class is unknown or absent from the archetype, so a bad reference in
        // such a section is reported too.
        FindReferences(properties[name], memberKey, references);
    }
}

// Works in two passes: the first records the ids and gathers the references, the second resolves
// them.
void CheckScene(DataSet& data, const std::string& file) {
    const Json::Value* scene = data.Read(file);
    if (!scene)
        return;
    const Json::Value& objects = (*scene)["objects"];
    if (!objects.isArray()) {
        data.Fail(file, "objects", "missing, or not a list");
        return;
    }
    // Maps each valid id to the index of the first object that has it, so that a duplicate's
    // message can name that object.
    std::map<Json::UInt, unsigned> ids;
    std::vector<std::pair<std::string, const Json::Value*>> references;
    for (Json::ArrayIndex i = 0; i < objects.size(); ++i) {
        const std::string key = Index("objects", i);
        const Json::Value& object = objects[i];
        const std::string archetype = object["archetype"].asString();
        if (!data.archetypePaths.count(archetype))
            data.Fail(file, Member(key, "archetype"), "\"" + archetype + "\" is not in the archetype list");
        const Json::Value& properties = object["properties"];
        const Json::Value& cogPath = properties["CogPath"];
        const std::string pathKey = Member(key, "properties.CogPath");
        if (!cogPath.isObject()) {
            data.Fail(file, pathKey, "missing: every scene object needs its name and id");
            // Without a "CogPath" object the rest is skipped: no id is recorded and the overrides
            // are not looked at.
            continue;
        }
        if (!cogPath["name"].isString() || cogPath["name"].asString().empty())
            data.Fail(file, Member(pathKey, "name"), "missing: the object would be renamed \"\"");
        const Json::Value& id = cogPath["id"];
        if (!id.isUInt() || id.asUInt() == 0 || id.asUInt() == kNoId)
            data.Fail(file, Member(pathKey, "id"), "missing, or not an id from 1 up");
        else if (auto [at, added] = ids.emplace(id.asUInt(), i); !added)
            data.Fail(file, Member(pathKey, "id"),
                      std::to_string(id.asUInt()) + " is the id of objects[" + std::to_string(at->second) +
                          "] too");
        CheckOverrides(data, file, properties, Member(key, "properties"), archetype, references);
    }
    // This must wait until all ids are known, since objects[0] may refer to objects[5]. Ids 0 and
    // kNoId never enter the map, so a reference holding one of them fails here.
    for (const auto& [key, reference] : references) {
        const Json::Value& id = (*reference)["id"];
        if (!id.isUInt() || !ids.count(id.asUInt()))
            data.Fail(file, Member(key, "id"),
                      (id.isUInt() ? std::to_string(id.asUInt()) : id.toStyledString()) +
                          " is no object of this scene");
    }
}

// A scene that can't be read counts as 0, as does one without objects, so a table entry above 0 is
// then reported as well.
unsigned CountObjects(DataSet& data, const std::string& file, const std::string& archetype) {
    const Json::Value* scene = data.Read(file);
    if (!scene)
        return 0;
    unsigned count = 0;
    for (const Json::Value& object : (*scene)["objects"])
        count += object["archetype"].asString() == archetype ? 1 : 0;
    return count;
}

void CheckBullseyes(DataSet& data) {
    const std::string file = "data\\load\\bullseyes.json";
    const Json::Value* table = data.Read(file);
    if (!table)
        return;
    const Json::Value& counts = (*table)["bullseyes_per_level"];
    // A seventh count is the sandbox's ("Level7").
    if (!counts.isArray() || counts.size() < 6 || counts.size() > 7) {
        data.Fail(file, "bullseyes_per_level", "needs one count for each of the six levels and the sandbox's");
        return;
    }
    // Entry k belongs to level k + 1: index 0 is "Level1" and index 6 is "Level7".
    for (Json::ArrayIndex k = 0; k < counts.size(); ++k) {
        const StateFiles* level = FindState(data, "Level" + std::to_string(k + 1));
        // With no scene to count in, the table's entry goes unchecked whatever it holds.
        if (!level || level->scene.empty())
            continue;
        const unsigned inScene = CountObjects(data, level->scene, "Bullseye");
        // A level with no bullseyes still needs an explicit 0, because a null entry is not an
        // unsigned number.
        if (!counts[k].isUInt() || counts[k].asUInt() != inScene)
            data.Fail(file, Index("bullseyes_per_level", k),
                      "the scene \"" + level->scene + "\" has " + std::to_string(inScene) +
                          " \"Bullseye\" objects");
    }
}

} // namespace

void CheckScenes(DataSet& data) {
    for (const std::string& file : DistinctStateFiles(data, &StateFiles::scene))
        CheckScene(data, file);
    CheckBullseyes(data);
}

} // namespace datacheck
