#pragma once
// The floating pick-up that gives the hero a new arrow: it rises from where it was placed, then
// floats around its raised height; the hero's touch unlocks its item, updates the arrow
// selection, hides it with a sound and a golden ring and shows its control explanation. A
// checkpoint keeps whether it was taken, so a restart takes it again silently. One placed
// invisible waits for Appear.
#include "foundation/Interpolator.h"
#include "foundation/Property.h"
#include "game/level/PickupSupport.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <string>

class CheckpointLoadEvent;
class CheckpointTakenEvent;
class CollisionStartedEvent;
class ControlExplainComponent;

class ItemUnlockerComponent : public StateMachineComponent {
public:
    ItemUnlockerComponent();
    ItemUnlockerComponent(const ItemUnlockerComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "floating_y", "floating_time", "distance_to_go_up", "time_to_go_up"; missing ones read 0.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    void Appear();
    void SetVisible(bool visible);
    void Take(bool withEffects);

    void AppearUpdate();
    void FloatUpdate();
    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnCheckpointLoad(const CheckpointLoadEvent& event);

    Interpolator<float> rise;
    float riseTime = 0.0f;
    Interpolator<float> floatWave;
    float floatingOffset = 0.0f;
    float baseHeight = 0.0f;
    float floatAmplitude = 50.0f;
    float floatHalfPeriod = 1.0f;
    float riseDistance = 0.0f;
    bool taken = false;
    Property<std::string> itemToUnlock{"item_to_unlock", std::string()};
    Property<Factory::CogPath> explanationObject{"explanation_object", Factory::CogPath()};

private:
    std::shared_ptr<ControlExplainComponent> Explanation() const;

    OnceWarning warning;
};
