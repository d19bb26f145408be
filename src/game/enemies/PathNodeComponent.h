#pragma once
// A node of a path: one number whose meaning belongs to whoever follows the path (a moving
// platform reads it as the speed of the leg starting here). It lives in the scene's properties.
#include "foundation/Property.h"
#include "objects/Component.h"

#include <memory>

class PathNodeComponent : public Component {
public:
    PathNodeComponent() : Component("PathNodeComponent") {}
    PathNodeComponent(const PathNodeComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    Json::Value Save() const override { return Json::Value(); }

    // An absent label keeps the value; either way nothing else needs to follow.
    bool ReadEditable(const Json::Value& object) override {
        data.ReadEditable(object);
        return false;
    }
    void WriteEditable(Json::Value& object) const override { data.WriteEditable(object); }

    Property<float> data{"Data for the user of the node", 0.0f};
};
