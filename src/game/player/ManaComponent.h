#pragma once
// The hero's mana and the HUD bar that shows it, on the object "ManaBar". The bow, possession,
// arrows and pick-ups read and change the two numbers directly. The bar stays hidden until the
// sticky arrow is unlocked, then slides in from above; "RechargeMana" refills it.
#include "foundation/Interpolator.h"
#include "graphics/ManaBar.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class Entity;
class TransformComponent;

class ManaComponent : public StateMachineComponent, public IManaBar {
public:
    ManaComponent();
    ManaComponent(const ManaComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    void Initialize() override;

    void SlideOut(bool out) override;

    void NotAbleToShootEnter();
    void NotAbleToShootUpdate();
    void AbleToShootEnter();
    void AbleToShootUpdate();

    std::weak_ptr<TransformComponent> transform;
    int manaLimit = 0;
    int mana = 0;
    std::weak_ptr<Entity> player;
    std::weak_ptr<Entity> backLayer;
    bool shown = true;
    Interpolator<float> slide;
    float homeY = 0.0f;
    float outY = 0.0f;

private:
    // The slide writes the translation's y; its target is set for each step, as the transform
    // may be another object by then.
    void AdvanceSlide();
    void ShowAll(bool show);
    std::shared_ptr<Entity> Player();
};
