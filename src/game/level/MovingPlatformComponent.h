#pragma once
// A platform that carries what stands on it along a path. For now it holds only its switch
// "Hacky_platform": a platform named "moving_platform" with it set is passed through by the dash
// and by its preview.
#include "foundation/Property.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class MovingPlatformComponent : public StateMachineComponent {
public:
    MovingPlatformComponent();
    MovingPlatformComponent(const MovingPlatformComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    Json::Value Save() const override { return Json::Value(Json::objectValue); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;

    Property<bool> hackyPlatform{"Hacky_platform", false};
};
