// What wounds and drops the drone, its fall, its end as a burst or a dark wreck, and the wreck
// kept by checkpoints.
#include "game/enemies/DroneBehaviorComponent.h"
#include "game/enemies/EnemyCheckpoint.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/enemies/HitSparks.h"
#include "game/level/CheckpointEvents.h"
#include "game/player/ArrowLogicComponent.h"
#include "game/player/ExplosionEvents.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "sound/SoundComponent.h"

namespace {

void PlaySound(const std::shared_ptr<SoundComponent>& sound, const char* name) {
    if (sound)
        sound->Play(name);
}

} // namespace

void DroneBehaviorComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    const std::shared_ptr<Entity>& other = event.other;
    if (!other) {
        // A living drone flies through the tile map; a falling one ends where it meets it.
        if (!IsDyingOrDead())
            return;
        if (event.contactKind == 2) {
            Factory::CreateArchetypeAt("drone_die_particles", Position());
            getOwner()->Destroy();
        }
        ChangeState("Dead");
        return;
    }
    if (!IsStrikingArrow(*other))
        return;
    other->Destroy();
    if (other->getName() == "explosive_arrow") {
        health = 0;
        ShowLifeBar(0.0f);
        ChangeState("Dying");
        return;
    }
    const auto sound = OwnComponent<SoundComponent>("SoundComponent");
    const auto logic = other->GetDerivedComponent<ArrowLogicComponent>();
    // The normal points from the drone's centre to the arrow: from above, it snaps on the plating.
    if (event.normal.y > 0.0f) {
        if (logic)
            logic->SpawnBreakParticles();
        PlaySound(sound, "arrow_break");
    } else if (logic && logic->damage > 0) {
        SpawnHitSparks(20.0f, other);
        PlaySound(sound, "hit_enemy");
        if (DamageCountdown(health, logic->damage)) {
            ShowLifeBar(0.0f);
            ChangeState("Dying");
            return;
        }
        ShowLifeBar(maxHealth == 0 ? 0.0f : static_cast<float>(health) / static_cast<float>(maxHealth));
    }
    Vector2 hero;
    if (HeroPosition(hero))
        AimBarrelAt(hero);
    lookAroundTime.Reset();
    if (!playerSeen && !IsNextState("Dying"))
        ChangeState("Aware");
}

void DroneBehaviorComponent::OnArrowExplosion(const ArrowExplosionEvent& event) {
    // A wreck, or a drone already falling, stays as it is: "Dying" again would switch its body
    // back on with its collider off, and it would fall out of the level.
    if (IsDyingOrDead())
        return;
    if ((Position() - event.position).LengthSquared() < event.radiusSquared)
        ChangeState("Dying");
}

void DroneBehaviorComponent::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    SaveEnemyCheckpoint(event, IsDyingOrDead(), true, getOwner(),
                        PartComponent<RenderableComponent>(Image(), "\"image\" renderable").get());
}

void DroneBehaviorComponent::OnCheckpointLoad(const CheckpointLoadEvent& event) {
    const auto body = PartComponent<RenderableComponent>(Image(), "\"image\" renderable");
    if (LoadEnemyCheckpoint(event, true, true, getOwner(), body.get()))
        return;
    ChangeState("Dead");
    // Dark at once; the fade never finishes, so such a wreck stays active.
    colourFade.active = false;
    colourFade.finished = false;
    if (body)
        body->color.value = dark_colour;
}

void DroneBehaviorComponent::DyingEnter() {
    if (const auto body = OwnComponent<PhysicsComponent>("PhysicsComponent"))
        body->SetActive(true);
    if (const auto collider = OwnComponent<CollisionComponent>("CollisionComponent");
        collider && collider->collisionList.value != 1) {
        collider->Unregister();
        collider->collisionList.value = 1;
        collider->Register();
    }
    if (const auto cone = OwnComponent<EnemyViewRenderableComponent>("EnemyViewRenderableComponent"))
        cone->setVisible(false);
    PlayAnimation("Die", true, false);
    if (const auto eye = PartComponent<TransformComponent>(Dummy(), "\"dummy\" transform"))
        eye->transform.get().translation = Vector2();
    PlaySound(OwnComponent<SoundComponent>("SoundComponent"), "enemy_death");
}

void DroneBehaviorComponent::DyingUpdate() {
    colourFade.Update(Dt());
}

void DroneBehaviorComponent::DeadEnter() {
    if (const auto body = OwnComponent<PhysicsComponent>("PhysicsComponent"))
        body->SetActive(false);
    if (const auto collider = OwnComponent<CollisionComponent>("CollisionComponent"))
        collider->SetActive(false);
    if (const auto cone = OwnComponent<EnemyViewRenderableComponent>("EnemyViewRenderableComponent"))
        cone->setVisible(false);
    if (const auto bar = LifeBar())
        bar->setVisible(false);
    PlayAnimation("Die", false, false);
    if (const auto animation = PartComponent<AnimationComponent>(Image(), "\"image\" animation"))
        if (const std::shared_ptr<Animation> die = animation->getCurrentAnimation();
            die && die->getFrames() >= 2)
            animation->setCurrentFrame(die->getFrames() - 2);
    if (const std::shared_ptr<Entity> path = pathObject.get().getEntity())
        path->Destroy();
}

void DroneBehaviorComponent::DeadUpdate() {
    colourFade.Update(Dt());
    if (colourFade.isFinished())
        SetActive(false);
}
