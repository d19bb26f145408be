/*
 * Runs an archer as a state machine whose states set its velocity, animation and sounds.
 * Initialize registers the states and the collision handler and caches the physics and animation
 * components, which the state methods lock at each use. Other code switches between waiting,
 * aiming and running, while a touch of "enemy_shield" leads to "Die". There the archer is hidden
 * but stays alive to grow its flash and count its timer, and it destroys itself when both are
 * over.
 */
#include "game/player/ExtraPlayerComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "game/player/DeathFlash.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "sound/SoundComponent.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kShotSpeed = 1000.0f;
// Where the arrow leaves the bow, as shares of the archer's render size.
constexpr float kShotAhead = 0.25f;
constexpr float kShotAbove = 0.1f;

} // namespace

ExtraPlayerComponent::ExtraPlayerComponent() : StateMachineComponent("ExtraPlayerComponent") {}

// The copied weak pointers still refer to the source's components; Initialize replaces physics and
// animation with those of the new owner.
ExtraPlayerComponent::ExtraPlayerComponent(const ExtraPlayerComponent& other)
    : StateMachineComponent(other), physics(other.physics), animation(other.animation),
      deathFlash(other.deathFlash), deathTimer(other.deathTimer), deathTime(other.deathTime),
      moveAcceleration(other.moveAcceleration), moveVelocity(other.moveVelocity) {}

void ExtraPlayerComponent::Load(const Json::Value& value) {
    // Cleared first, so that a second load does not keep a value whose key is now absent.
    moveAcceleration = moveVelocity = 0.0f;
    Utils::LoadValue(value["move_acceleration"], moveAcceleration);
    Utils::LoadValue(value["move_velocity"], moveVelocity);
}

Json::Value ExtraPlayerComponent::Save() const {
    Json::Value out(Json::objectValue);
    out["move_velocity"] = moveVelocity;
    return out;
}

void ExtraPlayerComponent::Initialize() {
    getOwner()->getEventListener().AddHandler<ExtraPlayerComponent, const CollisionStartedEvent>(
        this, &ExtraPlayerComponent::OnCollisionStarted);
    // The methods are given in the order enter, update, exit; a null one means the state does
    // nothing at that point.
    AddState(this, "Waiting", &ExtraPlayerComponent::WaitingEnter, nullptr, nullptr);
    AddState(this, "Aim", &ExtraPlayerComponent::AimEnter, nullptr, nullptr);
    AddState(this, "ScapeRight", &ExtraPlayerComponent::ScapeRightEnter,
             &ExtraPlayerComponent::ScapeRightUpdate, &ExtraPlayerComponent::ScapeExit);
    AddState(this, "ScapeLeft", &ExtraPlayerComponent::ScapeLeftEnter, &ExtraPlayerComponent::ScapeLeftUpdate,
             &ExtraPlayerComponent::ScapeExit);
    AddState(this, "Die", &ExtraPlayerComponent::DieEnter, &ExtraPlayerComponent::DieUpdate, nullptr);
    // No initial state: the first update enters "Waiting".
    ChangeState("Waiting");
    // Fetching these after ChangeState works only because the state is entered later: WaitingEnter
    // needs both pointers to stop the body and start "Idle".
    physics = GetOwnerComponent<PhysicsComponent>();
    animation = GetOwnerComponent<AnimationComponent>();
}

void ExtraPlayerComponent::PlaySound(const char* name) {
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->Play(name);
}

// Whatever follows "_Dark" is dropped as well: "Archer_Dark_02" gives "Archer_glow".
std::string ExtraPlayerComponent::GlowNameOf(const std::string& sheet) {
    const std::size_t dark = sheet.find("_Dark");
    return dark == std::string::npos ? std::string() : sheet.substr(0, dark) + "_glow";
}

void ExtraPlayerComponent::PlayAnimation(const std::string& name, bool loop) {
    const auto body = animation.lock();
    if (!body)
        return;
    body->ChangeAnimation(name, loop, true);
    // Read after the change, so that the glow is matched to the new animation's sheet. A sheet
    // without "_Dark" leaves the glow texture as it was.
    const std::shared_ptr<Animation> current = body->getCurrentAnimation();
    const auto sheet = current ? current->getTexture() : nullptr;
    const std::string glowName = sheet ? GlowNameOf(sheet->GetName()) : std::string();
    if (glowName.empty())
        return;
    if (const auto glow = GetOwnerComponent<GlowRenderableComponent>())
        glow->SetGlowTexture(glowName);
}

