// What the shield blocks and what wounds it, its death into a dark wreck, and the wreck kept by
// checkpoints.
#include "game/enemies/AlarmEvent.h"
#include "game/enemies/EnemyCheckpoint.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/enemies/HitSparks.h"
#include "game/enemies/ShieldBehaviorComponent.h"
#include "game/level/CheckpointEvents.h"
#include "game/player/ArrowLogicComponent.h"
#include "game/player/ExplosionEvents.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowLightComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "sound/SoundComponent.h"

#include <numeric>

// The arrow's flight direction against the facing decides between blocked and wounding, not the
// contact point. A survivor charges the archer either way. The arrow is destroyed last because the
// particles and sparks still need it.
void ShieldBehaviorComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    const std::shared_ptr<Entity>& arrow = event.other;
    if (!arrow || !IsStrikingArrow(*arrow))
        return;
    // Not a real arrow: harmless, and taken as flying right.
    const auto logic = arrow->GetDerivedComponent<ArrowLogicComponent>();
    const int damage = logic ? logic->damage : 0;
    const auto flight = arrow->GetComponent<PhysicsComponent>();
    const bool movesLeft = flight && flight->velocity.x < 0.0f;
    savedFacing = facingRight;
    // True when both point the same way: facing right with the arrow flying right is a hit in the
    // back, while flying left gives true != true, a hit on the shield.
    const bool back = facingRight != movesLeft;
    const auto sound = Need<SoundComponent>("SoundComponent");
    // Behind the shield's front, on the archer's side.
    const float target = Position().x + (movesLeft ? chargeReach : -chargeReach);
    if (!back) {
        if (logic && arrow->getName() != "explosive_arrow")
            logic->SpawnBreakParticles();
        // With x at 100, a reach of 40 and an arrow flying left, the target is 140, and
        // AttackUpdate gives up once x passes 180.
        attackTarget.x = target;
        if (sound)
            sound->Play("arrow_break");
        ChangeState("Attack");
    } else {
        SpawnHitSparks(0.0f, arrow);
        if (sound)
            sound->Play("hit_enemy");
        // On true, Wound has already asked for the Dying state, so the turn and the charge are
        // left to a survivor.
        if (!Wound(damage)) {
            attackTarget.x = target;
            // Turn before the charge: AttackEnter and AttackUpdate both go by facingRight.
            TurnAround();
            ChangeState("Attack");
        }
    }
    arrow->Destroy();
}

bool ShieldBehaviorComponent::Wound(int damage) {
    if (DamageCountdown(health, damage)) {
        ShowHealth();
        ChangeState("Dying");
        return true;
    }
    ShowHealth();
    return false;
}

void ShieldBehaviorComponent::OnArrowExplosion(const ArrowExplosionEvent& event) {
    // A wreck does not die again.
    if (IsDyingOrDead())
        return;
    const Vector2 at = Position();
    // Squares are compared to spare the root; a blast exactly at the radius still reaches.
    if ((event.position - at).LengthSquared() > event.radiusSquared)
        return;
    // Unlike an arrow, a blast wounds from the side it faces and does nothing from behind. At its
    // very own x the blast counts as in front only when it faces left.
    const bool inFront = facingRight ? event.position.x > at.x : event.position.x <= at.x;
    if (inFront)
        Wound(2);
}

void ShieldBehaviorComponent::OnAlarm(const AlarmEvent& event) {
    // The longer view lasts until another state sets it again, as IdleEnter does.
    if ((event.origin - Position()).LengthSquared() < alarmRange * alarmRange)
        viewLength = alertViewLength;
}

void ShieldBehaviorComponent::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    // Dying is passed as dead, so a checkpoint taken in mid-fade does not report a living enemy.
    SaveEnemyCheckpoint(event, IsDyingOrDead(), true, getOwner(),
                        GetOwnerComponent<GlowRenderableComponent>().get());
}

