// The patroler's turret: the aim steps, the barrel, eye and lamp per step, the charge and the shot.
#include "foundation/events/EventDispatcher.h"
#include "game/enemies/AlarmEvent.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/enemies/EnemySight.h"
#include "game/enemies/HitSparks.h"
#include "game/enemies/PatrolerBehaviorComponent.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Random.h"
#include "sound/SoundComponent.h"

#include <cmath>

namespace {

// Multiplying turns radians into degrees; dividing by it goes the other way.
constexpr float kDegrees = 180.0f / 3.1415927f;

// The result lies between -180 and 180, with 0 pointing right and 90 along positive y.
float AngleOf(const Vector2& direction) {
    return std::atan2(direction.y, direction.x) * kDegrees;
}

// Rotates around the origin: (10, 0) turned by 90 degrees becomes (0, 10).
Vector2 Turned(const Vector2& p, float degrees) {
    const float radians = degrees / kDegrees;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Vector2(p.x * c - p.y * s, p.x * s + p.y * c);
}

// Touches bit 0 alone, so other flips set on the renderable remain.
void SetFlip(RenderableComponent& renderable, bool mirrored) {
    if (mirrored)
        renderable.flip_axis.value |= 1;
    else
        renderable.flip_axis.value &= ~1;
}

void SetFrame(const std::shared_ptr<AnimationComponent>& animation, unsigned frame) {
    if (!animation)
        return;
    const std::shared_ptr<Animation> current = animation->getCurrentAnimation();
    // Frame numbers come from the aim steps, so one beyond the current animation is ignored and
    // the part keeps its picture.
    if (current && frame < current->getFrames())
        animation->setCurrentFrame(frame);
}

void PlaySound(const std::shared_ptr<SoundComponent>& sound, const char* name) {
    if (sound)
        sound->Play(name);
}

} // namespace

// Mirrors the parts first, then looks up the step for the folded angle. When no step matches, the
// mirroring has already happened, but frames and turret stay as they were.
int PatrolerBehaviorComponent::AimAt(float angle, bool turnTurret) {
    const bool mirrored = angle > 90.0f || angle < -90.0f;
    const std::shared_ptr<RenderableComponent> parts[] = {
        Body(), ChildComponent<RenderableComponent>("top_part"),
        ChildComponent<RenderableComponent>("bot_part_front"),
        ChildComponent<RenderableComponent>("bot_part_back")};
    for (const auto& part : parts)
        if (part)
            SetFlip(*part, mirrored);
    // The glow lies over the body, so it mirrors with it.
    if (const auto glow = GetOwnerComponent<GlowRenderableComponent>())
        SetFlip(*glow, mirrored);
    float sign = 1.0f;
    // The steps describe only the right half, so an aim to the left is folded over. The sign is
    // kept to turn the turret the matching way below.
    angle = AimOrientationSteps::FoldToRightHalf(angle, sign);
    const int index = orientationSteps.FindStep(angle);
    if (index < 0)
        return -1;
    const AimOrientationSteps::AimStep& step = orientationSteps.steps[static_cast<std::size_t>(index)];
    SetFrame(ChildComponent<AnimationComponent>("top_part"), step.frameTop);
    SetFrame(ChildComponent<AnimationComponent>("bot_part_front"), step.frameBot);
    SetFrame(ChildComponent<AnimationComponent>("bot_part_back"), step.frameBot);
    if (turnTurret) {
        if (const auto top = ChildComponent<TransformComponent>("top_part")) {
            const float span = step.angleMax - step.angleMin;
            // Blends the turret correction across the step. For a step from 10 to 30 with
            // corrections 0 to 8, an angle of 15 gives t = 0.25 and a correction of 2. A step
            // without width uses the lower correction instead of dividing by zero.
            const float t = std::fabs(span) <= 1e-5f ? 0.0f : (angle - step.angleMin) / span;
            top->transform.get().orientation =
                (step.correctAngleMin * (1.0f - t) + step.correctAngleMax * t) * sign;
        }
    }
    return index;
}

Vector2 PatrolerBehaviorComponent::AimPoint(const std::vector<Vector2>& points, bool world) {
    const Vector2 position = Position();
    // Measured from the body's centre, because the barrel's own place is not known until the step
    // has been chosen.
    const float angle = AngleOf(aimTarget - position);
    // Also mirrors the parts and sets their frames, but leaves the turret's turn alone. The point
    // is therefore computed with the orientation from the last call that did turn it.
    const int index = AimAt(angle, false);
    if (index < 0 || static_cast<std::size_t>(index) >= points.size())
        return position;
    Vector2 p = points[static_cast<std::size_t>(index)];
    // Mirrored with the parts, which follow the aim: a patroler facing left that aims behind it
    // (struck from behind, or a sniper) shoots from the barrel it shows, not from its back.
    if (angle > 90.0f || angle < -90.0f)
        p.x = -p.x;
    const auto top = ChildComponent<TransformComponent>("top_part");
    if (!top)
        return world ? position : p;
    // The full matrix includes the turret's place, scale and turn, while the other branch applies
    // its turn alone.
    if (world)
        return top->getWorldTransform().GetMatrix() * p;
    return Turned(p, top->transform.get().orientation);
}

