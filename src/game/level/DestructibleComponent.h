#pragma once
// An invisible object that the hero removes by touching it: hidden passages and scene triggers.
#include "objects/Component.h"

#include <memory>

class CollisionStartedEvent;

class DestructibleComponent : public Component {
public:
    DestructibleComponent() : Component("DestructibleComponent") {}
    DestructibleComponent(const DestructibleComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Initialize() override;

    void OnCollisionStarted(const CollisionStartedEvent& event);
};
