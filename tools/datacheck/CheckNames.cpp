// Names: every texture, layer, sound, font, program and animation that an archetype or a scene
// names is in its table. Scenes see the textures of their own state's tables; archetypes, made in any state,
// those of any table. A kind whose table does not exist yet is not checked.
#include "DataCheck.h"

namespace datacheck {
namespace {

enum class Kind { Texture, Layer, Sound, Font, Program, Animation };

// The keys that name a resource, in archetype sections and in scene overrides alike.
const std::map<std::string, Kind> kNameKeys = {
    {"texture", Kind::Texture},
    {"texture_name", Kind::Texture},
    {"glow_texture", Kind::Texture},
    {"textures", Kind::Texture},
    {"highlight_texture", Kind::Texture},
    {"unhighlight_texture", Kind::Texture},
    {"on_texture", Kind::Texture},
    {"off_texture", Kind::Texture},
    {"bar_texture", Kind::Texture},
    {"back_texture", Kind::Texture},
    {"front_texture", Kind::Texture},
    {"g_texture", Kind::Texture},
    {"sprite_layer", Kind::Layer},
    {"layer_name", Kind::Layer},
    {"layer", Kind::Layer},
    {"sounds", Kind::Sound},
    {"font_name", Kind::Font},
    {"program", Kind::Program},
    {"program_name", Kind::Program},
    {"animations", Kind::Animation},
};

// A tile map's sheet: one animation named by a plain string, which gives the sheet's grid.
const char* const kSheetKey = "tileset_name";

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Texture:
        return "texture";
    case Kind::Layer:
        return "layer";
    case Kind::Sound:
        return "sound";
    case Kind::Font:
        return "font";
    case Kind::Program:
        return "program";
    case Kind::Animation:
        return "animation";
    }
    return "";
}

struct Known {
    const std::set<std::string>* textures;
    const NameTables& tables;

    const std::set<std::string>* Of(Kind kind) const {
        switch (kind) {
        case Kind::Texture:
            return textures;
        case Kind::Layer:
            return &tables.layers;
        case Kind::Sound:
            return tables.sounds ? &*tables.sounds : nullptr;
        case Kind::Font:
            return tables.fonts ? &*tables.fonts : nullptr;
        case Kind::Program:
            return tables.programs ? &*tables.programs : nullptr;
        case Kind::Animation:
            return &tables.allAnimations;
        }
        return nullptr;
    }
};

void CheckReferences(DataSet& data, const std::string& file, const Json::Value& root, const Known& known) {
    Walk(root, "", "", [&](const Json::Value& value, const std::string& key, const std::string& member) {
        if (member == kSheetKey) {
            if (value.isString() && !value.asString().empty() &&
                !known.tables.allAnimations.count(value.asString()))
                data.Fail(file, key, "\"" + value.asString() + "\" is no animation of its tables");
            return;
        }
        const auto kind = kNameKeys.find(member);
        if (kind == kNameKeys.end())
            return;
        // A sound list holds {"name", "volume"} records, an animation list [slot, resource] pairs.
        if (kind->second == Kind::Animation && !(value.isArray() && value.size() == 2 && value[1].isString()))
            return;
        const Json::Value& named = kind->second == Kind::Sound && value.isObject() ? value["name"]
                                   : kind->second == Kind::Animation               ? value[1]
                                                                                   : value;
        const std::set<std::string>* names = known.Of(kind->second);
        if (!names || !named.isString() || named.asString().empty())
            return;
        if (!names->count(named.asString()))
            data.Fail(file, key,
                      std::string("\"") + named.asString() + "\" is no " + KindName(kind->second) +
                          " of its tables");
    });
}

} // namespace

void CheckNames(DataSet& data) {
    for (const auto& [name, archetype] : data.archetypes)
        CheckReferences(data, data.archetypePaths[name], archetype,
                        Known{&data.names.allTextures, data.names});
    for (const StateFiles& state : data.states) {
        if (state.scene.empty())
            continue;
        const Json::Value* scene = data.Read(state.scene);
        if (!scene)
            continue;
        std::set<std::string> textures;
        for (const std::string& table : state.textureTables) {
            const auto found = data.names.texturesByTable.find(table);
            if (found != data.names.texturesByTable.end())
                textures.insert(found->second.begin(), found->second.end());
        }
        CheckReferences(data, state.scene, *scene, Known{&textures, data.names});
    }
}

} // namespace datacheck
