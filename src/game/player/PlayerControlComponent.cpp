/*
 * Turns the hero's JSON record into tuning numbers, then wires the component into its entity. Load
 * has to run before Initialize, which takes the first state's name and the list of arrows from the
 * loaded fields; ReloadResources finds its glow textures by loaded names too. Initialize
 * subscribes to events, registers the states and stores weak references to the tile map, the
 * physics and the animation. A missing one of these is logged and set-up goes on, so code that
 * uses such a reference must lock and test it first.
 */
#include "game/player/PlayerControlComponent.h"

#include "app/AppStateChangeEvent.h"
#include "app/Application.h"
#include "app/ComponentLookup.h"
#include "app/InputEvents.h"
#include "foundation/CallBack.h"
#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/LevelEvents.h"
#include "game/player/ArrowLogicComponent.h"
#include "game/ui/PauseEvents.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowLightComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderableComponent.h"
#include "objects/Archetype.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "physics/TileMapComponent.h"
#include "sound/SoundComponent.h"

#include <cmath>

// Without "need_to_destroy" the object survives the touch. HandleContact obeys the flag even while
// the hero is invulnerable, so such a hazard can vanish without killing.
void PlayerControlComponent::Hazard::Load(const Json::Value& value) {
    name = value["name"].asString();
    needToDestroy = value.get("need_to_destroy", false).asBool();
}

void PlayerControlComponent::AimFeedback::Load(const Json::Value& value) {
    Utils::LoadValue(value["aim_feedback_plot_num"], plotCount);
    Utils::LoadValue(value["aim_feedback_parabola_time"], parabolaTime);
}

PlayerControlComponent::PlayerControlComponent() : StateMachineComponent("PlayerControlComponent") {}

// Every field but the machine's states, which a copy gets from its own Initialize.
PlayerControlComponent::PlayerControlComponent(const PlayerControlComponent& other) = default;

PlayerControlComponent::~PlayerControlComponent() = default;

std::shared_ptr<IClonable> PlayerControlComponent::Clone() const {
    return CloneOf(*this);
}

// Two ways of reading differ when a key is absent. Utils::LoadValue keeps the member's default,
// while a plain asFloat, asInt or asUInt gives 0 and overwrites it: without "dead_angle_top" the
// angle becomes 0, not 15.
void PlayerControlComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["dash_feedback_offset_y"], dashFeedbackOffsetY);
    maxPossessionFailTails = value["max_possession_fail_tails"].asUInt();
    initialState = value["initial_state"].asString();
    // Another state name leaves hasControl as it was, which is false on a freshly built component.
    if (initialState == "Idle")
        hasControl = true;
    aimFeedback.Load(value["aim_feedback"]);
    Utils::LoadValue(value["increase_force_start"], increaseForceStart);
    Utils::LoadValue(value["decrease_force_start"], decreaseForceStart);
    Utils::LoadValue(value["aming_incremental_variation_speed"], aimingIncrementalVariationSpeed);
    jumpColliderCooldown.duration = value["jump_collider_scale_cd"].asFloat();
    jumpColliderScale.Load(value["jump_collider_scale"]);
    possessionTailDist = value["possession_tail_dist"].asFloat();
    moveAcceleration = value["move_acceleration"].asFloat();
    maxTimeForClampingForceWhenFalling = value["max_time_for_clamping_force_when_falling"].asFloat();
    moveVelocity = value["move_velocity"].asFloat();
    jumpHeight = value["jump_heigth"].asFloat();
    airMovement = value["air_movement"].asFloat();
    airMovementReachable = value["air_movement_reachable"].asFloat();
    airDeceleration = value["air_deceleration"].asFloat();
    airAcceleration = value["air_aceleration"].asFloat();
    releaseCooldown.duration = value["release_time"].asFloat();
    dieBulletCameraSize = value["die_bullet_camera_size"].asFloat();
    dieBulletCameraSizeChangeTime = value["die_bullet_camera_size_change_time"].asFloat();
    mouseWheelSpeed = value["mouse_wheel_speed"].asFloat();
    Utils::LoadMinMax("shoot_force", shootForce, value);
    deadAngleTop = value["dead_angle_top"].asFloat();
    deadAngleBot = value["dead_angle_bot"].asFloat();
    possessionRange = value["possession_range"].asFloat();
    possessionCost = value["possesion_cost"].asInt();
    shootCooldown.duration = value["shoot_cooldown"].asFloat();
    airJumpCooldown.duration = value["airjump_cooldown"].asFloat();
    aimCameraSize = value["aim_camera_size"].asFloat();
    aimCameraSizeChangeTime = value["aim_camera_size_change_time"].asFloat();
    // DieByHazard uses this as a speed: it becomes the body's horizontal velocity, negated when
    // the bullet does not move right.
    bulletHitForce = value["bullet_hit_force"].asFloat();
    const float failedRange = value["possesion_failed_range"].asFloat();
    // Kept squared, so a range of 200 is stored as 40000. Save takes the root to write 200 back; a
    // negative range would come back positive.
    possessionFailedRangeSquared = failedRange * failedRange;
    Utils::LoadVectorItems(value["hazards"], hazards);
    Utils::LoadMap(value["locked_items_map"], lockedItems);
    orientationSteps.Load(value["orientation_steps"]);
    // Each item is a pair of arrow name and texture name. Indexing arrowTable creates the entry,
    // so being listed here also puts an arrow among those whose mana cost Initialize fills in. An
    // absent list has size 0 and adds nothing; a name listed twice keeps the later texture.
    const Json::Value& glows = value["arrow_glows"];
    for (Json::ArrayIndex i = 0; i < glows.size(); ++i)
        arrowTable[glows[i][0u].asString()].glowTextureName = glows[i][1u].asString();
}

