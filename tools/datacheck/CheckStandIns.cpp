// Stand-ins stay in the sandbox: its test card, the plain crates and blocks of its bodies and its
// own pictures are drawn to try the code, not to be seen in the game. No other state's table
// lists them, and no object of another scene draws them.
#include "DataCheck.h"

namespace datacheck {
namespace {

// The sandbox state ("Level7").
const char* const kSandbox = "Level7";

// Pictures of the sandbox table and of its bodies (the bodies can be made in any state, so their
// pictures live in the main table).
const std::set<std::string> kStandInTextures = {"test_card",   "crate", "crate_metal", "ball",
                                                "stone_block", "ledge", "ghost_volume"};
// The sandbox's own picture files.
const std::string kSandboxPictures = "data\\textures\\sandbox\\";

bool IsTextureKey(const std::string& member) {
    return member == "texture" || member == "texture_name" || member == "glow_texture";
}

} // namespace

void CheckStandIns(DataSet& data) {
    const StateFiles* sandbox = FindState(data, kSandbox);
    std::set<std::string> sandboxFiles;
    if (sandbox) {
        sandboxFiles.insert(sandbox->textureTables.begin(), sandbox->textureTables.end());
        sandboxFiles.insert(sandbox->scene);
    }
    sandboxFiles.insert("data\\load\\textures.json"); // every state's: the bodies' pictures

    for (const std::string& table : data.textureTables) {
        const Json::Value* value = sandboxFiles.count(table) || !Exists(table) ? nullptr : data.Read(table);
        if (!value)
            continue;
        const Json::Value& textures = (*value)["Textures"]["Texture"];
        for (Json::ArrayIndex i = 0; textures.isArray() && i < textures.size(); ++i) {
            const std::string name = textures[i][0u].asString();
            const std::string path = textures[i][1u].asString();
            if (kStandInTextures.count(name) || path.rfind(kSandboxPictures, 0) == 0)
                data.Fail(table, Index("Textures.Texture", i),
                          "\"" + name + "\" is one of the sandbox's stand-ins, which no other state shows");
        }
    }

    for (const std::string& scene : DistinctStateFiles(data, &StateFiles::scene)) {
        const Json::Value* value = sandboxFiles.count(scene) ? nullptr : data.Read(scene);
        if (!value)
            continue;
        const Json::Value& objects = (*value)["objects"];
        for (Json::ArrayIndex i = 0; objects.isArray() && i < objects.size(); ++i) {
            const std::string archetype = objects[i]["archetype"].asString();
            const std::string key = Index("objects", i);
            // What the object draws: its own pictures where the scene gives them (a body may
            // wear a level's picture), else its archetype's.
            std::vector<std::pair<std::string, std::string>> textures;
            Walk(objects[i]["properties"], Member(key, "properties"), "",
                 [&](const Json::Value& item, const std::string& at, const std::string& member) {
                     if (IsTextureKey(member) && item.isString())
                         textures.emplace_back(at, item.asString());
                 });
            const auto found = data.archetypes.find(archetype);
            if (textures.empty() && found != data.archetypes.end())
                Walk(found->second, key, "",
                     [&](const Json::Value& item, const std::string&, const std::string& member) {
                         if (IsTextureKey(member) && item.isString())
                             textures.emplace_back(Member(key, "archetype"), item.asString());
                     });
            for (const auto& [at, texture] : textures)
                if (kStandInTextures.count(texture))
                    data.Fail(scene, at, "draws \"" + texture + "\", one of the sandbox's stand-ins");
        }
    }
}

} // namespace datacheck
