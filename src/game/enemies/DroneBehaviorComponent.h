#pragma once
// The flying gunner: loops through the inner nodes of its path with its body drifting around the
// centre, watches a cone ahead, turns its gun on the hero it sees and fires, searches the end of
// its path on his side when it loses him, and drops to arrows and blasts: bursting on a deadly
// cell, or lying as a dark wreck that checkpoints keep.
#include "foundation/Color.h"
#include "foundation/CoolDown.h"
#include "foundation/Interpolator.h"
#include "foundation/Property.h"
#include "foundation/Vector2.h"
#include "game/enemies/ViewCone.h"
#include "objects/CogPath.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>
#include <vector>

class ArrowExplosionEvent;
class CheckpointLoadEvent;
class CheckpointTakenEvent;
class CollisionStartedEvent;
class LifeBarRenderableComponent;
class PathComponent;
class RenderableComponent;
class TransformComponent;

class DroneBehaviorComponent : public StateMachineComponent {
public:
    DroneBehaviorComponent();
    // Copies every member; the path reference of the copy starts unresolved.
    DroneBehaviorComponent(const DroneBehaviorComponent& other);
    ~DroneBehaviorComponent() override;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;
    void Terminate() override;
    void Update(const LogicUpdateEvent& event) override;

    bool IsDyingOrDead() const;
    // The view direction, the barrel on the facing side and the flip bits of barrel and body.
    void SetFacing(bool right);
    void PlayAnimation(const std::string& name, bool play, bool loop);
    // Turns the gun and the cone towards the point, out of the steep-down band.
    void AimBarrelAt(const Vector2& point);
    // The steep-down band's nearer end for angles within it; exactly -90 stays.
    static float OutOfDownBand(float angle);
    void NextPatrolLeg();
    void StartAwareLeg();
    void ShootBullet(const Vector2& from, const Vector2& direction);

    void OnArrowExplosion(const ArrowExplosionEvent& event);
    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnCheckpointLoad(const CheckpointLoadEvent& event);

    int getHealth() const { return health; }
    int getMaxHealth() const { return maxHealth; }
    bool isPlayerSeen() const { return playerSeen; }
    float getViewDirection() const { return viewDirection; }
    float getViewLength() const { return viewLength; }
    float getViewAngle() const { return viewAngle; }
    const Vector2& getAimPoint() const { return aimPoint; }
    int getNodeIndex() const { return nodeIndex; }
    float getPatrolLoopLength() const { return patrolLoopLength; }
    const Interpolator<Vector2>& getFlight() const { return flight; }
    const Interpolator<Vector2>& getHover() const { return hover; }
    const Interpolator<Color>& getColourFade() const { return colourFade; }
    const CoolDown& getShotInterval() const { return shotInterval; }

    Property<float> awareViewAngle{"Aware View Angle", 60.0f};
    Property<float> normalViewAngle{"Normal View Angle", 45.0f};
    Property<float> normalViewLength{"Normal View Lenght", 200.0f};
    Property<float> flightSpeed{"Velocity for going to aware nodes", 200.0f};
    Property<bool> enableFlip{"Enable FlipX", true};
    Property<bool> goingRight{"going_right", false};
    Property<bool> useAwareNodes{"use aware nodes", true};
    Property<float> travelTime{"Travel time", 0.0f};
    Property<Factory::CogPath> pathObject{"path_object", Factory::CogPath()};

    float shoot_precision = 0.0f;
    float bullet_speed = 800.0f;
    float player_head_offset = 0.0f;
    Vector2 vp_offset;
    float hover_radius = 20.0f;
    Color dark_colour{50, 50, 50, 255};

private:
    void InitEnter();
    void IdleEnter();
    void IdleUpdate();
    void PatrolEnter();
    void PatrolUpdate();
    void ShootEnter();
    void ShootUpdate();
    void AwareEnter();
    void AwareUpdate();
    void AwareIdleEnter();
    void AwareIdleUpdate();
    void ReturnPatrolEnter();
    void ReturnPatrolUpdate();
    void DamagedEnter();
    void DamagedUpdate();
    void DamagedExit();
    void DyingEnter();
    void DyingUpdate();
    void DeadEnter();
    void DeadUpdate();

    // Rewrites the flight's leg and sets it running from its start.
    void FlyLeg(const Vector2& from, const Vector2& to, float duration, unsigned char easing);
    void Hover();
    void ShowLifeBar(float fraction);
    float Dt() const { return lastUpdateEvent.dt; }

    // The path, when it has the two nodes a leg needs; a shorter one counts as none.
    std::shared_ptr<PathComponent> Path();
    std::shared_ptr<Entity> Child(const std::shared_ptr<Entity>& kept, const char* name);
    std::shared_ptr<Entity> Barrel() { return Child(barrel.lock(), "barrel"); }
    std::shared_ptr<Entity> Image() { return Child(image.lock(), "image"); }
    std::shared_ptr<Entity> Dummy() { return Child(dummy.lock(), "dummy"); }
    template <class T>
    std::shared_ptr<T> PartComponent(const std::shared_ptr<Entity>& part, const char* what);
    template <class T> std::shared_ptr<T> OwnComponent(const char* what);
    std::shared_ptr<LifeBarRenderableComponent> LifeBar();
    Vector2 Position();
    // The hero's translation; false, with one warning, without him.
    bool HeroPosition(Vector2& out);
    // One warning per drone for each thing it lacks.
    void WarnMissing(const std::string& what);
    void Warn(const std::string& text);

    int health = 0;
    int maxHealth = 0;
    float viewAngle = 45.0f;
    CoolDown idleWait;
    float idleTime = 0.0f;
    float viewDirection = 180.0f;
    float viewLength = 0.0f;
    float alertViewLength = 400.0f;
    CoolDown lookAroundTime;
    CoolDown shotInterval;
    bool savedFacing = false;
    bool patrolFacing = false;
    bool playerSeen = false;
    Vector2 initialPosition;
    Vector2 aimPoint;
    Interpolator<Vector2> flight;
    ViewCone sightSegments;
    std::weak_ptr<Entity> barrel;
    std::weak_ptr<Entity> image;
    std::weak_ptr<Entity> dummy;
    float patrolLoopLength = 0.0f;
    int nodeIndex = 1;
    Interpolator<Vector2> hover;
    Vector2 hoverStart;
    std::vector<std::weak_ptr<Entity>> sightBlockers;
    Interpolator<Color> colourFade;
    // What the fade writes when the body is missing, so it still takes its time.
    Color spareColour;
    std::vector<std::string> warned;
};

template <class T>
std::shared_ptr<T> DroneBehaviorComponent::PartComponent(const std::shared_ptr<Entity>& part,
                                                         const char* what) {
    std::shared_ptr<T> component = part ? part->GetComponent<T>() : nullptr;
    if (part && !component)
        WarnMissing(what);
    return component;
}

template <class T> std::shared_ptr<T> DroneBehaviorComponent::OwnComponent(const char* what) {
    std::shared_ptr<T> component = GetOwnerComponent<T>();
    if (!component)
        WarnMissing(what);
    return component;
}
