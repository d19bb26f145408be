// The drone's gun: aimed at the hero it sees, one bullet a cool-down with a small spread, each
// shot an alarm for the enemies around.
#include "foundation/Log.h"
#include "foundation/events/EventDispatcher.h"
#include "game/enemies/AlarmEvent.h"
#include "game/enemies/DroneBehaviorComponent.h"
#include "game/enemies/HitSparks.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Random.h"
#include "sound/SoundComponent.h"

#include <cmath>

namespace {

constexpr float kDegrees = 180.0f / 3.1415927f;

float AngleOf(const Vector2& direction) {
    return std::atan2(direction.y, direction.x) * kDegrees;
}

} // namespace

// Pushes an angle strictly between -115 and -65 degrees to the nearer edge of that band, so the
// drawn gun does not point nearly straight down: -80 becomes -65 and -100 becomes -115. The edges
// themselves lie outside the band and pass unchanged.
float DroneBehaviorComponent::OutOfDownBand(float angle) {
    if (angle > -115.0f && angle < -65.0f) {
        if (angle > -90.0f)
            return -65.0f;
        if (angle < -90.0f)
            return -115.0f;
    }
    return angle;
}

void DroneBehaviorComponent::AimBarrelAt(const Vector2& point) {
    const auto gun = PartComponent<TransformComponent>(Barrel(), "\"barrel\" transform");
    const Vector2 from = gun ? gun->getWorldTransform().translation : Position();
    const Vector2 d = point - from;
    // The facing comes from the raw offset, before the band changes the angle; a point straight
    // above or below counts as the d.x >= 0 side.
    SetFacing(d.x >= 0.0f);
    const float angle = OutOfDownBand(AngleOf(d));
    if (gun)
        gun->transform.get().orientation = angle;
    // The cone takes the same limited angle as the gun, so the two agree. Without a barrel the
    // angle is measured from the drone's own position and only the view turns.
    viewDirection = angle;
}

void DroneBehaviorComponent::ShootEnter() {
    GetLogStream() << "Im shooting" << std::endl;
    viewAngle = awareViewAngle.value;
    // Built from alertViewLength and not from the present viewLength, so entering this state again
    // does not add another 60.
    viewLength = alertViewLength + 60.0f;
    // Half the interval is already credited, so the first shot comes after the other half: with a
    // duration of 2 it waits 1.
    shotInterval.elapsed = shotInterval.duration * 0.5f;
    shotInterval.ready = false;
}

void DroneBehaviorComponent::ShootUpdate() {
    if (!playerSeen) {
        ChangeState("Aware");
        return;
    }
    Vector2 hero;
    // The comparison is on squares, so the factor 0.25 means half the view length: with a
    // viewLength of 400 the drone flies on only while the hero is more than 200 away. HeroPosition
    // has to run before the distance is taken, because it fills hero.
    if (useAwareNodes.value && HeroPosition(hero) &&
        (Position() - hero).LengthSquared() > viewLength * viewLength * 0.25f) {
        flight.Update(Dt());
        if (flight.isFinished())
            StartAwareLeg();
    }
    shotInterval.Update(Dt());
    // The aim follows the hero on updates without a shot too, so it stands before the test of the
    // cool-down.
    AimBarrelAt(aimPoint);
    if (!shotInterval.isReady())
        return;
    const auto gun = PartComponent<TransformComponent>(Barrel(), "\"barrel\" transform");
    const Vector2 from = gun ? gun->getWorldTransform().translation : Position();
    // The band only turns the drawn gun and the cone: the shot goes where the hero is.
    ShootBullet(from, aimPoint - from);
}

// A missing bullet archetype costs only the bullet: the sound, the particles, the new cool-down
// and the alarm still happen.
void DroneBehaviorComponent::ShootBullet(const Vector2& from, const Vector2& direction) {
    const std::shared_ptr<Entity> bullet = Factory::CreateArchetype("bullet", true);
    if (const auto sound = OwnComponent<SoundComponent>("SoundComponent"))
        sound->Play("Shoot");
    const auto bulletTransform = bullet ? bullet->GetComponent<TransformComponent>() : nullptr;
    if (bulletTransform)
        bulletTransform->transform.get().translation = from;
    else
        WarnMissing("\"bullet\" archetype");
    // A precision of 0 shoots straight, without a draw that would divide by it.
    const float p = shoot_precision;
    // The draw is scaled to 0..2p and shifted down by p, in degrees: with p = 3 the lowest draw
    // gives -3 and the highest gives 3.
    const float spread = p == 0.0f ? 0.0f
                                   : -p + static_cast<float>(platform::Random()) /
                                              (static_cast<float>(platform::kRandomMax) / (2.0f * p));
    const float radians = (AngleOf(direction) + spread) / kDegrees;
    const Vector2 u = Vector2(std::cos(radians), std::sin(radians)).GetNormalized();
    // Taking the angle back from the unit vector brings it into atan2's range: an aim of 179 with
    // a spread of 3 gives -178, not 182.
    const float angle = AngleOf(u);
    if (bulletTransform)
        bulletTransform->transform.get().orientation = angle;
    if (!TurnParticleRings(Factory::CreateArchetypeAt("shoot_particles", from), angle))
        WarnMissing("\"shoot_particles\" archetype");
    if (const auto body = bullet ? bullet->GetComponent<PhysicsComponent>() : nullptr) {
        body->velocity = u * bullet_speed;
        body->gravity = false;
    }
    shotInterval.Reset();
    AlarmEvent alarm(from, aimPoint);
    kesh::EventDispatcher::getInstance().SendEvent(alarm);
}
