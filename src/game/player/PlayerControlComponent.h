#pragma once
// The hero "red_davide": a machine of thirteen states and every number that shapes how it walks,
// jumps, falls, aims, shoots, dashes, possesses its arrows and dies. Its code is split by
// concern: set-up and records here and in PlayerControlComponent.cpp, the states in
// PlayerStates.cpp, the event handlers in PlayerEvents.cpp, movement and input in
// PlayerMovement.cpp, death, progress and animation ends in PlayerProgress.cpp, the bow in
// PlayerBow.cpp, possession and the state "Travel" in PlayerPossession.cpp, the dash in
// PlayerDash.cpp.
#include "foundation/CoolDown.h"
#include "foundation/MinMax.h"
#include "foundation/Persistence.h"
#include "foundation/Transform.h"
#include "foundation/Vector2.h"
#include "game/player/AimOrientationSteps.h"
#include "graphics/PlayerAim.h"
#include "graphics/TextureCollection.h"
#include "objects/StateMachineComponent.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AnimationComponent;
class AppStateChangeEvent;
class CheckpointLoadEvent;
class CheckpointTakenEvent;
class CollisionComponent;
class CollisionEndedEvent;
class CollisionEvent;
class CollisionPersistedEvent;
class CollisionStartedEvent;
class Entity;
class KeyDownEvent;
class KeyUpEvent;
class LevelFinishedEvent;
class PauseStartedEvent;
class PhysicsComponent;
class RenderableComponent;
class SoundComponent;
class Texture;
class TileMapComponent;
class TransformComponent;

class PlayerControlComponent : public StateMachineComponent, public IPlayerAim {
public:
    // An object whose touch kills: by name, and whether the touch destroys it too.
    class Hazard : public IPersistable {
    public:
        void Load(const Json::Value& value) override;
        Json::Value Save() const override { return Json::Value(); }
        std::string name;
        bool needToDestroy = false;
    };

    // The trajectory preview shown while aiming.
    class AimFeedback {
    public:
        // "aim_feedback_plot_num" and "aim_feedback_parabola_time", each only when present.
        void Load(const Json::Value& value);
        void Initialize(const std::shared_ptr<Entity>& player);
        void SetVisible(bool value);
        void UpdateTrajectory();
        void ShowLine(const Vector2& start, const Vector2& end);

        unsigned plotCount = 50;
        float parabolaTime = 1.0f;
        std::weak_ptr<Entity> player;
        bool visible = false;
        std::weak_ptr<Entity> previewObject;
    };

    // Marks the stuck arrow the player could possess.
    class PossessMarker {
    public:
        void Create();
        void SetVisible(bool value);
        void MoveTo(const Vector2& point);

        bool visible = false;
        std::vector<std::weak_ptr<Entity>> markers;
    };

    // One arrow the bow can shoot: its mana cost (from its archetype) and its glow.
    struct ArrowEntry {
        int manaCost = 0;
        std::string glowTextureName;
        std::weak_ptr<Texture> glowTexture;
    };

    PlayerControlComponent();
    PlayerControlComponent(const PlayerControlComponent& other);
    ~PlayerControlComponent() override;

    std::shared_ptr<IClonable> Clone() const override;
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    void Initialize() override;
    void ReloadResources() override;

    // States.
    void IdleEnter();
    void IdleUpdate();
    void AimEnter();
    void AimUpdate();
    void AimExit();
    void MoveEnter();
    void MoveUpdate();
    void MoveExit();
    void ShootEnter();
    void ShootUpdate();
    void ShootExit();
    void JumpEnter();
    void JumpUpdate();
    void FallEnter();
    void FallUpdate();
    void FallExit();
    void TravelEnter();
    void TravelUpdate();
    void TravelExit();
    void DashEnter();
    void DashUpdate();
    void DashExit();
    void ArrowMenuEnter();
    void DieEnter();
    void DieUpdate();
    void InactiveEnter();
    void WalkForwardEnter();
    void WalkForwardUpdate();
    void WalkForwardExit();

