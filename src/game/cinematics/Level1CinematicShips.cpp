// The launch phase of the first level's scene: a tower of its own sends three transports over the
// middle background while the camera trembles lightly.
#include "game/cinematics/Level1Cinematic.h"
#include "game/level/ControlTowerComponent.h"
#include "game/level/TransporterComponent.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

namespace {

void StartTimer(CoolDown& timer, float duration) {
    timer.duration = duration;
    timer.stopped = false;
    timer.Reset();
}

} // namespace

void Level1Cinematic::SpawnShipsEnter() {
    StartTimer(ship1Timer, ship1Time.get());
    StartTimer(ship2Timer, ship2Time.get());
    StartTimer(ship3Timer, ship3Time.get());
    StartTimer(phaseTimer, phaseTime.get());
    const std::shared_ptr<Entity> tower = Factory::CreateArchetype("ControlTower", true);
    const auto component = tower ? tower->GetComponent<ControlTowerComponent>() : nullptr;
    controlTower = component;
    if (!component) {
        Warn("control tower \"ControlTower\"");
        return;
    }
    component->ChangeState("Manual handling");
}

void Level1Cinematic::RunShipTimer(CoolDown& timer, const char* archetype, float speedFactor) {
    timer.Update(lastUpdateEvent.dt);
    if (!timer.isReady() || timer.stopped)
        return;
    LaunchShip(archetype, speedFactor);
    timer.stopped = true;
}

void Level1Cinematic::SpawnShipsUpdate() {
    RunShipTimer(ship1Timer, "Transport", 1.0f);
    RunShipTimer(ship2Timer, "Transport3", 0.6f);
    RunShipTimer(ship3Timer, "Transport2", 0.4f);
    phaseTimer.Update(lastUpdateEvent.dt);
    if (phaseTimer.isReady()) {
        if (const auto tower = controlTower.lock())
            if (const auto owner = tower->getOwner())
                owner->Destroy();
        ChangeState("Camera move 2");
    }
    Tremble(0.25f * shakingIntensity.get());
}

void Level1Cinematic::LaunchShip(const std::string& archetype, float speedFactor) {
    const auto tower = controlTower.lock();
    const std::shared_ptr<Entity> ship = tower ? tower->SpawnShip("MidBGLayer", archetype) : nullptr;
    if (!ship) {
        Warn("ship \"" + archetype + "\"");
        return;
    }
    if (const auto transform = ship->GetComponent<TransformComponent>()) {
        Transform& placed = transform->transform.value;
        placed.scale = placed.scale * shipSize.get();
        placed.translation.y -= 200.0f;
    }
    const auto transporter = ship->GetComponent<TransporterComponent>();
    if (transporter) {
        const float speed = shipsVelocity.get() * speedFactor;
        const float old = transporter->speed;
        const float ratio = (old > -1e-5f && old < 1e-5f) ? 0.0f : speed / old;
        transporter->speed = speed;
        transporter->waveSize *= ratio;
        transporter->waveCount *= ratio;
    }
    if (const auto hierarchy = ship->GetComponent<ObjectHierarchyComponent>())
        if (const std::shared_ptr<Entity> child = hierarchy->FindChild("particles"))
            if (const auto particles = child->GetComponent<ParticleSystemComponent>())
                particles->ScaleParticles(shipSize.get());
    if (transporter) {
        transporter->ChangeState("Move");
        transporter->StartEngine(shipsVolume.get());
        transporter->SetEnergyTankVisible(false);
    }
}
