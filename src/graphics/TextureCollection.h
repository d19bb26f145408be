#pragma once
// A small keyed list of textures that a component keeps to switch textures by a short key without
// a lookup each time. Entries hold their texture weakly and remember its name, so the collection
// survives textures being unloaded and loaded again (ReloadTextures).
#include "foundation/Persistence.h"

#include <memory>
#include <string>
#include <vector>

class Texture;

class TextureCollection : public IPersistable {
public:
    class TextureData : public IPersistable {
    public:
        // "key" and "texture_name", each only when present.
        void Load(const Json::Value& value) override;
        Json::Value Save() const override { return Json::Value(); }

        std::string key;
        std::string texture_name;
        std::weak_ptr<Texture> texture;
    };

    // Appends one entry per element of the array; the textures stay empty until ReloadTextures.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }

    // Appends {key, the texture's name, texture}; a null texture adds nothing. Keys may repeat.
    void AddTexture(const std::string& key, const std::shared_ptr<Texture>& texture);
    // The first entry with exactly that key; null when none matches or its texture has gone.
    std::shared_ptr<Texture> getTexture(const std::string& key) const;
    // Every entry looks its texture up again by name.
    void ReloadTextures();

    const std::vector<TextureData>& getEntries() const { return entries; }

private:
    std::vector<TextureData> entries;
};