void ShieldBehaviorComponent::OnCheckpointLoad(const CheckpointLoadEvent& event) {
    // This path reaches Dead without DyingEnter, which is why DeadEnter sets up the whole wreck
    // itself.
    if (!LoadEnemyCheckpoint(event, false, true, getOwner(),
                             GetOwnerComponent<GlowRenderableComponent>().get()))
        SetInitialState("Dead");
}

void ShieldBehaviorComponent::DyingEnter() {
    PlayAnimation("Die", true, false);
    if (const auto sound = Need<SoundComponent>("SoundComponent"))
        sound->Play("enemy_death");
    const auto animation = GetOwnerComponent<AnimationComponent>();
    // The frame times add up to the fade length, so five frames of 0.1 give 0.5. PlayAnimation
    // must come first, as the current animation is what gets measured.
    const std::shared_ptr<Animation> die = animation ? animation->getCurrentAnimation() : nullptr;
    const float total =
        die ? std::accumulate(die->getFrameTimes().begin(), die->getFrameTimes().end(), 0.0f) : 0.0f;
    glowFade.SetFirstFrame(kEnemyWhite, darkGlowColor, total, true);
    glowFade.Restart();
    if (const std::shared_ptr<Entity> light = Child("tank_light"))
        Deactivate(light->GetComponent<GlowLightComponent>());
    // The entity's plain renderable is its cone: it fades with the body.
    const auto body = GetOwnerComponent<RenderableComponent>();
    // The spare colour gives the fade a target when there is no renderable. Otherwise the pointer
    // leads into the component, which must outlive the fade.
    Color* bodyColor = body ? &body->color.get() : &spareBodyColor;
    bodyFade.frames.clear();
    bodyFade.AddKeyFrame(*bodyColor, kEnemyClear, total);
    bodyFade.setTarget(bodyColor);
    bodyFade.Restart();
    const auto bar = ChildComponent<RenderableComponent>("life_bar");
    Color* barColor = bar ? &bar->color.get() : &spareBarColor;
    lifeBarFade.frames.clear();
    lifeBarFade.AddKeyFrame(*barColor, kEnemyClear, 1.2f);
    lifeBarFade.setTarget(barColor);
    lifeBarFade.Restart();
    Deactivate(GetOwnerComponent<GlowRenderableComponent>());
    Deactivate(GetOwnerComponent<CollisionComponent>());
}

void ShieldBehaviorComponent::DyingUpdate() {
    bodyFade.Update(Dt());
    // The cone is a separate component, so it copies the colour bodyFade has just written.
    if (const auto cone = GetOwnerComponent<EnemyViewRenderableComponent>())
        if (const Color* faded = bodyFade.getTarget())
            cone->color.value = *faded;
    glowFade.Update(Dt());
    lifeBarFade.Update(Dt());
    // bodyFade is not asked because it shares glowFade's length. After a 0.5 animation the bar's
    // 1.2 still has to run out.
    if (glowFade.isFinished() && lifeBarFade.isFinished())
        ChangeState("Dead");
}

void ShieldBehaviorComponent::DeadEnter() {
    Deactivate(GetOwnerComponent<CollisionComponent>());
    if (const auto cone = GetOwnerComponent<EnemyViewRenderableComponent>())
        cone->setVisible(false);
    for (const char* part : {"life_bar", "tank_light"})
        if (const auto renderable = ChildComponent<RenderableComponent>(part))
            renderable->setVisible(false);
    if (const auto sprite = GetOwnerComponent<GlowRenderableComponent>()) {
        sprite->SetActive(false);
        sprite->color.value = darkGlowColor;
    }
    PlayAnimation("Die", false, false);
    // Rests on the last frame: eight frames give index 7, and the count check keeps an empty
    // animation from giving -1.
    if (const auto animation = GetOwnerComponent<AnimationComponent>())
        if (const std::shared_ptr<Animation> die = animation->getCurrentAnimation();
            die && die->getFrames() > 0)
            animation->setCurrentFrame(die->getFrames() - 1);
    if (const std::shared_ptr<Entity> path = pathObject.get().getEntity())
        path->Destroy();
}
