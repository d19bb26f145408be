#pragma once
// The patroling gunner: a tank with a turret that walks between the nodes of its path, watches a
// cone ahead, shoots the hero it sees, looks around when an arrow flies through its cone, shoots
// away the sticky arrows it noticed, and dies to arrows or blasts into a dark wreck that stays.
// At rest the body is one sprite; while it shoots, the turret and the chassis halves are drawn.
#include "foundation/Color.h"
#include "foundation/CoolDown.h"
#include "foundation/Interpolator.h"
#include "foundation/Property.h"
#include "foundation/Vector2.h"
#include "game/enemies/ViewCone.h"
#include "game/player/AimOrientationSteps.h"
#include "graphics/TextureCollection.h"
#include "objects/CogPath.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/StateMachineComponent.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ArrowExplosionEvent;
class CheckpointLoadEvent;
class CheckpointTakenEvent;
class CollisionStartedEvent;
class PathComponent;
class RenderableComponent;
class TransformComponent;

class PatrolerBehaviorComponent : public StateMachineComponent {
public:
    PatrolerBehaviorComponent();
    // Copies every member; the path reference of the copy starts unresolved.
    PatrolerBehaviorComponent(const PatrolerBehaviorComponent& other);
    ~PatrolerBehaviorComponent() override;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(Json::objectValue); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;

    bool IsDeadOrDying() const;
    // Faces right or left (only when it may flip, unless forced): the view direction, and bit 0
    // of "flip_axis" on the body and its glow.
    void SetFacing(bool right, bool force = false);
    void PlayAnimation(const std::string& name, bool play, bool loop);
    // Plans a leg to a new node of the path.
    void PickNextPathNode();

    // Turns the parts to the angle (degrees); the aim step used, -1 when none.
    int AimAt(float angle, bool turnTurret);
    // The step's point of the list for the aim target (mirrored when the aim points left): through
    // the turret into the world, or only turned by the turret as an offset from the body.
    Vector2 AimPoint(const std::vector<Vector2>& points, bool world);
    Vector2 ToViewDivisors(const Vector2& eye) const;
    // The turret and chassis halves instead of the body, or back.
    void ShowBodyParts(bool show);
    void UpdateTankLight(bool facingRight);
    void FireBullet(bool spread, Vector2 direction);

    void OnArrowExplosion(const ArrowExplosionEvent& event);
    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnCheckpointLoad(const CheckpointLoadEvent& event);

    int getHealth() const { return health; }
    int getMaxHealth() const { return maxHealth; }
    bool isPlayerSeen() const { return playerSeen; }
    bool isCharging() const { return charging; }
    float getViewDirection() const { return viewDirection; }
    float getViewLength() const { return viewLength; }
    const Vector2& getViewDivisors() const { return viewDivisors; }
    const Vector2& getAimTarget() const { return aimTarget; }
    const Vector2& getBarrelPosition() const { return barrelPosition; }
    const ViewCone& getSightSegments() const { return sightSegments; }
    const std::vector<std::weak_ptr<Entity>>& getSpottedArrows() const { return spottedArrows; }
    unsigned getNodeIndex() const { return nodeIndex; }
    const Interpolator<float>& getPatrolInterpolator() const { return patrolInterpolator; }
    const CoolDown& getShotInterval() const { return shotInterval; }

    Property<int> initialHealth{"Initial Health", 0};
    Property<bool> isSniper{"is a sniper", false};
    Property<float> normalViewLength{"Normal view length", 200.0f};
    Property<Factory::CogPath> pathObject{"path_object", Factory::CogPath()};
    Property<bool> lookingRight{"looking_right", false};
    Property<bool> isAbleToFlip{"is_able_to_flip", true};

    float shoot_precision = 0.0f;
    float shoot_velocity = 1200.0f;
    float speed = 1.0f;
    float player_head_offset = 0.0f;
    float viewAngle = 60.0f;
    Color dead_color{50, 50, 50, 255};
    Vector2 vp_offset_idle;
    AimOrientationSteps orientationSteps;
    std::vector<Vector2> barrel_aiming_positions;
    std::vector<Vector2> viewport_aiming_positions;
    std::vector<Vector2> light_aiming_positions;
    std::map<std::string, Vector2> light_positions;

private:
    void IdleEnter();
    void IdleUpdate();
    void PatrolEnter();
    void PatrolUpdate();
    void ShootEnter();
    void ShootUpdate();
    void ShootExit();
    void AwareEnter();
    void AwareUpdate();
    void AwareExit();
    void DamagedEnter();
    void DamagedUpdate();
    void DamagedExit();
    void ArrowSpottedEnter();
    void ArrowSpottedUpdate();
    void ShootArrowsEnter();
    void ShootArrowsUpdate();
    void ShootArrowsExit();
    void DyingEnter();
    void DyingUpdate();
    void DeadEnter();

    bool RunSightTest();
    bool ConeSight();
    // Bullets aimed at the hero keep out of the straight-down band: to its nearer end.
    static float OutOfDownBand(float angle);
    void ChargeOff();
    float Dt() const { return lastUpdateEvent.dt; }

    std::shared_ptr<PathComponent> Path() const;
    std::shared_ptr<Entity> Child(const std::string& name) const;
    template <class T> std::shared_ptr<T> ChildComponent(const std::string& name) const;
    // The body: the plain renderable, not the cone or the glow.
    std::shared_ptr<RenderableComponent> Body() const;
    std::shared_ptr<TransformComponent> OwnTransform() const;
    Vector2 Position() const;
    // One warning per patroler for each thing it lacks.
    void WarnMissing(const std::string& what);

    int health = 0;
    int maxHealth = 0;
    CoolDown idleWait;
    CoolDown shotInterval;
    CoolDown turnInterval;
    CoolDown lookAroundTime;
    CoolDown arrowShotInterval;
    CoolDown muzzleFlashTime;
    CoolDown sightInterval;
    CoolDown alertTime;
    Interpolator<float> patrolInterpolator;
    Vector2 spawnPosition;
    unsigned nodeIndex = 0;
    bool savedFacing = false;
    bool initialFacing = false;
    bool advanceNode = false;
    bool playerSeen = false;
    Vector2 aimTarget;
    float viewDirection = 180.0f;
    ViewCone sightSegments;
    float alertViewLength = 400.0f;
    float viewLength = 200.0f;
    Vector2 barrelPosition;
    Vector2 viewDivisors;
    bool coneSight = true;
    bool towardNodeFacing = false;
    bool arrowSpotted = false;
    std::vector<std::weak_ptr<Entity>> spottedArrows;
    bool showViewLine = true;
    std::vector<Vector2> viewLinePoints;
    TextureCollection glowTextures;
    Interpolator<Color> wreckFade;
    Interpolator<Color> lightFade;
    Interpolator<Color> lifeBarFade;
    bool charging = false;
    // What the fades write when the body, lamp or bar is missing.
    Color spareBodyColor;
    Color spareLampColor;
    Color spareBarColor;
    std::vector<std::string> warned;
};

template <class T>
std::shared_ptr<T> PatrolerBehaviorComponent::ChildComponent(const std::string& name) const {
    const std::shared_ptr<Entity> child = Child(name);
    return child ? child->GetComponent<T>() : nullptr;
}
