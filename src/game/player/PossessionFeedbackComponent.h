#pragma once
// The tails that fly from the hero when it reaches for an arrow: one follows the arrow it will
// possess, the others fly to a point and burst there. Each shrinks as it comes near, stops its
// tails on arrival and removes itself once they have faded.
#include "foundation/Vector2.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class Entity;
class PauseEndedEvent;
class PauseStartedEvent;

class PossessionFeedbackComponent : public StateMachineComponent {
public:
    PossessionFeedbackComponent() : StateMachineComponent("PossessionFeedbackComponent") {}
    PossessionFeedbackComponent(const PossessionFeedbackComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "speed" and "arrived_distance" (kept squared); missing keys read 0.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    void Initialize() override;

    void MoveToPoint(const Vector2& target);
    void Follow(bool followTarget, const std::shared_ptr<Entity>& target);
    bool HasArrived() const { return IsCurrentState("Arrived"); }

    Vector2 restScale;
    bool follow = true;
    Vector2 targetPoint;
    float speed = 50.0f;
    float arrivedDistanceSquared = 10.0f;
    std::weak_ptr<Entity> targetEntity;

private:
    void MovingEnter();
    void MovingUpdate();
    void ArrivedEnter();
    void ArrivedUpdate();
    void OnPauseStarted(const PauseStartedEvent&);
    void OnPauseEnded(const PauseEndedEvent&);
};
