#pragma once
// A hint panel of the colour puzzle: it blinks between two textures, and once the hero has touched
// it the second one is the colour panel of its switch number, so the level shows the order. A
// checkpoint keeps the touched ones.
#include "foundation/CoolDown.h"
#include "foundation/Property.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class CheckpointLoadEvent;
class CheckpointTakenEvent;
class CollisionStartedEvent;
class Texture;

class ColorSwitchHintComponent : public StateMachineComponent {
public:
    ColorSwitchHintComponent();
    ColorSwitchHintComponent(const ColorSwitchHintComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "blink_time"; 2 s when missing.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    // Shows "<switch number>_Panel" at once, stops colliding and starts the blink anew.
    void Activate();

    void BlinkUpdate();
    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnCheckpointLoad(const CheckpointLoadEvent& event);

    bool activated = false;
    std::weak_ptr<Texture> onTexture;
    std::weak_ptr<Texture> alternateTexture;
    Property<int> switchNumber{"switch_number", 0};
    CoolDown blinkTimer;
};
