/*
 * Prepares and feeds the state machine of an enemy that walks a path and watches for the player
 * and for arrows through a view cone. Load has to come before Initialize, which derives the alert
 * range and the health bar from the loaded values, registers the states and points the
 * interpolators at the transform and sprite they write to. Each Update refreshes the sight results
 * first, so the state handlers act on the current frame. Components or children that are absent
 * don't stop it: their steps are skipped, in several cases with a warning logged once.
 */
#include "game/enemies/ShieldBehaviorComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/enemies/AlarmEvent.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/enemies/EnemySight.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/PathComponent.h"
#include "game/player/ExplosionEvents.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowLightComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"

#include <algorithm>
#include <cmath>

ShieldBehaviorComponent::ShieldBehaviorComponent() : StateMachineComponent("ShieldBehaviorComponent") {
    idleWait.duration = 2.0f;
    lookAroundTime.duration = 3.0f;
    turnInterval.duration = 1.0f;
}

ShieldBehaviorComponent::ShieldBehaviorComponent(const ShieldBehaviorComponent& other) = default;

ShieldBehaviorComponent::~ShieldBehaviorComponent() = default;

void ShieldBehaviorComponent::Load(const Json::Value& value) {
    Utils::ReadValue(value["stand_time"], idleWait.duration);
    Utils::ReadValue(value["react_time"], reactionDelay.duration);
    Utils::ReadValue(value["View_Angle"], viewAngle);
    Utils::ReadValue(value["Normal_View_Range"], normalViewLength.value);
    Utils::ReadValue(value["Health"], health);
    // The loaded health counts as a full bar, so with a health of 4, losing 1 shows 3 / 4 = 0.75.
    maxHealth = health;
    Utils::LoadValue(value["player_head_offset"], player_head_offset);
}

// Reads the same three properties that WriteEditable writes, so a property added to one belongs in
// the other too. The result is false whatever was read.
bool ShieldBehaviorComponent::ReadEditable(const Json::Value& object) {
    pathObject.ReadEditable(object);
    normalViewLength.ReadEditable(object);
    cinematicProperty.ReadEditable(object);
    return false;
}

void ShieldBehaviorComponent::WriteEditable(Json::Value& object) const {
    pathObject.WriteEditable(object);
    normalViewLength.WriteEditable(object);
    cinematicProperty.WriteEditable(object);
}

void ShieldBehaviorComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    kesh::ListenerHandler& listener = owner->getEventListener();
    using S = ShieldBehaviorComponent;
    listener.Subscribe<S, const ArrowExplosionEvent>(this, &S::OnArrowExplosion);
    listener.Subscribe<S, const AlarmEvent>(this, &S::OnAlarm);
    listener.AddHandler<S, const CollisionStartedEvent>(this, &S::OnCollisionStarted);
    listener.Subscribe<S, const CheckpointTakenEvent>(this, &S::OnCheckpointTaken);
    listener.Subscribe<S, const CheckpointLoadEvent>(this, &S::OnCheckpointLoad);

    // The names are the keys that ChangeState, IsCurrentState and IsNextState compare, so a
    // renamed state must be renamed in those calls as well. A null stands for a step the state
    // doesn't have.
    AddState(this, "Inactive", nullptr, nullptr, nullptr);
    AddState(this, "Idle", &S::IdleEnter, &S::IdleUpdate, nullptr);
    AddState(this, "Patrol", &S::PatrolEnter, &S::PatrolUpdate, nullptr);
    AddState(this, "Attack", &S::AttackEnter, &S::AttackUpdate, &S::AttackExit);
    AddState(this, "Damaged", &S::DamagedEnter, &S::DamagedUpdate, &S::DamagedExit);
    AddState(this, "Dying", &S::DyingEnter, &S::DyingUpdate, nullptr);
    AddState(this, "Dead", &S::DeadEnter, nullptr, nullptr);
    ChangeState("Patrol");

    // Taken from where the enemy was placed. Update writes it back each frame, so a change of
    // height made elsewhere doesn't last.
    groundHeight = Position().y;
    patrolInterpolator.setInterpFunction(0);
    // A leg from the current x to itself keeps the enemy in place until a real leg is planned.
    patrolInterpolator.SetFirstFrame(Position().x, Position().x, 0.1f, true);
    // The interpolator writes straight into the transform's x through this pointer, so the
    // transform component must live as long as the interpolator runs.
    if (const auto transform = Need<TransformComponent>("TransformComponent"))
        patrolInterpolator.setTarget(&transform->transform.get().translation.x);
    viewLength = normalViewLength.value;
    // Derived once from the normal range, 200 giving 400. A later change of normalViewLength
    // doesn't reach it.
    alertViewLength = 2.0f * normalViewLength.value;

    if (const auto body = Need<PhysicsComponent>("PhysicsComponent"))
        body->SetActive(false);
    SetEmitting(false);
    if (const auto light = ChildComponent<GlowLightComponent>("tank_light"))
        light->setObjectToTrack(owner);
    ShowHealth();

    const auto sprite = Need<GlowRenderableComponent>("GlowRenderableComponent");
    // Cleared first, since a copied or already initialized component may hold key frames and a
    // second one would be added to them.
    glowFade.frames.clear();
    glowFade.AddKeyFrame(kEnemyWhite, darkGlowColor, 1.0f);
    glowFade.setTarget(sprite ? &sprite->color.get() : &spareGlowColor);
    if (const auto animation = Need<AnimationComponent>("AnimationComponent"))
        animation->setRenderable(sprite);
    // The results are dropped on purpose: these calls and the loop below only report what is
    // absent at the start, not later during play.
    Need<EnemyViewRenderableComponent>("EnemyViewRenderableComponent");
    Need<CollisionComponent>("CollisionComponent");
    for (const char* child : {"particles", "tank_light", "life_bar"})
        if (!Child(child))
            WarnMissing(std::string("child \"") + child + "\"");

    idleWait.duration = 2.0f;
    lookAroundTime.duration = 3.0f;
    turnInterval.duration = 1.0f;
    // Only ever switches the flag on, so a flag set before Initialize survives a false property.
    if (cinematicProperty.value)
        inCinematic = true;
    PlayAnimation("Idle", false, false);
    // Brings the view direction, the sprite's flip and the lamp's side in line with the stored
    // facing, which until now was only a flag.
    SetFacing(facingRight);
}

void ShieldBehaviorComponent::Update(const LogicUpdateEvent& event) {
    // Arrows that no longer exist are dropped before the sight check, which also keeps the list
    // from growing without end.
    spottedArrows.erase(std::remove_if(spottedArrows.begin(), spottedArrows.end(),
                                       [](const std::weak_ptr<Entity>& arrow) { return arrow.expired(); }),
                        spottedArrows.end());
    if (const auto transform = OwnTransform()) {
        // The height is pinned before the cone is computed, so the cone starts from the corrected
        // position. Without a transform the previous cone stays in use.
        transform->transform.get().translation.y = groundHeight;
        sightSegments = ComputeViewCone(transform->transform.get(), viewAngle, viewLength,
                                        Vector2(0.0f, 4.0f), viewDirection, sightBlockers);
    }
    if (const auto cone = GetOwnerComponent<EnemyViewRenderableComponent>())
        cone->SetViewCone(sightSegments, viewDirection);
    playerSeen = CanSeePlayer(sightSegments, attackTarget, player_head_offset, sightBlockers);
    arrowSpotted = SpotArrowInView(sightSegments, spottedArrows, sightBlockers);
    // Has to stay last: run earlier, the states would act on the sight results of the previous
    // frame.
    StateMachineComponent::Update(event);
}

bool ShieldBehaviorComponent::IsDyingOrDead() const {
    return IsCurrentState("Dying") || IsCurrentState("Dead") || IsNextState("Dying") || IsNextState("Dead");
}