// Writes only part of what Load reads, so the result cannot stand in for the full record.
Json::Value PlayerControlComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["move_velocity"] = moveVelocity;
    value["jump_heigth"] = jumpHeight;
    value["shoot_force"] = currentShootForce;
    value["dead_angle_top"] = deadAngleTop;
    value["dead_angle_bot"] = deadAngleBot;
    value["possession_range"] = possessionRange;
    value["possesion_failed_range"] = std::sqrt(possessionFailedRangeSquared);
    value["orientation_steps"] = orientationSteps.Save();
    Json::Value locked(Json::objectValue);
    Utils::SaveMap(locked, lockedItems);
    value["locked_items_map"] = locked;
    return value;
}

// The component must already belong to an entity, because the owner is used here without a test.
void PlayerControlComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    kesh::ListenerHandler& listener = owner->getEventListener();
    listener.Subscribe<PlayerControlComponent, const KeyDownEvent>(this, &PlayerControlComponent::OnKeyDown);
    listener.Subscribe<PlayerControlComponent, const KeyUpEvent>(this, &PlayerControlComponent::OnKeyUp);
    BindCollisionHandlers();
    listener.Subscribe<PlayerControlComponent, const CheckpointLoadEvent>(
        this, &PlayerControlComponent::OnCheckpointLoad);
    listener.Subscribe<PlayerControlComponent, const CheckpointTakenEvent>(
        this, &PlayerControlComponent::OnCheckpointTaken);
    listener.Subscribe<PlayerControlComponent, const PauseStartedEvent>(
        this, &PlayerControlComponent::OnPauseStarted);
    listener.Subscribe<PlayerControlComponent, const LevelFinishedEvent>(
        this, &PlayerControlComponent::OnLevelFinished);
    listener.Subscribe<PlayerControlComponent, const AppStateChangeEvent>(
        this, &PlayerControlComponent::OnAppStateChange);
    // The states come first, since the next call selects one of them by name.
    RegisterStates();
    ChooseFirstState();

    possessMarker.Create();
    aimFeedback.Initialize(owner);
    // An owner without a hierarchy skips the light quietly; the same null is tested again below,
    // where the missing arrow does get a warning.
    const auto hierarchy = owner->GetComponent<ObjectHierarchyComponent>();
    if (const auto light = hierarchy ? hierarchy->GetChildComponent<GlowLightComponent>("light") : nullptr)
        light->setObjectToTrack(owner);
    const std::shared_ptr<Entity> map = Factory::FindObject("TileMap");
    tileMap = map ? map->GetComponent<TileMapComponent>() : nullptr;
    // Empty both when the object is absent and when it lacks the component, so one warning covers
    // the two cases.
    if (tileMap.expired())
        WarnMissing("no object \"TileMap\" with a TileMapComponent");
    // The scale is copied by value, so later changes to the collider's own scale do not alter this
    // record.
    if (const auto collider = OwnCollider())
        colliderRestScale = collider->collisionTransform.get().scale;
    else
        WarnMissing("no CollisionComponent");
    const std::shared_ptr<Entity> arrow = hierarchy ? hierarchy->FindChild("player_arrow") : nullptr;
    if (!arrow)
        WarnMissing("no child \"player_arrow\"");
    else if (const auto bow = arrow->GetComponent<ArrowLogicComponent>())
        bow->ChangeState("Idle");
    else
        WarnMissing("a \"player_arrow\" without ArrowLogicComponent");
    if (const auto body = owner->GetComponent<AnimationComponent>()) {
        body->AddCallBack("Idle_Aim", MakeMemberCallBack<PlayerControlComponent>(
                                          this, &PlayerControlComponent::OnIdleAimEnd));
        // For a bullet, DieByHazard only starts one of these two falls and leaves the burst to the
        // callback. The burst hides the sprite, and DieUpdate waits for as long as the sprite is
        // visible, so without the callback a bullet death would stall before the restart.
        body->AddCallBack("Die_Front", MakeMemberCallBack<PlayerControlComponent>(
                                           this, &PlayerControlComponent::SpawnDeathExplosion));
        body->AddCallBack("Die_Back", MakeMemberCallBack<PlayerControlComponent>(
                                          this, &PlayerControlComponent::SpawnDeathExplosion));
        body->AddCallBack(
            "Land", MakeMemberCallBack<PlayerControlComponent>(this, &PlayerControlComponent::OnLandEnd));
        animation = body;
    } else {
        WarnMissing("no AnimationComponent");
    }
    physics = owner->GetComponent<PhysicsComponent>();
    if (physics.expired())
        WarnMissing("no PhysicsComponent");
    // Set again here because a copied component carries its source's values, not the member
    // defaults. While landingProbe is false, HandleContact does not check a ground contact for a
    // hard landing.
    alive = true;
    shotAllowed = false;
    shotRequested = false;
    landingProbe = false;
    selectedArrow = "arrow";
    // The cost is read from the archetype's prototype, so no arrow has to be spawned to learn it.
    // Binding by reference makes the write reach the table; an arrow without an archetype or arrow
    // logic keeps the cost it had, 0 after a first Load.
    for (auto& [name, entry] : arrowTable) {
        const std::shared_ptr<Factory::Archetype> archetype = Factory::getArchetype(name);
        const std::shared_ptr<Entity> prototype = archetype ? archetype->getPrototype() : nullptr;
        if (const auto logic = prototype ? prototype->GetDerivedComponent<ArrowLogicComponent>() : nullptr)
            entry.manaCost = logic->manaCost;
    }
    LoadLevelProgress();
}

