#pragma once
// A pick-up that waits for one named object (the hero): once it comes within range the pick-up
// flies at it, faster every frame, and is collected when close enough. A deadly tile takes it
// without collecting it. What collecting gives is the kind's own OnCollected.
#include "foundation/Property.h"
#include "game/level/PickupSupport.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>

class CollisionStartedEvent;
class Entity;

class CollectableComponent : public StateMachineComponent {
public:
    explicit CollectableComponent(std::string typeName);
    CollectableComponent(const CollectableComponent& other);

    // "collectable_speed", "range", "collectable_range", "object_to_follow"; both ranges are kept
    // squared.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    virtual void OnCollected() {}

    void CheckRangeUpdate();
    void GoToTargetUpdate();
    void CollectedEnter();
    void OnCollisionStarted(const CollisionStartedEvent& event);

    // Squared.
    float collectRange = 0.0f;
    Property<float> range{"Range", 100.0f};
    float speed = 0.0f;
    float speedGrowth = 1.05f;
    std::string followedName;

private:
    // The followed object, looked up again by name while it is missing, gone or renamed.
    std::shared_ptr<Entity> Followed();

    float configuredCollectRange = 0.0f;
    std::weak_ptr<Entity> followed;
    OnceWarning warning;
};
