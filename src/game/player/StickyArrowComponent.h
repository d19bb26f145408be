#pragma once
// The possession arrow: it sticks where it lands and then anchors the hero, who hangs at its
// landing point while one unit of mana drains per "time_for_consumption" seconds. Two small
// colliders at tip and tail guard a stuck arrow: spikes reaching them kill the possessing hero,
// a bullet takes the arrow along.
#include "foundation/CoolDown.h"
#include "foundation/Vector2.h"
#include "game/player/ArrowLogicComponent.h"

class StickyArrowComponent : public ArrowLogicComponent {
public:
    StickyArrowComponent() : ArrowLogicComponent("StickyArrowComponent") {}
    StickyArrowComponent(const StickyArrowComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    // The base's end, then the possession's end effect or, unbroken, the cancel effect.
    void Terminate() override;

    void SetUp() override;
    void UpdateFlight(const LogicUpdateEvent& event) override;
    bool OnCollisionStarted(const CollisionStartedEvent& event) override;
    // The hero goes to the landing point; the possessing particles ride on the arrow.
    void Activate() override;
    void PlaceShooter(const std::shared_ptr<Entity>& entity) override;

    // World positions of the two stick colliders; enemies look at them.
    void GetStickColliderPositions(Vector2& front, Vector2& back) const;

    void Stick(bool onTile, bool deadlyTile);
    void OnStickColliderHit(const CollisionStartedEvent& event);

    bool justSpawned = true;
    bool followLandingPoint = true;
    bool broken = false;
    std::weak_ptr<Entity> possessingParticles;
    CoolDown consumptionTimer;
    Vector2 lastPosition;
    Vector2 landingPoint;

private:
    std::shared_ptr<Entity> Child(const char* name) const;
    // The child, or one WARNING naming what is missing.
    std::shared_ptr<Entity> RequiredChild(const char* name) const;
    void DrainMana();
    Vector2 LandingPointOnTile() const;

    mutable bool warnedMissing = false;
};