// The entries hold their textures weakly and do not keep them alive. Once the textures have been
// replaced, this has to run again to find the new ones by name.
void PlayerControlComponent::ReloadResources() {
    for (auto& [arrow, entry] : arrowTable)
        entry.glowTexture = GraphicsSystem::getTexture(entry.glowTextureName);
    glowTextures.ReloadTextures();
}

void PlayerControlComponent::BindCollisionHandlers() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.AddHandler<PlayerControlComponent, const CollisionStartedEvent>(
        this, &PlayerControlComponent::OnCollisionStarted);
    listener.AddHandler<PlayerControlComponent, const CollisionPersistedEvent>(
        this, &PlayerControlComponent::OnCollisionPersisted);
    listener.AddHandler<PlayerControlComponent, const CollisionEndedEvent>(
        this, &PlayerControlComponent::OnCollisionEnded);
}

// The functions are given in the order enter, update, exit, and nullptr means nothing runs at that
// point. ChangeState finds states by these strings, so a renamed state must be changed at each
// call as well, which the compiler will not check.
void PlayerControlComponent::RegisterStates() {
    using P = PlayerControlComponent;
    AddState(this, "Idle", &P::IdleEnter, &P::IdleUpdate, nullptr);
    AddState(this, "Aim", &P::AimEnter, &P::AimUpdate, &P::AimExit);
    AddState(this, "Move", &P::MoveEnter, &P::MoveUpdate, &P::MoveExit);
    AddState(this, "Shoot", &P::ShootEnter, &P::ShootUpdate, &P::ShootExit);
    AddState(this, "Jump", &P::JumpEnter, &P::JumpUpdate, nullptr);
    AddState(this, "Fall", &P::FallEnter, &P::FallUpdate, &P::FallExit);
    AddState(this, "Travel", &P::TravelEnter, &P::TravelUpdate, &P::TravelExit);
    AddState(this, "Dash", &P::DashEnter, &P::DashUpdate, &P::DashExit);
    AddState(this, "ArrowMenu", &P::ArrowMenuEnter, nullptr, nullptr);
    AddState(this, "Die", &P::DieEnter, &P::DieUpdate, nullptr);
    AddState(this, "Inactive", &P::InactiveEnter, nullptr, nullptr);
    // DieUpdate moves here right after starting the fade. Having no update of its own, this state
    // keeps DieUpdate from starting the fade again on later frames.
    AddState(this, "WaitForFading", nullptr, nullptr, nullptr);
    AddState(this, "WalkForward", &P::WalkForwardEnter, &P::WalkForwardUpdate, &P::WalkForwardExit);
}

