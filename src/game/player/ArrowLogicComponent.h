#pragma once
// An arrow shot by the bow, and the base of every arrow kind. It turns along its path while it
// flies, reacts to its first contact (the plain arrow stops in walls with dust and a thud and
// breaks on spikes), and lets its trail remove it once the trail has faded.
#include "objects/StateMachineComponent.h"

#include <memory>

class CollisionStartedEvent;
class Entity;
class LogicUpdateEvent;

class ArrowLogicComponent : public StateMachineComponent {
public:
    ArrowLogicComponent();
    explicit ArrowLogicComponent(const std::string& typeName);
    ArrowLogicComponent(const ArrowLogicComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    void Initialize() override;
    // Tells the hero one more arrow has ended.
    void Terminate() override;

    // The kinds override these; each calls the base's set-up first.
    virtual void SetUp();
    virtual void UpdateFlight(const LogicUpdateEvent& event);
    // True when the contact was handled; the player and ghosts are passed.
    virtual bool OnCollisionStarted(const CollisionStartedEvent& event);
    virtual void Activate() {}
    virtual void PlaceShooter(const std::shared_ptr<Entity>&) {}

    // The splinters of a breaking arrow; enemies use it too.
    void SpawnBreakParticles();
    void HitSurface(bool deadlyTile);
    // Hidden, collider and body off; the trail stops emitting and fades.
    void StopArrow();
    void UpdateAir();

    std::weak_ptr<Entity> shooter;
    bool hit = false;
    bool tailEndsArrow = true;
    int damage = 0;
    int manaCost = 0;
    bool possessing = false;

private:
    void HandleCollisionStarted(const CollisionStartedEvent& event) { OnCollisionStarted(event); }
    std::shared_ptr<Entity> Child(const std::string& name) const;
};
