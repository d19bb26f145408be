#pragma once
// A path as the scenes write it: the object's properties hold the nodes, made from "path_node".
#include "game/GameTestSupport.h"

#include <string>

inline std::string PathNodeText(const Vector2& at, const std::string& data = "") {
    return "{\"archetype\": \"path_node\", \"properties\": {\"class TransformComponent\": {\"Transform\": "
           "{\"translation\": [" +
           std::to_string(at.x) + ", " + std::to_string(at.y) + "]}}" +
           (data.empty()
                ? ""
                : ", \"class PathNodeComponent\": {\"Data for the user of the node\": " + data + "}") +
           "}}";
}

// The path made, read from the properties and brought live, as a scene load does; "path_node"
// must be an archetype.
inline std::shared_ptr<Entity> MakePathEntity(const std::string& nodes, const Vector2& at = {},
                                              const Vector2& scale = {1, 1}) {
    auto prototype = std::make_shared<Entity>();
    prototype->setSelf(prototype);
    Json::Value file(Json::objectValue);
    file["Entity"]["name"] = "path";
    file["components"] = JsonText("{\"TransformComponent\": " + TransformText(at, scale) +
                                  ", \"PathComponent\": {}, \"ObjectHierarchyComponent\": {}}");
    prototype->Load(file);
    std::shared_ptr<Entity> path = prototype->CloneEntity();
    path->SetComponentsOwner();
    Factory::AddObject(path);
    path->ReadEditable(JsonText("{\"class PathComponent\": {\"nodes\": " + nodes + "}}"));
    path->RegisterAndInitialize();
    return path;
}
