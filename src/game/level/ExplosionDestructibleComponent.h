#pragma once
// A glass prop that an explosive arrow shatters: its glass goes, its collider goes off, up to three
// linked objects (what the glass held back) are destroyed with it, and the sticky arrows stuck in
// it go too. A checkpoint keeps it broken, so a restart breaks it again, silently.
#include "foundation/Property.h"
#include "game/level/PickupSupport.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <array>
#include <memory>
#include <vector>

class CheckpointLoadEvent;
class CheckpointTakenEvent;
class CollisionStartedEvent;
class Entity;
class RenderableComponent;

class ExplosionDestructibleComponent : public StateMachineComponent {
public:
    ExplosionDestructibleComponent();
    ExplosionDestructibleComponent(const ExplosionDestructibleComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    // Hides the glass, stops colliding and destroys the linked objects that resolve.
    void Break();

    void ExploteEnter();
    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnCheckpointLoad(const CheckpointLoadEvent& event);

    bool destroyed = false;
    std::vector<std::weak_ptr<Entity>> stuckArrows;
    Property<bool> useOtherTexture{"use_other_texture", false};
    std::array<Property<Factory::CogPath>, 3> linkedObjects{
        Property<Factory::CogPath>{"to_destroy_obj_0", Factory::CogPath()},
        Property<Factory::CogPath>{"to_destroy_obj_1", Factory::CogPath()},
        Property<Factory::CogPath>{"to_destroy_obj_2", Factory::CogPath()}};

private:
    std::shared_ptr<RenderableComponent> Glass();

    OnceWarning warning;
};
