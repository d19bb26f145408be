#pragma once
// The trigger at a level's entrance. Its object (a gate) lets everything through until the player
// touches the trigger; then the gate turns solid behind the player, the player stands idle and
// the trigger goes.
#include "foundation/Property.h"
#include "objects/CogPath.h"
#include "objects/Component.h"

#include <memory>

class CollisionStartedEvent;

class LevelStartComponent : public Component {
public:
    LevelStartComponent();
    // The copy's reference starts empty: the scene's properties name the gate.
    LevelStartComponent(const LevelStartComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    void OnCollisionStarted(const CollisionStartedEvent& event);

    Property<Factory::CogPath> collidableObject{"collidable_object", Factory::CogPath()};

private:
    void SetGhost(bool ghost) const;
};
