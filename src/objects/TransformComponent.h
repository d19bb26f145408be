#pragma once
// An entity's place in the world: its local transform, relative to the parent entity when it
// has one, and the composition of that transform with its ancestors' along the hierarchy.
#include "foundation/Property.h"
#include "foundation/Transform.h"
#include "objects/Component.h"

#include <array>
#include <memory>

class ObjectHierarchyComponent;

class TransformComponent : public Component {
public:
    TransformComponent();
    TransformComponent(const TransformComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // The transform's own keys; "active" is not read.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    // Binds the owner's hierarchy, through which the parents are found.
    void Initialize() override;

    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Edit() override { transform.Edit(); }

    // Parent world x local, walking the parent chain on every call.
    Transform getWorldTransform() const;
    // Corners of the local box (orientation and parents ignored): top-left, bottom-left,
    // bottom-right, top-right, with y growing upwards.
    std::array<Vector2, 4> getCorners() const;

    Property<Transform> transform{"Transform", Transform()};
    std::weak_ptr<ObjectHierarchyComponent> hierarchy;
};
