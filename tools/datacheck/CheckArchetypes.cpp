// Archetypes: each loads with no error, its entity carries its name, every component key is a
// class of the factory's creator tables and every transform gives its scale.
#include "DataCheck.h"

#include "objects/Archetype.h"
#include "objects/Factory.h"
#include "platform/Files.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace datacheck {
namespace {

// Transforms inside a component section (a renderable's offset, an emitter's, a collider's);
// child entities are checked as entities.
void CheckNestedTransforms(DataSet& data, const std::string& file, const Json::Value& section,
                           const std::string& key) {
    if (!section.isObject())
        return;
    for (const std::string& name : section.getMemberNames()) {
        const Json::Value& value = section[name];
        if (name == "childs")
            continue;
        if ((name == "transform" || name == "texture_transform") && value.isObject() &&
            !value.isMember("scale"))
            data.Fail(file, Member(Member(key, name), "scale"), "missing: a missing scale reads as (0, 0)");
        if (value.isObject())
            CheckNestedTransforms(data, file, value, Member(key, name));
        for (Json::ArrayIndex i = 0; value.isArray() && i < value.size(); ++i)
            CheckNestedTransforms(data, file, value[i], Index(Member(key, name), i));
    }
}

void CheckEntity(DataSet& data, const std::string& file, const Json::Value& entity, const std::string& key,
                 bool root) {
    const Json::Value& components = entity["components"];
    const std::string componentsKey = Member(key, "components");
    if (!components.isObject()) {
        data.Fail(file, componentsKey, "missing, or not an object");
        return;
    }
    if (root && !components.isMember("TransformComponent"))
        data.Fail(file, componentsKey, "has no \"TransformComponent\"");
    for (const std::string& className : components.getMemberNames()) {
        const Json::Value& section = components[className];
        const std::string sectionKey = Member(componentsKey, className);
        if (!Factory::FindCreator(className))
            data.Fail(file, sectionKey, "\"" + className + "\" is not a registered class");
        if (className == "TransformComponent") {
            for (const char* part : {"translation", "scale", "orientation"})
                if (!section.isMember(part))
                    data.Fail(file, Member(sectionKey, part),
                              "missing: every transform gives all three parts");
        }
        CheckNestedTransforms(data, file, section, sectionKey);
    }
    const Json::Value& children = components["ObjectHierarchyComponent"]["childs"];
    for (Json::ArrayIndex i = 0; children.isArray() && i < children.size(); ++i)
        CheckEntity(data, file, children[i],
                    Index(Member(componentsKey, "ObjectHierarchyComponent.childs"), i), false);
}

void CheckLoads(DataSet& data, const std::string& file, const std::string& name, const Json::Value& value) {
    TakeLogLines("");
    try {
        Factory::Archetype archetype(file, name);
        archetype.Load(value);
    } catch (const std::exception& error) {
        data.Fail(file, "", "does not load: " + Message(error));
    }
    for (const std::string& line : TakeLogLines("ERROR"))
        data.Fail(file, "", "loading logs \"" + line + "\"");
}

// An archetype file the list does not name is never loaded: a scene or the code asking for it
// gets nothing.
void CheckUnlisted(DataSet& data) {
    if (data.archetypeFolder.empty() || data.archetypeExtension.empty() || !Exists(data.archetypeFolder))
        return;
    std::set<std::string> listed;
    for (const auto& [name, path] : data.archetypePaths)
        listed.insert(platform::NativePath(path));
    const std::string folder = platform::NativePath(data.archetypeFolder);
    std::vector<std::string> unlisted;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = folder + entry.path().filename().string();
        if (entry.path().extension() == data.archetypeExtension && !listed.count(file))
            unlisted.push_back(file);
    }
    std::sort(unlisted.begin(), unlisted.end());
    for (const std::string& file : unlisted)
        data.Fail(file, "", "is not in the archetype list, so the game never loads it");
}

} // namespace

// A seed holds its puff sheet on frame 5 and only then is thrown again; a shorter sheet ends
// before that frame, so the seed would never puff again nor go back to its pool.
void CheckSeedSheet(DataSet& data, const std::string& file, const Json::Value& value) {
    constexpr unsigned kLeastFrames = 6;
    const Json::Value& animations = value["components"]["AnimationComponent"]["animations"];
    for (Json::ArrayIndex i = 0; i < animations.size(); ++i) {
        if (animations[i][0u].asString() != "Impulse")
            continue;
        const std::string sheet = animations[i][1u].asString();
        for (const std::string& table : data.textureTables) {
            const Json::Value* read = data.Read(table);
            if (!read)
                continue;
            for (const Json::Value& animation : (*read)["Animations"]["Animation"])
                if (animation["name"].asString() == sheet && animation["frames"].asUInt() < kLeastFrames)
                    data.Fail(file, Index("components.AnimationComponent.animations", i),
                              "\"" + sheet + "\" has " + std::to_string(animation["frames"].asUInt()) +
                                  " frames; a seed's \"Impulse\" sheet needs at least 6");
        }
    }
}

void CheckArchetypes(DataSet& data) {
    CheckUnlisted(data);
    for (const std::string& name : data.archetypeNames) {
        const auto found = data.archetypes.find(name);
        if (found == data.archetypes.end())
            continue; // missing or unparsed: reported already
        const std::string& file = data.archetypePaths[name];
        const Json::Value& value = found->second;
        // The background music's archetype makes the entity the editor knows it by.
        const std::string expected = name == "BGSound" ? "Editor_BGSound" : name;
        const std::string entityName = value["Entity"]["name"].asString();
        if (entityName != expected)
            data.Fail(file, "Entity.name", "\"" + entityName + "\" should be \"" + expected + "\"");
        CheckEntity(data, file, value, "", true);
        CheckLoads(data, file, name, value);
        if (name == "zz_dandelion")
            CheckSeedSheet(data, file, value);
    }
}

} // namespace datacheck
