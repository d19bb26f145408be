// What wounds and kills the patroler, its death into a dark wreck, and the wreck kept by
// checkpoints.
#include "game/enemies/EnemyCheckpoint.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/enemies/HitSparks.h"
#include "game/enemies/PatrolerBehaviorComponent.h"
#include "game/level/CheckpointEvents.h"
#include "game/player/ArrowLogicComponent.h"
#include "game/player/ExplosionEvents.h"
#include "game/ui/LifeBarRenderableComponent.h"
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

void PatrolerBehaviorComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    const std::shared_ptr<Entity>& arrow = event.other;
    if (!arrow || !IsStrikingArrow(*arrow))
        return;
    // The event's shared pointer keeps the arrow object alive beyond this call, and the lines
    // below still read its damage, position and velocity.
    arrow->Destroy();
    if (const auto sound = GetOwnerComponent<SoundComponent>())
        sound->Play("hit_enemy");
    const auto logic = arrow->GetDerivedComponent<ArrowLogicComponent>();
    // An arrow without its logic component takes no health, yet the patroler still reacts to the
    // hit.
    const int damage = logic ? logic->damage : 0;
    // Measured from the arrow, not from the patroler: the sparks appear 40 units from the arrow's
    // centre.
    SpawnHitSparks(40.0f, arrow);
    const auto bar = ChildComponent<LifeBarRenderableComponent>("life_bar");
    if (DamageCountdown(health, damage)) {
        if (bar)
            bar->SetPercentage(0.0f);
        ChangeState("Dying");
        // Leaves early so that the change to "Damaged" further down cannot replace "Dying".
        return;
    }
    if (bar)
        bar->SetPercentage(maxHealth == 0 ? 0.0f
                                          : static_cast<float>(health) / static_cast<float>(maxHealth));
    // Must be stored before the turn below overwrites it.
    savedFacing = lookingRight.value;
    // An arrow flying left came from the right, so a negative x velocity turns the patroler right,
    // towards the shooter.
    if (const auto body = arrow->GetComponent<PhysicsComponent>())
        SetFacing(body->velocity.x < 0.0f);
    // An already aware patroler keeps its current alert length; others get two seconds. The timer
    // starts over in both cases.
    if (!IsCurrentState("Aware"))
        alertTime.duration = 2.0f;
    alertTime.Reset();
    ChangeState("Damaged");
}

void PatrolerBehaviorComponent::OnArrowExplosion(const ArrowExplosionEvent& event) {
    if (IsDeadOrDying())
        return;
    // Comparing squares avoids a root. A squared radius of 10000 kills at distance 99 but not at
    // exactly 100, whatever health is left.
    if (event.radiusSquared > (event.position - Position()).LengthSquared())
        ChangeState("Dying");
}

void PatrolerBehaviorComponent::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    SaveEnemyCheckpoint(event, IsDeadOrDying(), true, getOwner(), Body().get());
}

// A false result leads straight to "Dead", without the fades and the death sound of "Dying".
void PatrolerBehaviorComponent::OnCheckpointLoad(const CheckpointLoadEvent& event) {
    if (!LoadEnemyCheckpoint(event, false, true, getOwner(), Body().get()))
        ChangeState("Dead");
}

void PatrolerBehaviorComponent::DyingEnter() {
    PlayAnimation("Idle", true, true);
    // A missing lamp or bar fades a spare colour: the fades still take their time.
    const auto lamp = ChildComponent<RenderableComponent>("tank_light");
    if (const std::shared_ptr<Entity> light = Child("tank_light"))
        Deactivate(light->GetComponent<GlowLightComponent>());
    // The fade starts from the colour the lamp has now and writes back through this pointer, so
    // the lamp must exist until the fade ends.
    Color* lampColor = lamp ? &lamp->color.get() : &spareLampColor;
    lightFade.frames.clear();
    lightFade.AddKeyFrame(*lampColor, kEnemyClear, 0.7f);
    lightFade.setTarget(lampColor);
    lightFade.Restart();
    if (const auto sound = GetOwnerComponent<SoundComponent>())
        sound->Play("enemy_death");
    const auto bar = ChildComponent<RenderableComponent>("life_bar");
    Color* barColor = bar ? &bar->color.get() : &spareBarColor;
    lifeBarFade.frames.clear();
    // This fade is set up here but only advances once the lamp is out, so dying takes about 0.7
    // plus 1.2 seconds at least.
    lifeBarFade.AddKeyFrame(*barColor, kEnemyClear, 1.2f);
    lifeBarFade.setTarget(barColor);
    lifeBarFade.Restart();
    Deactivate(GetOwnerComponent<GlowRenderableComponent>());
    Deactivate(GetOwnerComponent<CollisionComponent>());
}

void PatrolerBehaviorComponent::DyingUpdate() {
    lightFade.Update(Dt());
    if (!lightFade.isFinished()) {
        // The view cone copies the lamp's colour and so disappears together with it.
        if (const auto cone = GetOwnerComponent<EnemyViewRenderableComponent>())
            cone->color.value = *lightFade.getTarget();
        return;
    }
    const auto animation = GetOwnerComponent<AnimationComponent>();
    // The name check makes this block run once: after PlayAnimation the current animation is
    // "Die", and later updates only advance the fades.
    if (animation && animation->currentAnimation != "Die") {
        PlayAnimation("Die", true, false);
        const std::shared_ptr<Animation> die = animation->getCurrentAnimation();
        // No "Die" frames: the wreck darkens at once.
        const float total =
            die ? std::accumulate(die->getFrameTimes().begin(), die->getFrameTimes().end(), 0.0f) : 0.0f;
        // Darkening lasts as long as the animation: five frames of 0.1 seconds give 0.5.
        wreckFade.frames.clear();
        wreckFade.AddKeyFrame(kEnemyWhite, dead_color, total);
        wreckFade.Restart();
    }
    if (!wreckFade.getTarget())
        wreckFade.setTarget(&spareBodyColor);
    wreckFade.Update(Dt());
    lifeBarFade.Update(Dt());
    // Waits for the slower of the two, so neither the body nor the bar jumps to its final look.
    if (wreckFade.isFinished() && lifeBarFade.isFinished())
        ChangeState("Dead");
}

void PatrolerBehaviorComponent::DeadEnter() {
    // Repeats the switching off from DyingEnter, because a loaded checkpoint can enter this state
    // directly.
    Deactivate(GetOwnerComponent<CollisionComponent>());
    Deactivate(GetOwnerComponent<GlowRenderableComponent>());
    if (const auto cone = GetOwnerComponent<EnemyViewRenderableComponent>())
        cone->setVisible(false);
    if (const auto body = Body())
        body->color.value = dead_color;
    for (const char* part : {"life_bar", "tank_light"})
        if (const auto renderable = ChildComponent<RenderableComponent>(part))
            renderable->setVisible(false);
    PlayAnimation("Die", false, false);
    // Frames count from zero, so the last of 8 is 7. The wreck holds that picture because the
    // animation was started without playing.
    if (const auto animation = GetOwnerComponent<AnimationComponent>())
        if (const std::shared_ptr<Animation> die = animation->getCurrentAnimation();
            die && die->getFrames() > 0)
            animation->setCurrentFrame(die->getFrames() - 1);
    if (const std::shared_ptr<Entity> path = pathObject.get().getEntity())
        path->Destroy();
}