    // Event handlers.
    void OnKeyDown(const KeyDownEvent& event);
    void OnKeyUp(const KeyUpEvent& event);
    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCollisionPersisted(const CollisionPersistedEvent& event);
    void OnCollisionEnded(const CollisionEndedEvent& event);
    void OnCheckpointLoad(const CheckpointLoadEvent& event);
    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnPauseStarted(const PauseStartedEvent& event);
    void OnLevelFinished(const LevelFinishedEvent& event);
    void OnAppStateChange(const AppStateChangeEvent& event);
    // What a contact that starts or persists does: hard landings, deadly tiles, hazards.
    void HandleContact(const CollisionEvent& event);
    // The debug flag of the application follows.
    void ToggleInvulnerability();

    // Movement, ground and input.
    bool IsGrounded() const;
    // A solid tile in the column from the player's middle down to just below its feet.
    bool IsTileBelowFeet() const;
    void TryJump();
    void UpdateHorizontalMovement();
    void SetFacingRight(bool facingRight);
    void UpdateCooldowns();
    void PlayAnimation(const std::string& name, bool loop);
    // Whether the body's animation is that one.
    bool IsAnimation(const std::string& name) const;
    void ReturnToPreviousState(const char* fallback);
    void SetHidden(bool hidden);
    // The whole-body sprite or its parts, never both.
    void ShowBodyParts(bool showParts);
    void SetLightVisible(bool visible);

    // The bow.
    float GetAimAngle() override;
    float ApplyDeadAngles(float radians) const;
    bool UpdateAiming();
    Vector2 GetArrowSpawnPoint() const;
    void ApplyAimOrientation(float radians);
    std::shared_ptr<Entity> ShootArrow();
    bool HasEnoughMana() override;
    bool CanShoot() const;
    bool IsDashArrowSelected() const;
    bool IsPlainArrowUnlocked() const;
    bool IsStickyArrowUnlocked() const;
    bool IsDashArrowUnlocked() const;
    void SetSelectedArrow(const std::string& name);
    std::shared_ptr<Texture> GetArrowGlowTexture(const std::string& name) const;
    std::vector<std::weak_ptr<Entity>>& GetShotArrows();
    void UpdateDashAimFeedback();
    // A shot or dash key that asks for a dash turns the next shot into one.
    void RequestDash();

    // Possession of stuck arrows.
    bool UpdatePossession();
    bool TryPossessArrow(const std::shared_ptr<Entity>& arrow);
    bool BeginTravel(const std::shared_ptr<Entity>& arrow);
    void LaunchPossessionTail(const std::shared_ptr<Entity>& arrow);
    void ClearArrowReferences();
    // A shot "sticky_arrow" that has stuck and is not the one ridden.
    bool IsPossessable(const std::shared_ptr<Entity>& arrow) const;

    // Death, progress and animation ends.
    void Die();
    void SpawnDeathExplosion();
    void OnBullseyeTaken(const std::shared_ptr<Entity>& bullseye);
    void RefreshPauseMenuProgress();
    void UpdateProgressFeedback(const std::shared_ptr<Entity>& menu);
    void OnIdleAimEnd();
    void OnLandEnd();

    // The camera frames the aim while the state "Aim" runs.
    bool IsAiming() const override { return IsCurrentState("Aim"); }