// Expresses the eye's offset as a fraction of the body's scale. With a scale of 100, an eye 25 to
// the right or to the left gives x = 4: the side is dropped because Update mirrors x by facing.
// The y value keeps its sign.
Vector2 PatrolerBehaviorComponent::ToViewDivisors(const Vector2& eye) const {
    const auto transform = OwnTransform();
    if (!transform)
        return Vector2();
    const Transform& own = transform->transform.get();
    const Vector2 d = eye - own.translation;
    // Level with the centre on an axis: 0, which puts the eye on the centre there.
    const float x = std::fabs(d.x) <= 1e-5f ? 0.0f : std::fabs(own.scale.x / d.x);
    const float y = std::fabs(d.y) <= 1e-5f ? 0.0f : own.scale.y / d.y;
    return Vector2(x, y);
}

void PatrolerBehaviorComponent::ShowBodyParts(bool show) {
    if (const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>()) {
        ForEachDescendant(
            *hierarchy,
            [show](const std::shared_ptr<Entity>& entity) {
                // The bar and the lamp belong to both looks, so they are left out of the switch.
                if (entity->getName() == "life_bar" || entity->getName() == "tank_light")
                    return;
                if (const auto renderable = entity->GetComponent<RenderableComponent>())
                    renderable->setVisible(show);
            },
            true);
    }
    if (const std::shared_ptr<RenderableComponent> body = Body())
        body->setVisible(!show);
}

void PatrolerBehaviorComponent::UpdateTankLight(bool facingRight) {
    const auto animation = GetOwnerComponent<AnimationComponent>();
    const auto light = ChildComponent<TransformComponent>("tank_light");
    if (!animation || !light)
        return;
    const auto found = light_positions.find(animation->currentAnimation);
    // An animation without an entry leaves the lamp where it was.
    if (found == light_positions.end())
        return;
    Vector2 at = found->second;
    // Positions are stored for a patroler facing right, so x is negated for the left.
    if (!facingRight)
        at.x = -at.x;
    light->transform.get().translation = at;
}

void PatrolerBehaviorComponent::ShootEnter() {
    // The first shot needs only half the wait: with an interval of 2 seconds it comes after about
    // 1. Since elapsed is set by hand, the ready flag has to be cleared by hand as well.
    shotInterval.elapsed = shotInterval.duration * 0.5f;
    shotInterval.ready = false;
    viewLength = alertViewLength;
    ShowBodyParts(true);
}

void PatrolerBehaviorComponent::ShootUpdate() {
    // A sniper gives up at once, while others look around first and return to testing with the
    // cone.
    if (!playerSeen) {
        if (isSniper.value) {
            ChangeState("Idle");
        } else {
            ChangeState("ArrowSpotted");
            coneSight = true;
        }
        return;
    }
    // The order matters: the shot direction starts at the barrel, so the barrel must be placed
    // before the direction and the final angle are computed.
    barrelPosition = AimPoint(barrel_aiming_positions, true);
    const Vector2 direction = aimTarget - barrelPosition;
    // The eye moves with the turret; the next Update builds the view cone from these divisors.
    viewDivisors = ToViewDivisors(AimPoint(viewport_aiming_positions, true));
    if (const auto light = ChildComponent<TransformComponent>("tank_light"))
        light->transform.get().translation = AimPoint(light_aiming_positions, false);
    const float angle = OutOfDownBand(AngleOf(direction));
    viewDirection = angle;
    // AimPoint aimed from the body's centre; this call uses the angle from the barrel and, unlike
    // those, turns the turret.
    AimAt(angle, true);

    muzzleFlashTime.Update(Dt());
    // Ends the flash by restoring the plain turret picture. The timer then stands still until
    // FireBullet starts it again.
    if (muzzleFlashTime.isReady()) {
        muzzleFlashTime.stopped = true;
        if (const auto top = ChildComponent<RenderableComponent>("top_part"))
            top->SetTexture("Patroler_top");
    }
    const auto charge = ChildComponent<ParticleSystemComponent>("charge_particles");
    // The wait is advanced further down, so a shot leaves on the update after it runs out.
    // FireBullet then resets it for the next one.
    if (shotInterval.isReady()) {
        if (charge) {
            charge->setEmit(false);
            charge->KillParticles();
        }
        FireBullet(true, direction);
        charging = false;
        return;
    }
    // A tile in the way cancels the charge and restarts the whole wait, so hiding briefly also
    // delays the next shot.
    if (!IsTileLineClear(barrelPosition, aimTarget)) {
        ChargeOff();
        shotInterval.Reset();
        return;
    }
    shotInterval.Update(Dt());
    // The first quarter of the wait passes without a charge: with 2 seconds, it begins after 0.5.
    if (shotInterval.elapsed <= shotInterval.duration * 0.25f)
        return;
    // The flag makes the sound start once per charge, though this part runs again on later
    // updates.
    if (!charging) {
        PlaySound(GetOwnerComponent<SoundComponent>(), "Charge_shoot");
        charging = true;
    }
    // The emitter is a child of the patroler, so it gets the barrel point as an offset rather than
    // in the world. It is refreshed while charging to follow the aim.
    if (const auto at = ChildComponent<TransformComponent>("charge_particles"))
        at->transform.get().translation = AimPoint(barrel_aiming_positions, false);
    if (charge)
        charge->setEmit(true);
}

