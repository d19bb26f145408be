#pragma once
// The shrine beside a hidden pick-up: it sleeps until the shielded enemy it names is dead, the
// object it names is gone, or it names neither; then it shows the pick-up and lights up. Once the
// pick-up is taken, the hero standing at it takes the shrine's own checkpoint. The city look has
// its own sheet and no glow.
#include "foundation/Property.h"
#include "game/level/PickupSupport.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class CollisionPersistedEvent;
class ItemUnlockerComponent;

class AbilityTreeComponent : public StateMachineComponent {
public:
    AbilityTreeComponent();
    AbilityTreeComponent(const AbilityTreeComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "is_city_ability_tree" (missing: false).
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(Json::objectValue); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    void OnCollisionPersisted(const CollisionPersistedEvent& event);

    Property<Factory::CogPath> triggerShield{"Trigger shield", Factory::CogPath()};
    Property<Factory::CogPath> triggererObject{"Triggerer Object", Factory::CogPath()};
    Property<Factory::CogPath> objectToShow{"Object to show", Factory::CogPath()};
    bool isCityTree = false;

private:
    void InitEnter();
    void WaitingUpdate();
    void AppearingEnter();
    // The pick-up's unlocker; empty, with the tree's one warning, when the data lacks it.
    std::shared_ptr<ItemUnlockerComponent> Unlocker();
    bool ShieldIsDead();
    // Frame 1 (awake) of the entity's current animation, when it has more than one frame.
    void ShowAwakeFrame(const std::shared_ptr<Entity>& entity);
    std::shared_ptr<Entity> Child(const char* name);

    OnceWarning warning;
};
