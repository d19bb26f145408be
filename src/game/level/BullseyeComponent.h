#pragma once
// A target the hero shoots: the first arrow that hits it is consumed, counted for the hero and
// heard, and the target fades out and stops colliding. A checkpoint keeps the hit ones, so a
// restart shows them gone.
#include "foundation/Interpolator.h"
#include "objects/StateMachineComponent.h"

class CheckpointLoadEvent;
class CheckpointTakenEvent;
class CollisionStartedEvent;

class BullseyeComponent : public StateMachineComponent {
public:
    BullseyeComponent();
    BullseyeComponent(const BullseyeComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "dissapearing_time" when present.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    void Initialize() override;

    // Switches the collider and the sprite off.
    void Vanish();

    void DissapearEnter();
    void DissapearUpdate();
    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnCheckpointLoad(const CheckpointLoadEvent& event);

    bool hit = false;
    Interpolator<unsigned char> fade;
    float disappearingTime = 0.0f;
};
