// Sprite layers: every layer is drawn ("visible": true) at its own "z_order", under its own name.
#include "DataCheck.h"

namespace datacheck {
namespace {

// Holds pointers into the JSON tree given to LayerRecords, so that tree must outlive the records.
// Its keys locate the layer and its wrapper in failure messages.
struct LayerRecord {
    const Json::Value* record;
    std::string key;
    // The render-to-texture part, when the layer has one.
    const Json::Value* renderToTexture = nullptr;
    std::string renderKey;
};

std::vector<LayerRecord> LayerRecords(const Json::Value& file) {
    std::vector<LayerRecord> layers;
    const Json::Value& groups = file["SpriteLayers"];
    const Json::Value& plain = groups["SpriteLayer"];
    // A list left out reads as null with size 0, so the loop body never runs. An object also has a
    // size but can't be indexed by number, which is what isArray() rules out.
    for (Json::ArrayIndex i = 0; i < plain.size() && plain.isArray(); ++i)
        layers.push_back({&plain[i], Index("SpriteLayers.SpriteLayer", i), nullptr, ""});
    const Json::Value& toTexture = groups["RenderToTextureLayer"];
    for (Json::ArrayIndex i = 0; i < toTexture.size() && toTexture.isArray(); ++i) {
        const std::string key = Index("SpriteLayers.RenderToTextureLayer", i);
        // The sprite layer sits one level inside its wrapper. If it is left out, this points at
        // jsoncpp's shared null value, and the name, visible and z_order checks then report their
        // fields.
        layers.push_back({&toTexture[i]["SpriteLayer"], Member(key, "SpriteLayer"), &toTexture[i], key});
    }
    const Json::Value& lights = groups["LightSpriteLayer"];
    for (Json::ArrayIndex i = 0; i < lights.size() && lights.isArray(); ++i) {
        const std::string key = Member(Index("SpriteLayers.LightSpriteLayer", i), "RenderToTextureLayer");
        const Json::Value& render = lights[i]["RenderToTextureLayer"];
        layers.push_back({&render["SpriteLayer"], Member(key, "SpriteLayer"), &render, key});
    }
    return layers;
}

void CheckLayerFile(DataSet& data, const std::string& path) {
    const Json::Value* file = data.Read(path);
    if (!file)
        return;
    // Z orders and names must be unique across the three kinds of layer together, but only within
    // one file: both containers start empty for each file.
    std::map<int, std::string> zOrders;
    std::set<std::string> names;
    for (const LayerRecord& layer : LayerRecords(*file)) {
        const Json::Value& record = *layer.record;
        const std::string name = record["name"].asString();
        if (name.empty())
            data.Fail(path, Member(layer.key, "name"), "missing");
        else if (!names.insert(name).second)
            data.Fail(path, Member(layer.key, "name"), "\"" + name + "\" names another layer too");
        // CheckNames looks layer references up in this set, so the layer checks have to run before
        // it. A duplicate changes nothing here, and an empty name matches no reference because
        // CheckNames skips empty ones.
        data.names.layers.insert(name);
        if (!record["visible"].isBool() || !record["visible"].asBool())
            data.Fail(path, Member(layer.key, "visible"), "must be true: the layer would never be drawn");
        const Json::Value& z = record["z_order"];
        if (!z.isInt()) {
            // On a clash emplace keeps the earlier entry. With layers A, B and C all at 5, B and C
            // are each reported against A.
            data.Fail(path, Member(layer.key, "z_order"), "missing, or not a whole number");
        } else if (auto [at, added] = zOrders.emplace(z.asInt(), name); !added) {
            data.Fail(path, Member(layer.key, "z_order"),
                      std::to_string(z.asInt()) + " is \"" + at->second + "\"'s z order too");
        }
        if (!layer.renderToTexture)
            continue;
        const Json::Value& render = *layer.renderToTexture;
        for (const char* blend : {"to_texture_blendmode", "to_frame_buffer_blendmode"})
            if (!render.isMember(blend))
                data.Fail(path, Member(layer.renderKey, blend), "missing");
        if (!render["texture_transform"].isMember("scale"))
            data.Fail(path, Member(layer.renderKey, "texture_transform.scale"),
                      "missing: a missing scale reads as (0, 0)");
    }
}

} // namespace

void CheckLayers(DataSet& data) {
    for (const std::string& path : DistinctStateFiles(data, &StateFiles::layers))
        CheckLayerFile(data, path);
}

} // namespace datacheck
