// Scripted scenes: the first level's quake needs dust nodes, and its launch phase must outlast
// every ship's delay, or that ship never leaves.
#include "DataCheck.h"

namespace datacheck {
namespace {

const Json::Value* FindObject(const Json::Value& objects, const Json::Value& reference) {
    if (!reference.isObject() || !reference["id"].isUInt())
        return nullptr;
    for (const Json::Value& object : objects)
        if (object["properties"]["CogPath"]["id"] == reference["id"])
            return &object;
    return nullptr;
}

float Number(const Json::Value& scene, const char* label) {
    return scene[label].isNumeric() ? scene[label].asFloat() : 0.0f;
}

void CheckQuake(DataSet& data, const std::string& file, const Json::Value& objects, const Json::Value& labels,
                const std::string& key) {
    const Json::Value* nodes = FindObject(objects, labels["Particle nodes"]);
    if (!nodes || (*nodes)["properties"]["class PathComponent"]["nodes"].empty())
        data.Fail(file, Member(key, "Particle nodes"), "names no path with a node: no dust would rise");
    const float phase = Number(labels, "Phase time");
    for (const char* ship : {"Ship 1 time", "Ship 2 time", "Ship 3 time"})
        if (!(phase > Number(labels, ship)))
            data.Fail(file, Member(key, "Phase time"),
                      "does not exceed \"" + std::string(ship) + "\": that ship would never leave");
}

} // namespace

void CheckCinematics(DataSet& data) {
    for (const std::string& file : DistinctStateFiles(data, &StateFiles::scene)) {
        const Json::Value* scene = data.Read(file);
        if (!scene || !(*scene)["objects"].isArray())
            continue;
        const Json::Value& objects = (*scene)["objects"];
        for (Json::ArrayIndex i = 0; i < objects.size(); ++i) {
            const Json::Value& labels = objects[i]["properties"]["class Level1Cinematic"];
            if (labels.isObject())
                CheckQuake(data, file, objects, labels, Index("objects", i) + ".properties.class Level1Cinematic");
        }
    }
}

} // namespace datacheck
