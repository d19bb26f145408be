#pragma once
// Removes its object once it leaves the screen of its sprite layer's camera: a bullet through its
// own dying, anything else at once. Tested at every logic update, also while the game is paused.
#include "objects/Component.h"

#include <memory>

class LogicUpdateEvent;

class DestroyOutOfViewComponent : public Component {
public:
    DestroyOutOfViewComponent() : Component("DestroyOutOfViewComponent") {}
    DestroyOutOfViewComponent(const DestroyOutOfViewComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    Json::Value Save() const override { return Json::Value(); }
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;

private:
    void OnLogicUpdate(const LogicUpdateEvent& event) { Update(event); }
};