void ExtraPlayerComponent::ShootArrow() {
    PlaySound("ShootArrow");
    const std::shared_ptr<Entity> arrow = Factory::CreateArchetype("arrow", true);
    if (!arrow)
        return;
    const auto renderable = GetOwnerComponent<RenderableComponent>();
    const auto transform = GetOwnerComponent<TransformComponent>();
    // The drawn transform is preferred, as the offsets below are shares of the visible size; the
    // entity's world transform is the fallback.
    Transform from;
    if (renderable)
        from = renderable->getRenderTransform();
    else if (transform)
        from = transform->getWorldTransform();
    // An angle of 0 gives (1, 0), so the shot goes right whichever way the archer faces.
    const Vector2 direction(std::cos(0.0f), std::sin(0.0f));
    if (const auto placement = arrow->GetComponent<TransformComponent>()) {
        // For an archer at (200, 50), 80 wide and 100 high, the arrow starts at (220, 60).
        placement->transform.value.translation =
            from.translation + Vector2(kShotAhead * from.scale.x * direction.x,
                                       kShotAhead * from.scale.x * direction.y + kShotAbove * from.scale.y);
        placement->transform.value.orientation = 0.0f;
    }
    if (const auto body = arrow->GetComponent<PhysicsComponent>())
        body->velocity = direction * kShotSpeed;
}

void ExtraPlayerComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    // A second contact while dying asks for the state it is in: nothing happens.
    if (event.IsOtherNamed("enemy_shield"))
        ChangeState("Die");
}

// Only the horizontal speed is cleared; a falling archer keeps falling.
void ExtraPlayerComponent::StandStill() {
    if (const auto body = physics.lock())
        body->velocity.x = 0.0f;
}

void ExtraPlayerComponent::WaitingEnter() {
    StandStill();
    PlayAnimation("Idle", true);
}

void ExtraPlayerComponent::AimEnter() {
    StandStill();
    PlaySound("BowCharge");
    PlayAnimation("Idle_Aim", false);
}

// The looped "walk" sound started here is paused by ScapeExit, which both running states share.
void ExtraPlayerComponent::StartRunning() {
    PlayAnimation("Run", true);
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->PlayLooped("walk", false, -1.0f);
}

void ExtraPlayerComponent::ScapeRightEnter() {
    StartRunning();
}

void ExtraPlayerComponent::ScapeLeftEnter() {
    StartRunning();
    // Sets the lowest bit and keeps the others, so entering the state again changes nothing more.
    if (const auto renderable = GetOwnerComponent<RenderableComponent>())
        renderable->flip_axis.value |= 1;
}

// Works on the size of the speed, and the two callers add the sign. With an acceleration of 400, a
// top speed of 150 and a step of 0.1 s, a standing archer gets 40 and one at 130 gets 150, not
// 170. A switch from left to right therefore turns the speed around at once instead of braking
// first.
float ExtraPlayerComponent::RunSpeed() const {
    const auto body = physics.lock();
    const float now = body ? std::abs(body->velocity.x) : 0.0f;
    return std::min(now + moveAcceleration * lastUpdateEvent.dt, moveVelocity);
}

void ExtraPlayerComponent::ScapeRightUpdate() {
    if (const auto body = physics.lock())
        body->velocity.x = RunSpeed();
}

void ExtraPlayerComponent::ScapeLeftUpdate() {
    if (const auto body = physics.lock())
        body->velocity.x = -RunSpeed();
}

void ExtraPlayerComponent::ScapeExit() {
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->Pause("walk");
}

// The archer is only hidden, since its own updates must go on to drive the flash and the timer.
void ExtraPlayerComponent::DieEnter() {
    const auto transform = GetOwnerComponent<TransformComponent>();
    const Vector2 at = transform ? transform->transform.get().translation : Vector2();
    Factory::CreateArchetypeAt("player_die_explosion", at);
    // Held weakly: the flash is an entity of its own and can go before the archer does.
    deathFlash = Factory::CreateArchetypeAt("player_die_flash", at);
    if (const auto renderable = GetOwnerComponent<RenderableComponent>())
        renderable->setVisible(false);
    PlaySound("PlayerDie");
    // The timer is rearmed by hand on each entry, so a changed deathTime takes effect at the next
    // death.
    deathTimer.duration = deathTime;
    deathTimer.elapsed = 0.0f;
    deathTimer.ready = false;
}

void ExtraPlayerComponent::DieUpdate() {
    deathTimer.Update(lastUpdateEvent.dt);
    // A flash destroyed this frame is gone already, though it is removed only at the frame's end.
    const std::shared_ptr<Entity> flash = deathFlash.lock();
    if (flash && flash->isAlive())
        GrowDeathFlash(flash);
    // Asks isAlive again because GrowDeathFlash may have destroyed the flash just above. If no
    // flash could be created, the timer alone decides; if the flash outlasts the timer, the archer
    // waits for it.
    if (!(flash && flash->isAlive()) && deathTimer.isReady())
        getOwner()->Destroy();
}
