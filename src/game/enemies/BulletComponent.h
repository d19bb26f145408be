#pragma once
// An enemy's bullet. The shooter aims and launches it; the bullet flies until its collider meets
// anything solid (a ghost is flown through, the tile map is not) or it leaves the screen. Then it
// stops, hides and lets its trail "tail_particles" fade; the trail's last particle removes it.
#include "objects/StateMachineComponent.h"

#include <memory>

class CollisionStartedEvent;
class Entity;

class BulletComponent : public StateMachineComponent {
public:
    BulletComponent();
    BulletComponent(const BulletComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // Nothing to read, not even "active".
    void Load(const Json::Value&) override {}
    Json::Value Save() const override { return Json::Value(); }
    void Initialize() override;

    void Die() { ChangeState("Die"); }

    std::shared_ptr<Entity> getTailParticles() const { return tailParticles.lock(); }

private:
    void OnCollisionStarted(const CollisionStartedEvent& event);
    void DieEnter();

    std::weak_ptr<Entity> tailParticles;
};