    bool alive = true;
    bool dashing = false;
    float bulletHitForce = 300.0f;
    std::string selectedArrow;
    CoolDown shootCooldown;
    std::string initialState;
    bool invulnerable = false;
    bool levelExit = false;
    bool hasControl = false;
    int possessionCost = 0;
    float possessionRange = 0.0f;
    float possessionFailedRangeSquared = 0.0f;
    float possessionTailDist = 0.0f;
    bool travelling = false;
    unsigned maxPossessionFailTails = 4294967295u;
    float moveAcceleration = 0.0f;
    float moveVelocity = 0.0f;
    float maxTimeForClampingForceWhenFalling = 0.0f;
    bool facingRight = false;
    CoolDown jumpColliderCooldown;
    Vector2 colliderRestScale;
    Vector2 jumpColliderScale;
    float jumpHeight = 0.0f;
    float airMovement = 0.0f;
    float airMovementReachable = 0.0f;
    float airDeceleration = 0.0f;
    float airAcceleration = 0.0f;
    CoolDown airJumpCooldown;
    bool standing = false;
    bool shotRequested = false;
    CoolDown releaseCooldown;
    Min_Max<float> shootForce;
    float currentShootForce = 0.0f;
    float aimAngle = 0.0f;
    bool dashRequested = false;
    std::string arrowBeforeDash;
    float increaseForceStart = 0.7f;
    float decreaseForceStart = 0.3f;
    float aimingIncrementalVariationSpeed = 0.1f;
    float mouseWheelSpeed = 0.0f;
    float aimCameraSize = 1.8f;
    float aimCameraSizeChangeTime = 1.0f;
    float deadAngleTop = 15.0f;
    float deadAngleBot = 35.0f;
    bool shotAllowed = false;
    bool stickReleaseLatch = true;
    bool triggerLatch = false;
    float dashFeedbackOffsetY = 0.0f;
    float dieBulletCameraSize = 1.0f;
    float dieBulletCameraSizeChangeTime = 0.8f;
    std::weak_ptr<Entity> deathExplosion;
    std::weak_ptr<Entity> deathFlash;
    unsigned idleFrames = 0;
    std::weak_ptr<PhysicsComponent> physics;
    std::weak_ptr<AnimationComponent> animation;
    std::weak_ptr<Entity> lastShotArrow;
    // The arrow the latest dash shot made, empty when it made none.
    std::weak_ptr<Entity> dashShotArrow;
    std::weak_ptr<Entity> travelArrow;
    std::vector<std::weak_ptr<Entity>> shotArrows;
    unsigned endedArrowsCount = 0;
    std::weak_ptr<TileMapComponent> tileMap;
    bool landingProbe = false;
    bool hardLanding = false;
    std::weak_ptr<Entity> pendingPossessionArrow;
    std::weak_ptr<Entity> pendingPossessionTail;
    std::vector<Hazard> hazards;
    std::map<std::string, ArrowEntry> arrowTable;
    std::map<std::string, bool> lockedItems;
    AimFeedback aimFeedback;
    PossessMarker possessMarker;
    AimOrientationSteps orientationSteps;
    TextureCollection glowTextures;
    unsigned bullseyesTaken = 0;
    unsigned levelBullseyeTotal = 0;
    std::vector<unsigned> takenBullseyeIds;
    bool collectibleTaken = false;

private:
    // The owner's components; empty when the owner or the component is missing.
    std::shared_ptr<TransformComponent> OwnTransform() const;
    std::shared_ptr<CollisionComponent> OwnCollider() const;
    std::shared_ptr<RenderableComponent> OwnRenderable() const;
    std::shared_ptr<SoundComponent> OwnSounds() const;
    void PlaySound(const std::string& name) const;
    void PauseSound(const std::string& name) const;
    // "walk" or, in the city, "walk_city"; likewise the other sounds of two kinds.
    static std::string CitySound(const std::string& name);
    void WarnMissing(const char* what) const;
    // The level's bullseyes and collectible from the current save slot.
    void LoadLevelProgress();
    // A hazard's touch: a bullet flings the body, anything else bursts it.
    void DieByHazard(const CollisionEvent& event);
    void BindCollisionHandlers();
    // The bow's camera zoom back to the camera's own; a release that shoots no arrow.
    void ZoomBack();
    Vector2 PlayerPoint() const;
    // A quarter of the hero's height above its centre.
    Vector2 TailOrigin() const;
    void LaunchFailedTails();
    void ReleaseWithoutArrow();
    void RegisterStates();
    void ChooseFirstState();
};

// Input read through the player's actions and the left stick.
bool IsRightHeld();
bool IsLeftHeld();
bool IsHorizontalHeld();
