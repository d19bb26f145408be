#pragma once
// The shield-bearer: walks between the nodes of its path with its cone ahead, charges the hero it
// sees, blocks arrows on its shield (and charges the archer), is wounded by arrows in its back and
// by blasts in front of it, looks around when an arrow flies through its cone, and dies into a
// dark wreck that checkpoints keep where it lay.
#include "foundation/Color.h"
#include "foundation/CoolDown.h"
#include "foundation/Interpolator.h"
#include "foundation/Property.h"
#include "foundation/Vector2.h"
#include "game/enemies/ViewCone.h"
#include "graphics/TextureCollection.h"
#include "objects/CogPath.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>
#include <vector>

class AlarmEvent;
class ArrowExplosionEvent;
class CheckpointLoadEvent;
class CheckpointTakenEvent;
class CollisionStartedEvent;
class PathComponent;
class TransformComponent;

class ShieldBehaviorComponent : public StateMachineComponent {
public:
    ShieldBehaviorComponent();
    // Copies every member; the path reference of the copy starts unresolved.
    ShieldBehaviorComponent(const ShieldBehaviorComponent& other);
    ~ShieldBehaviorComponent() override;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(Json::objectValue); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;
    // Its own sight steps first, the state machine last.
    void Update(const LogicUpdateEvent& event) override;

    // The current or the requested state is "Dying" or "Dead".
    bool IsDyingOrDead() const;
    void PlayAnimation(const std::string& name, bool play, bool loop);
    // Bit 0 of the sprite's "flip_axis"; the lamp goes to the back.
    void SetFlip(bool flip);
    void SetFacing(bool right);
    void TurnAround() { SetFacing(!facingRight); }
    // Plans a leg to the next node of the path.
    void NextPatrolNode();

    void OnArrowExplosion(const ArrowExplosionEvent& event);
    void OnAlarm(const AlarmEvent& event);
    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnCheckpointLoad(const CheckpointLoadEvent& event);

    int getHealth() const { return health; }
    int getMaxHealth() const { return maxHealth; }
    bool isFacingRight() const { return facingRight; }
    bool isPlayerSeen() const { return playerSeen; }
    bool isInCinematic() const { return inCinematic; }
    // A scene that has already played lets it go on its own.
    void LeaveCinematic() { inCinematic = false; }
    float getViewDirection() const { return viewDirection; }
    float getViewLength() const { return viewLength; }
    float getAlertViewLength() const { return alertViewLength; }
    const Vector2& getAttackTarget() const { return attackTarget; }
    const ViewCone& getSightSegments() const { return sightSegments; }
    unsigned getNodeIndex() const { return nodeIndex; }
    const Interpolator<float>& getPatrolInterpolator() const { return patrolInterpolator; }
    const CoolDown& getIdleWait() const { return idleWait; }
    const CoolDown& getReactionDelay() const { return reactionDelay; }

    Property<float> normalViewLength{"View Lenght", 200.0f};
    Property<Factory::CogPath> pathObject{"path_object", Factory::CogPath()};
    Property<bool> cinematicProperty{"Cinematic bool", false};

    float viewAngle = 60.0f;
    // Read and changed by the scenes that drive it.
    float chargeSpeed = 800.0f;
    float chargeReach = 300.0f;
    float alarmRange = 500.0f;
    float player_head_offset = 0.0f;
    Color darkGlowColor{50, 50, 50, 255};

private:
    void IdleEnter();
    void IdleUpdate();
    void PatrolEnter();
    void PatrolUpdate();
    void AttackEnter();
    void AttackUpdate();
    void AttackExit();
    void DamagedEnter();
    void DamagedUpdate();
    void DamagedExit() {}
    void DyingEnter();
    void DyingUpdate();
    void DeadEnter();

    // Interpolates x from here to the node at the current index (steps shared by the next node
    // and the end of a charge).
    void PlanLegToCurrentNode();
    // Health less the damage: "Dying" at none, the bar otherwise; true when it killed.
    bool Wound(int damage);
    void ShowHealth();
    void SetEmitting(bool emit);
    float Dt() const { return lastUpdateEvent.dt; }

    // The path's component, when it has nodes (an empty one warns once and counts as none).
    std::shared_ptr<PathComponent> Path();
    std::shared_ptr<Entity> Child(const std::string& name);
    template <class T> std::shared_ptr<T> ChildComponent(const std::string& name);
    // The owner's component, or a warning (once) that the step is skipped.
    template <class T> std::shared_ptr<T> Need(const char* what);
    std::shared_ptr<TransformComponent> OwnTransform() const;
    Vector2 Position() const;
    void WarnMissing(const std::string& what);

    int health = 0;
    int maxHealth = 0;
    CoolDown idleWait;
    CoolDown reactionDelay;
    CoolDown lookAroundTime;
    CoolDown turnInterval;
    Interpolator<float> patrolInterpolator;
    float viewLength = 200.0f;
    float alertViewLength = 400.0f;
    float groundHeight = 0.0f;
    unsigned nodeIndex = 0;
    bool playerSeen = false;
    ViewCone sightSegments;
    float viewDirection = 180.0f;
    Vector2 attackTarget;
    bool facingRight = false;
    bool savedFacing = false;
    bool advanceNode = true;
    bool arrowSpotted = false;
    std::vector<std::weak_ptr<Entity>> spottedArrows;
    std::vector<std::weak_ptr<Entity>> sightBlockers;
    TextureCollection glowTextures;
    bool inCinematic = false;
    Interpolator<Color> glowFade;
    Interpolator<Color> bodyFade;
    Interpolator<Color> lifeBarFade;
    // What the fades write when their renderable is missing, so they still take their time.
    Color spareGlowColor;
    Color spareBodyColor;
    Color spareBarColor;
    std::vector<std::string> warned;
};

template <class T> std::shared_ptr<T> ShieldBehaviorComponent::ChildComponent(const std::string& name) {
    const std::shared_ptr<Entity> child = Child(name);
    return child ? child->GetComponent<T>() : nullptr;
}

template <class T> std::shared_ptr<T> ShieldBehaviorComponent::Need(const char* what) {
    std::shared_ptr<T> component = GetOwnerComponent<T>();
    if (!component)
        WarnMissing(what);
    return component;
}
