#pragma once
// A trigger at the end of the crawlers' route: every wall crawler that starts touching it goes.
#include "objects/StateMachineComponent.h"

#include <memory>

class CollisionStartedEvent;

class WallEnemyDestroyerComponent : public StateMachineComponent {
public:
    WallEnemyDestroyerComponent();
    WallEnemyDestroyerComponent(const WallEnemyDestroyerComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    Json::Value Save() const override { return Json::Value(); }
    void Initialize() override;

    void OnCollisionStarted(const CollisionStartedEvent& event);
};
