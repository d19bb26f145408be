/*
 * Sets the patroler up and refreshes what it senses, while its states decide how to act on that.
 * Load and the editable properties come first, because Initialize derives health, view lengths,
 * fades and facing from them. In Update the state machine goes first and the senses follow, so a
 * state works with the cone, playerSeen and arrowSpotted left by an earlier update. The lookup
 * helpers near the end give null for a part that is absent, and callers then skip that step.
 */
#include "game/enemies/PatrolerBehaviorComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/enemies/EnemySight.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/PathComponent.h"
#include "game/player/ExplosionEvents.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/Camera.h"
#include "graphics/GlowLightComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"

#include <algorithm>

PatrolerBehaviorComponent::PatrolerBehaviorComponent() : StateMachineComponent("PatrolerBehaviorComponent") {
    turnInterval.duration = 1.0f;
    lookAroundTime.duration = 3.0f;
    arrowShotInterval.duration = 0.5f;
    sightInterval.duration = 0.1f;
    // Load has not run yet, so this key holds the default dead_color; Initialize builds it again
    // with the loaded one.
    wreckFade.AddKeyFrame(kEnemyWhite, dead_color, 1.0f);
}

PatrolerBehaviorComponent::PatrolerBehaviorComponent(const PatrolerBehaviorComponent& other) = default;

PatrolerBehaviorComponent::~PatrolerBehaviorComponent() = default;

void PatrolerBehaviorComponent::Load(const Json::Value& value) {
    Utils::ReadValue(value["stand_time"], idleWait.duration);
    Utils::ReadValue(value["View_Angle"], viewAngle);
    Utils::ReadValue(value["Coldown"], shotInterval.duration);
    Utils::ReadValue(value["Health"], health);
    // Keeps the life bar full at the start. A non-zero initialHealth replaces both numbers later,
    // in Initialize.
    maxHealth = health;
    Utils::ReadValue(value["shoot_precision"], shoot_precision);
    Utils::ReadValue(value["shoot_velocity"], shoot_velocity);
    // Emptied first, so steps held from a copy or an earlier load do not stay in the list.
    orientationSteps.steps.clear();
    orientationSteps.Load(value["orientation_steps"]);
    Utils::LoadValue(value["dead_color"], dead_color);
    Utils::LoadValue(value["speed"], speed);
    Utils::LoadMap(value["light_positions"], light_positions);
    Utils::LoadValue(value["vp_offset_idle"], vp_offset_idle);
    Utils::LoadVector(value["barrel_aiming_positions"], barrel_aiming_positions);
    Utils::LoadVector(value["viewport_aiming_positions"], viewport_aiming_positions);
    Utils::LoadVector(value["light_aiming_positions"], light_aiming_positions);
    Utils::LoadValue(value["shoot_frame_timer"], muzzleFlashTime);
    Utils::LoadValue(value["player_head_offset"], player_head_offset);
}

// Only stores the values. Health, view lengths and the sight mode are derived from them in
// Initialize, so a later change here does not reach those by itself.
bool PatrolerBehaviorComponent::ReadEditable(const Json::Value& object) {
    isSniper.ReadEditable(object);
    normalViewLength.ReadEditable(object);
    pathObject.ReadEditable(object);
    initialHealth.ReadEditable(object);
    lookingRight.ReadEditable(object);
    isAbleToFlip.ReadEditable(object);
    return false;
}

void PatrolerBehaviorComponent::WriteEditable(Json::Value& object) const {
    isSniper.WriteEditable(object);
    normalViewLength.WriteEditable(object);
    pathObject.WriteEditable(object);
    initialHealth.WriteEditable(object);
    lookingRight.WriteEditable(object);
    isAbleToFlip.WriteEditable(object);
}

void PatrolerBehaviorComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    kesh::ListenerHandler& listener = owner->getEventListener();
    listener.Subscribe<PatrolerBehaviorComponent, const ArrowExplosionEvent>(
        this, &PatrolerBehaviorComponent::OnArrowExplosion);
    listener.AddHandler<PatrolerBehaviorComponent, const CollisionStartedEvent>(
        this, &PatrolerBehaviorComponent::OnCollisionStarted);
    listener.Subscribe<PatrolerBehaviorComponent, const CheckpointTakenEvent>(
        this, &PatrolerBehaviorComponent::OnCheckpointTaken);
    listener.Subscribe<PatrolerBehaviorComponent, const CheckpointLoadEvent>(
        this, &PatrolerBehaviorComponent::OnCheckpointLoad);

    using P = PatrolerBehaviorComponent;
    // The names are the keys that ChangeState and IsCurrentState use, so a renamed state must be
    // renamed there too. A null stands for a step the state does not have.
    AddState(this, "Idle", &P::IdleEnter, &P::IdleUpdate, nullptr);
    AddState(this, "Patrol", &P::PatrolEnter, &P::PatrolUpdate, nullptr);
    AddState(this, "Shoot", &P::ShootEnter, &P::ShootUpdate, &P::ShootExit);
    AddState(this, "Aware", &P::AwareEnter, &P::AwareUpdate, &P::AwareExit);
    AddState(this, "Damaged", &P::DamagedEnter, &P::DamagedUpdate, &P::DamagedExit);
    AddState(this, "ArrowSpotted", &P::ArrowSpottedEnter, &P::ArrowSpottedUpdate, nullptr);
    AddState(this, "ShootArrows", &P::ShootArrowsEnter, &P::ShootArrowsUpdate, &P::ShootArrowsExit);
    AddState(this, "Dying", &P::DyingEnter, &P::DyingUpdate, nullptr);
    AddState(this, "Dead", &P::DeadEnter, nullptr, nullptr);
    SetInitialState("Patrol");

    const std::shared_ptr<RenderableComponent> body = Body();
    if (const auto animation = GetOwnerComponent<AnimationComponent>()) {
        // The body rests on a still picture: playing is switched off after the restart, and the
        // texture is applied by hand.
        animation->setRenderable(body);
        animation->loop = false;
        animation->Restart();
        animation->play = false;
        animation->ApplyAnimationTexture(animation->getCurrentAnimation());
    }
    if (const auto cone = GetOwnerComponent<EnemyViewRenderableComponent>())
        cone->SetTexture("enemy_view_range");
    spawnPosition = Position();
    if (const auto light = ChildComponent<GlowLightComponent>("tank_light"))
        light->setObjectToTrack(owner);
    // Zero means that the loaded health stands. With a loaded health of 3 and an initial health of
    // 5, the patroler starts at 5 of 5. This has to precede the life bar below, which shows the
    // ratio.
    if (initialHealth.value != 0)
        health = maxHealth = initialHealth.value;
    if (const auto bar = ChildComponent<LifeBarRenderableComponent>("life_bar"))
        bar->SetPercentage(maxHealth == 0 ? 0.0f
                                          : static_cast<float>(health) / static_cast<float>(maxHealth));
    for (const char* part :
         {"top_part", "bot_part_front", "bot_part_back", "tank_light", "life_bar", "charge_particles"})
        if (!Child(part))
            WarnMissing(std::string("child \"") + part + "\"");

    patrolInterpolator.setInterpFunction(0);
    // Start and end are both the spawn x, so the patroler stays in place until a leg to a node is
    // planned.
    patrolInterpolator.SetFirstFrame(spawnPosition.x, spawnPosition.x, 0.1f, true);
    // The interpolator holds a plain pointer into the transform and writes x directly, so the
    // transform must outlive its use. Height is left alone.
    if (const auto transform = OwnTransform())
        patrolInterpolator.setTarget(&transform->transform.get().translation.x);
    coneSight = !isSniper.value;
    viewLength = normalViewLength.value;
    // The longer view is used while shooting: a normal length of 200 gives 400.
    alertViewLength = 2.0f * normalViewLength.value;
    turnInterval.duration = 1.0f;
    lookAroundTime.duration = 3.0f;
    arrowShotInterval.duration = 0.5f;
    // The key added by the constructor has to go, or the fade would hold two. A null target is
    // allowed here, because DyingUpdate puts a spare colour in its place.
    wreckFade.frames.clear();
    wreckFade.AddKeyFrame(kEnemyWhite, dead_color, 1.0f);
    wreckFade.setTarget(body ? &body->color.get() : nullptr);
    viewDivisors = vp_offset_idle;
    if (const auto top = ChildComponent<AnimationComponent>("top_part")) {
        top->currentAnimation = "Patroler_top";
        top->loop = false;
        top->Restart();
        top->play = false;
        top->ApplyAnimationTexture(top->getCurrentAnimation());
    }
    viewLinePoints.reserve(2);
    // Forced, because a patroler that may not flip must still take the facing it was placed with.
    // The value is read back afterwards as the initial facing.
    SetFacing(lookingRight.value, true);
    initialFacing = lookingRight.value;
    sightInterval.duration = 0.1f;
}

