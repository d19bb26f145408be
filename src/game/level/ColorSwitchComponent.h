#pragma once
// A coloured floor switch of the colour puzzle: the hero's step presses it down once and tells the
// manager, which decides whether it was the right one.
#include "objects/StateMachineComponent.h"

#include <memory>

class CollisionStartedEvent;
class ColorSwitchManagerComponent;

class ColorSwitchComponent : public StateMachineComponent {
public:
    ColorSwitchComponent();
    ColorSwitchComponent(const ColorSwitchComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "offset_y" when present.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    void Initialize() override;

    void SetManager(const std::shared_ptr<ColorSwitchManagerComponent>& value) { manager = value; }
    // Sinks by the offset and stops colliding, once; with notify the manager hears of it first.
    void Press(bool notify);
    // The red sparks of a wrong choice, at the switch.
    void SpawnFailParticles();

    void OnCollisionStarted(const CollisionStartedEvent& event);

    bool pressed = false;
    float offset = 0.0f;
    std::weak_ptr<ColorSwitchManagerComponent> manager;
};
