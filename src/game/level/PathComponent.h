#pragma once
// A path: its nodes are the children of its own ObjectHierarchyComponent, in order, made from the
// scene's "nodes" property. Followers ask for the node count and a node's world position.
#include "foundation/Vector2.h"
#include "objects/Component.h"

#include <memory>
#include <string>

class ObjectHierarchyComponent;

class PathComponent : public Component {
public:
    PathComponent() : Component("PathComponent") {}
    PathComponent(const PathComponent& other) = default;
    ~PathComponent() override;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    Json::Value Save() const override { return Json::Value(); }

    // Appends one node per element of "nodes"; answers false.
    bool ReadEditable(const Json::Value& properties) override;
    void WriteEditable(Json::Value& properties) const override;

    unsigned GetNodeCount() const;
    // The node's world translation, worked out on each call; (0, 0) past the end.
    Vector2 GetNodePosition(unsigned index) const;

    std::string node_archetype = "path_node";

private:
    std::shared_ptr<ObjectHierarchyComponent> Hierarchy() const;
};