void PatrolerBehaviorComponent::Update(const LogicUpdateEvent& event) {
    StateMachineComponent::Update(event);
    // Tested after the state machine ran, so a death in this very update already stops the senses.
    // The dying states still advance, since they are driven by the call above.
    if (IsDeadOrDying())
        return;
    // Noticed arrows are held weakly and may be destroyed elsewhere; the expired ones are dropped
    // before the list is used again below.
    spottedArrows.erase(std::remove_if(spottedArrows.begin(), spottedArrows.end(),
                                       [](const std::weak_ptr<Entity>& arrow) { return arrow.expired(); }),
                        spottedArrows.end());
    const auto transform = OwnTransform();
    if (!transform)
        return;
    // A copy is mirrored, so the member keeps its right-facing form: facing left, (4, 3) is used
    // as (-4, 3).
    Vector2 divisors = viewDivisors;
    if (!lookingRight.value)
        divisors.x = -divisors.x;
    const std::vector<std::weak_ptr<Entity>>& colliders = GetDynamicCollideObjects();
    sightSegments = ComputeViewCone(transform->transform.get(), viewAngle, viewLength, divisors,
                                    viewDirection, colliders);
    // The cone is rebuilt at each pass here, but the player test waits for its 0.1 second
    // interval, and playerSeen keeps its last answer in between.
    sightInterval.Update(event.dt);
    if (sightInterval.isReady()) {
        playerSeen = RunSightTest();
        sightInterval.Reset();
    }
    // Not tied to the sight interval, so an arrow crossing the cone between two player tests can
    // still be noticed.
    arrowSpotted = SpotArrowInView(sightSegments, spottedArrows, GetDynamicCollideObjects());
    if (const auto cone = GetOwnerComponent<EnemyViewRenderableComponent>()) {
        cone->SetViewCone(sightSegments, viewDirection);
        cone->SetAlert(playerSeen);
        // The line needs a start and an end, hence the check for two points before indexing.
        if (showViewLine && viewLinePoints.size() > 1)
            cone->SetLaserPoints(viewLinePoints[0], viewLinePoints[1]);
    }
}

// Chooses between two tests: the cone, or a direct line to the player that starts at the eye of
// the current cone. Update must therefore have computed sightSegments before calling this.
bool PatrolerBehaviorComponent::RunSightTest() {
    if (coneSight)
        return ConeSight();
    const auto transform = OwnTransform();
    if (!transform)
        return false;
    const std::shared_ptr<RenderableComponent> body = Body();
    const std::shared_ptr<Camera> camera = body ? body->getCamera() : nullptr;
    return CanShootPlayer(transform->transform.get(), aimTarget, GetDynamicCollideObjects(), camera.get(),
                          player_head_offset, false, &viewLinePoints, sightSegments.Eye());
}

bool PatrolerBehaviorComponent::ConeSight() {
    // A view inside the band is first moved to its edge and counts as seeing nothing this time.
    // From -80 it goes to -65, which the strict comparisons no longer catch, so the next test can
    // look from there.
    if (viewDirection > -115.0f && viewDirection < -65.0f) {
        viewDirection = OutOfDownBand(viewDirection);
        return false;
    }
    return CanSeePlayer(sightSegments, aimTarget, player_head_offset, GetDynamicCollideObjects(),
                        &viewLinePoints);
}