void PlayerControlComponent::ChooseFirstState() {
    // The first level opens on a hero already in the level, whatever the data says.
    if (Application::getInstance().isCurrentState("Level1")) {
        SetInitialState("Idle");
        // "WalkForward" was never entered on this path, so its exit step is called by hand to
        // leave the hero as the end of that walk would. WalkForwardExit must therefore work
        // without WalkForwardEnter before it.
        WalkForwardExit();
    } else {
        // The name comes straight from the data and has to match one given in RegisterStates.
        SetInitialState(initialState);
    }
}

// The text follows the word "has", so callers pass a phrase that fits there: "no PhysicsComponent"
// gives "has no PhysicsComponent; going on without it." A missing owner is logged with an empty
// name.
void PlayerControlComponent::WarnMissing(const char* what) const {
    const std::shared_ptr<Entity> owner = getOwner();
    LogLine("WARNING PlayerControlComponent::Initialize: ",
            "\"" + (owner ? owner->getName() : std::string()) + "\" has " + what + "; going on without it.");
}

// This and the three lookups below ask the owner at each call, unlike physics and animation, which
// Initialize stores.
std::shared_ptr<TransformComponent> PlayerControlComponent::OwnTransform() const {
    return GetOwnerComponent<TransformComponent>();
}

std::shared_ptr<CollisionComponent> PlayerControlComponent::OwnCollider() const {
    return GetOwnerComponent<CollisionComponent>();
}

std::shared_ptr<RenderableComponent> PlayerControlComponent::OwnRenderable() const {
    return GetOwnerComponent<RenderableComponent>();
}

std::shared_ptr<SoundComponent> PlayerControlComponent::OwnSounds() const {
    return GetOwnerComponent<SoundComponent>();
}

// An owner without a SoundComponent stays silent, and Initialize does not warn about it.
// PauseSound behaves the same way.
void PlayerControlComponent::PlaySound(const std::string& name) const {
    if (const auto sounds = OwnSounds())
        sounds->Play(name);
}

void PlayerControlComponent::PauseSound(const std::string& name) const {
    if (const auto sounds = OwnSounds())
        sounds->Pause(name);
}
