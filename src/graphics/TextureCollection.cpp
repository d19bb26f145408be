/*
 * Finds textures by short keys through a linear search in the order of adding. Loaded entries
 * carry only names, so lookups give null for them until ReloadTextures resolves those names, while
 * AddTexture stores the handle at once.
 */
#include "graphics/TextureCollection.h"

#include "foundation/JsonUtils.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Texture.h"

void TextureCollection::TextureData::Load(const Json::Value& value) {
    Utils::LoadValue(value["key"], key);
    Utils::LoadValue(value["texture_name"], texture_name);
}

void TextureCollection::Load(const Json::Value& value) {
    Utils::LoadVector(value, entries);
}

void TextureCollection::AddTexture(const std::string& key, const std::shared_ptr<Texture>& texture) {
    if (!texture)
        return;
    TextureData entry;
    entry.key = key;
    entry.texture_name = texture->GetName();
    entry.texture = texture;
    entries.push_back(std::move(entry));
}

std::shared_ptr<Texture> TextureCollection::getTexture(const std::string& key) const {
    // The first match decides: a later entry with the same key is not tried, even when the first
    // one's texture has gone.
    for (const TextureData& entry : entries)
        if (entry.key == key)
            return entry.texture.lock();
    return nullptr;
}

void TextureCollection::ReloadTextures() {
    for (TextureData& entry : entries)
        entry.texture = GraphicsSystem::getTexture(entry.texture_name);
}