// Starts the animation and picks the glow texture by the same name, so the two stay matched.
// Without an animation component the glow is left alone too.
void ShieldBehaviorComponent::PlayAnimation(const std::string& name, bool play, bool loop) {
    const auto animation = GetOwnerComponent<AnimationComponent>();
    if (!animation)
        return;
    StartAnimation(*animation, name, play, loop);
    if (const auto sprite = GetOwnerComponent<GlowRenderableComponent>())
        UpdateGlowTexture(glowTextures, name, *sprite, *animation);
}

void ShieldBehaviorComponent::SetFlip(bool flip) {
    if (const auto sprite = GetOwnerComponent<GlowRenderableComponent>()) {
        // Only bit 0 is touched, so the sprite's other flip bits survive: 3 becomes 2 when
        // unflipped and 3 again when flipped.
        if (flip)
            sprite->flip_axis.value |= 1;
        else
            sprite->flip_axis.value &= ~1;
    }
    if (const auto light = ChildComponent<TransformComponent>("tank_light")) {
        float& x = light->transform.get().translation.x;
        // Forcing the sign first makes repeated calls harmless. An x of 12 or -12 ends as -12
        // unflipped and 12 flipped, where plain negation would swap sides on each call.
        x = -std::fabs(x);
        if (flip)
            x = -x;
    }
}

// Right is 0 degrees with the sprite unflipped, left is 180 with it flipped. A finer view angle
// set before is overwritten.
void ShieldBehaviorComponent::SetFacing(bool right) {
    facingRight = right;
    viewDirection = right ? 0.0f : 180.0f;
    SetFlip(!right);
}

// Returns null both for no path and for one without nodes, so callers need a single test. Only the
// second case is logged.
std::shared_ptr<PathComponent> ShieldBehaviorComponent::Path() {
    const std::shared_ptr<Entity> path = pathObject.get().getEntity();
    const auto component = path ? path->GetComponent<PathComponent>() : nullptr;
    if (!component)
        return nullptr;
    // Node 0 of an empty path would read as the world's origin.
    if (component->GetNodeCount() == 0) {
        WarnMissing("node on its path");
        return nullptr;
    }
    return component;
}

std::shared_ptr<Entity> ShieldBehaviorComponent::Child(const std::string& name) {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    return hierarchy ? hierarchy->FindChild(name) : nullptr;
}

std::shared_ptr<TransformComponent> ShieldBehaviorComponent::OwnTransform() const {
    return GetOwnerComponent<TransformComponent>();
}

// Falls back to a default Vector2 without a transform, which a caller can't tell from a real
// position.
Vector2 ShieldBehaviorComponent::Position() const {
    const auto transform = OwnTransform();
    return transform ? transform->transform.get().translation : Vector2();
}

void ShieldBehaviorComponent::SetEmitting(bool emit) {
    if (const auto dust = ChildComponent<ParticleSystemComponent>("particles"))
        dust->setEmit(emit);
}

void ShieldBehaviorComponent::ShowHealth() {
    // A maximum of 0 would make this 0 / 0, which is not a number, so the bar shows empty instead.
    if (const auto bar = ChildComponent<LifeBarRenderableComponent>("life_bar"))
        bar->SetPercentage(maxHealth == 0 ? 0.0f
                                          : static_cast<float>(health) / static_cast<float>(maxHealth));
}

// Remembers each text it has logged, so it may be called every frame: an empty path asked for
// again and again gives one line.
void ShieldBehaviorComponent::WarnMissing(const std::string& what) {
    if (std::find(warned.begin(), warned.end(), what) != warned.end())
        return;
    warned.push_back(what);
    const std::shared_ptr<Entity> owner = getOwner();
    GetLogStream() << "WARNING ShieldBehaviorComponent: " << (owner ? owner->getName() : std::string("?"))
                   << " has no " << what << ", its step is skipped." << std::endl;
}