void PatrolerBehaviorComponent::ChargeOff() {
    charging = false;
    if (const auto sound = GetOwnerComponent<SoundComponent>())
        sound->Pause("Charge_shoot");
    if (const auto charge = ChildComponent<ParticleSystemComponent>("charge_particles")) {
        charge->setEmit(false);
        charge->KillParticles();
    }
}

void PatrolerBehaviorComponent::ShootExit() {
    // On the way to "Damaged" the turret and chassis halves stay visible.
    if (!IsNextState("Damaged"))
        ShowBodyParts(false);
    // Aiming may have mirrored the parts towards the target. Applying the stored facing by force
    // puts a patroler that cannot flip back as it was.
    if (!isAbleToFlip.value)
        SetFacing(lookingRight.value, true);
    charging = false;
    if (const auto sound = GetOwnerComponent<SoundComponent>())
        sound->Pause("Charge_shoot");
    muzzleFlashTime.stopped = true;
    if (const auto top = ChildComponent<RenderableComponent>("top_part"))
        top->SetTexture("Patroler_top");
}

// Shoots from barrelPosition, so that must be current before the call. The direction is a copy,
// because spread and normalizing change it.
void PatrolerBehaviorComponent::FireBullet(bool spread, Vector2 direction) {
    muzzleFlashTime.Reset();
    muzzleFlashTime.stopped = false;
    if (const auto top = ChildComponent<RenderableComponent>("top_part"))
        top->SetTexture("Patroler_top_shoot");
    const std::shared_ptr<Entity> bullet = Factory::CreateArchetype("bullet", true);
    const auto bulletTransform = bullet ? bullet->GetComponent<TransformComponent>() : nullptr;
    PlaySound(GetOwnerComponent<SoundComponent>(), "Shoot");
    if (bulletTransform)
        bulletTransform->transform.get().translation = barrelPosition;
    else
        WarnMissing("\"bullet\" archetype");
    // A precision of 0 shoots straight, without a draw that would divide by it.
    if (spread && shoot_precision != 0.0f) {
        // Gives an offset between minus and plus the precision: with 5, a random value in the
        // middle gives about 0 and the highest about 5 degrees.
        const float offset =
            -shoot_precision + static_cast<float>(platform::Random()) /
                                   (static_cast<float>(platform::kRandomMax) / (2.0f * shoot_precision));
        const float radians = (AngleOf(direction) + offset) / kDegrees;
        direction = Vector2(std::cos(radians), std::sin(radians));
    }
    // Without spread the direction is still as long as the distance to the target; unit length
    // makes the speed depend on shoot_velocity alone.
    direction = direction.GetNormalized();
    // Taken after the spread, so the bullet's picture and the muzzle particles point along its
    // real course.
    const float angle = AngleOf(direction);
    if (bulletTransform)
        bulletTransform->transform.get().orientation = angle;
    if (!TurnParticleRings(Factory::CreateArchetypeAt("shoot_particles", barrelPosition), angle))
        WarnMissing("\"shoot_particles\" archetype");
    if (const auto body = bullet ? bullet->GetComponent<PhysicsComponent>() : nullptr) {
        body->velocity = direction * shoot_velocity;
        body->gravity = false;
    }
    // Reset even if no bullet could be created, so failed attempts keep the same pace.
    shotInterval.Reset();
    // Announces the shot through the shared dispatcher, with the place it came from and the point
    // it was aimed at.
    AlarmEvent alarm(barrelPosition, aimTarget);
    kesh::EventDispatcher::getInstance().SendEvent(alarm);
}
