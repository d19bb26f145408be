// How the hero dies: deadly tiles, hazards and bullets, the burst and flash, and the state "Die"
// that hands the level over to a fade and a restart. Hard landings share the contact code.
#include "app/Application.h"
#include "foundation/events/EventDispatcher.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/level/NextLevelLoader.h"
#include "game/player/DeathFlash.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/PlayerDiesEvent.h"
#include "graphics/FadingComponent.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"

namespace {

// Landings faster than this squash the hero onto the ground.
constexpr float kHardLandingSpeed = -750.0f;
// The share of the contact's penetration left in the corrected position.
constexpr float kHardLandingPenetration = 0.85f;
constexpr int kDeadlyContact = 2;

} // namespace

void PlayerControlComponent::HandleContact(const CollisionEvent& event) {
    if (!event.other && landingProbe) {
        landingProbe = false;
        const std::shared_ptr<PhysicsComponent> body = physics.lock();
        const auto transform = OwnTransform();
        if (body && transform && body->velocity.y < kHardLandingSpeed) {
            const Vector2 landed = MoveWithTileMapCollision(Vector2(0.0f, body->previousPosition.y),
                                                            Vector2(0.0f, body->position.y), getOwner());
            transform->transform.get().translation.y =
                landed.y - event.penetration * event.normal.y * kHardLandingPenetration;
            if (!IsRightHeld() && !IsLeftHeld())
                hardLanding = true;
            else
                ChangeState("Move");
        }
    }
    if (!event.other && event.contactKind == kDeadlyContact && !invulnerable && alive) {
        SpawnDeathExplosion();
        Die();
    }
    if (!event.other || IsCurrentState("Dash"))
        return;
    // Held: destroying the hazard must not end the event's view of it half-way.
    const std::shared_ptr<Entity> other = event.other;
    for (const Hazard& hazard : hazards) {
        if (!event.IsOtherNamed(hazard.name))
            continue;
        if (!invulnerable)
            DieByHazard(event);
        if (hazard.needToDestroy)
            other->Destroy();
    }
}

void PlayerControlComponent::DieByHazard(const CollisionEvent& event) {
    Die();
    ShowBodyParts(false);
    if (!event.IsOtherNamed("bullet")) {
        SpawnDeathExplosion();
        return;
    }
    const auto bullet = event.other->GetComponent<PhysicsComponent>();
    const bool right = bullet && bullet->getDisplacement().x > 0.0f;
    // The body falls over the way the shot pushes it, then bursts at the end of the fall.
    PlayAnimation(right == facingRight ? "Die_Back" : "Die_Front", false);
    const auto renderable = OwnRenderable();
    const auto camera =
        std::dynamic_pointer_cast<PrettyCameraBehaviorCMP>(renderable ? renderable->getCamera() : nullptr);
    if (camera)
        camera->ZoomTo(dieBulletCameraSize, dieBulletCameraSizeChangeTime, 2);
    if (const auto body = physics.lock()) {
        body->velocity = Vector2(right ? bulletHitForce : -bulletHitForce, 0.0f);
        body->gravity = false;
        body->applyDrag = true;
    }
}

void PlayerControlComponent::Die() {
    if (!alive)
        return;
    // A hero killed while drawing the bow goes back to its whole sprite first: the split body
    // would otherwise stay drawn, frozen in the aim, over the burst or the fall.
    if (IsCurrentState("Aim") || IsCurrentState("Shoot"))
        ShowBodyParts(false);
    alive = false;
    shotAllowed = false;
    ChangeState("Die");
    PlayerDiesEvent event;
    kesh::EventDispatcher::getInstance().SendEvent(event);
}

void PlayerControlComponent::SpawnDeathExplosion() {
    if (const auto body = physics.lock())
        body->SetActive(false);
    if (const auto renderable = OwnRenderable())
        renderable->setVisible(false);
    if (const auto collider = OwnCollider())
        collider->SetActive(false);
    SetLightVisible(false);
    const auto transform = OwnTransform();
    const Vector2 at = transform ? transform->transform.get().translation : Vector2();
    deathExplosion = Factory::CreateArchetypeAt("player_die_explosion", at);
    deathFlash = Factory::CreateArchetypeAt("player_die_flash", at);
}

void PlayerControlComponent::DieEnter() {
    PlaySound("PlayerDie");
    aimFeedback.SetVisible(false);
}

void PlayerControlComponent::DieUpdate() {
    GrowDeathFlash(deathFlash.lock());
    const auto renderable = OwnRenderable();
    if ((renderable && renderable->visible.get()) || !deathExplosion.expired())
        return;
    const std::shared_ptr<Entity> loader = Factory::FindObject("NextLevelLoader");
    const auto flow = loader ? loader->GetComponent<NextLevelLoader>() : nullptr;
    // Without a fade to wait for, waiting would never end.
    const auto fade = flow ? flow->GetFadingComponent() : nullptr;
    if (!fade) {
        Application::getInstance().restart();
        return;
    }
    fade->FadeOut();
    fade->restart_when_done = true;
    ChangeState("WaitForFading");
}
