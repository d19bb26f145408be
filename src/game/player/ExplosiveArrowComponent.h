#pragma once
// An arrow that bursts at its first solid contact: a blast object with its sound, a flash, the
// pad shaken by how close the hero is, and an ArrowExplosionEvent for the enemies around.
#include "game/player/ArrowLogicComponent.h"
#include "game/player/ExplosionLight.h"

class ExplosiveArrowComponent : public ArrowLogicComponent {
public:
    ExplosiveArrowComponent();
    ExplosiveArrowComponent(const ExplosiveArrowComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;

    void SetUp() override;
    void UpdateFlight(const LogicUpdateEvent& event) override;
    bool OnCollisionStarted(const CollisionStartedEvent& event) override;
    void ShowExplosionLight();

    float explosionRadius = 0.0f;
    ExplosionLight light;

private:
    void ShakeGamepad(const Vector2& blast) const;
};