float PatrolerBehaviorComponent::OutOfDownBand(float angle) {
    // Both ends lie outside the band, so a moved angle stays where it is on a second call: -80
    // gives -65 and -100 gives -115.
    if (angle > -115.0f && angle < -65.0f) {
        if (angle > -90.0f)
            return -65.0f;
        if (angle < -90.0f)
            return -115.0f;
    }
    return angle;
}

bool PatrolerBehaviorComponent::IsDeadOrDying() const {
    return IsCurrentState("Dying") || IsCurrentState("Dead");
}

void PatrolerBehaviorComponent::SetFacing(bool right, bool force) {
    if (isAbleToFlip.value || force)
        lookingRight.value = right;
    // Runs even when the turn was refused, so the view returns to level and the sprites are
    // mirrored again from the stored facing. ShootExit relies on this to undo the mirroring done
    // while aiming.
    viewDirection = lookingRight.value ? 0.0f : 180.0f;
    // The glow lies over the body, so it mirrors with it.
    const std::shared_ptr<RenderableComponent> body = Body();
    const auto glow = GetOwnerComponent<GlowRenderableComponent>();
    // The plain pointers are valid for the loop because body and glow above still own the
    // components.
    for (RenderableComponent* renderable :
         {static_cast<RenderableComponent*>(body.get()), static_cast<RenderableComponent*>(glow.get())}) {
        if (!renderable)
            continue;
        // Only bit 0 changes and the other flip bits survive: a value of 3 becomes 2 when facing
        // right.
        if (lookingRight.value)
            renderable->flip_axis.value &= ~1;
        else
            renderable->flip_axis.value |= 1;
    }
}

void PatrolerBehaviorComponent::PlayAnimation(const std::string& name, bool play, bool loop) {
    const auto animation = GetOwnerComponent<AnimationComponent>();
    if (!animation)
        return;
    StartAnimation(*animation, name, play, loop);
    if (const auto glow = GetOwnerComponent<GlowRenderableComponent>())
        UpdateGlowTexture(glowTextures, name, *glow, *animation);
    // Must follow the start of the animation, because the lamp position is looked up by the name
    // of the current one.
    UpdateTankLight(lookingRight.value);
}

// Null both when the reference leads to no entity and when that entity has no path component, so
// callers need just one check.
std::shared_ptr<PathComponent> PatrolerBehaviorComponent::Path() const {
    const std::shared_ptr<Entity> path = pathObject.get().getEntity();
    return path ? path->GetComponent<PathComponent>() : nullptr;
}

std::shared_ptr<Entity> PatrolerBehaviorComponent::Child(const std::string& name) const {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    return hierarchy ? hierarchy->FindChild(name) : nullptr;
}

std::shared_ptr<RenderableComponent> PatrolerBehaviorComponent::Body() const {
    return GetOwnerComponent<RenderableComponent>();
}

std::shared_ptr<TransformComponent> PatrolerBehaviorComponent::OwnTransform() const {
    return GetOwnerComponent<TransformComponent>();
}

Vector2 PatrolerBehaviorComponent::Position() const {
    const auto transform = OwnTransform();
    // Without a transform the origin stands in, so distance and aim calculations still get a
    // value.
    return transform ? transform->transform.get().translation : Vector2();
}

void PatrolerBehaviorComponent::WarnMissing(const std::string& what) {
    // The text itself is the key, so the same thing must be worded identically at repeated calls
    // to be reported once.
    if (std::find(warned.begin(), warned.end(), what) != warned.end())
        return;
    warned.push_back(what);
    const std::shared_ptr<Entity> owner = getOwner();
    GetLogStream() << "WARNING PatrolerBehaviorComponent: " << (owner ? owner->getName() : std::string("?"))
                   << " has no " << what << ", its step is skipped." << std::endl;
}
