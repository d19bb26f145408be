/*
 * Flies a ship across the level, with a detour to a machine on request. "Move" carries it along
 * its direction; GoToMachine() sets a target and switches to "MoveToMachine", which hides the
 * energy tank until arrival; "MoveBackFromMachine" then flies it away. In the first and last of
 * these states each update begins with the view check, which destroys the owner after too long off
 * screen, so the position is fetched only after it. The engine's volume runs through an
 * interpolator that writes engineValue, which ApplyEngineVolume() passes on to the sound.
 */
#include "game/level/TransporterComponent.h"

#include "foundation/Log.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "graphics/RendererCulling.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "sound/SoundComponent.h"

#include <cmath>

namespace {
constexpr const char* kEngineSound = "ShipEngine";
// Serves both the rise of the engine sound and its fall.
constexpr float kEngineFadeTime = 2.0f;
} // namespace

TransporterComponent::TransporterComponent(const TransporterComponent& other)
    : StateMachineComponent(other), speed(other.speed), waveSize(other.waveSize), waveCount(other.waveCount),
      outOfViewTime(other.outOfViewTime), outOfViewLimit(other.outOfViewLimit), baseHeight(other.baseHeight),
      direction(other.direction), target(other.target), arrivedDistance(other.arrivedDistance),
      engineOn(other.engineOn), engineVolume(other.engineVolume), engineValue(other.engineValue),
      engineRamping(other.engineRamping) {
    // The copied interpolator would otherwise go on writing into the other ship's engineValue.
    engineVolume.setTarget(&engineValue);
}

void TransporterComponent::Load(const Json::Value& value) {
    StateMachineComponent::Load(value);
    speed = value["speed"].asFloat();
    waveSize = value["wave_size"].asFloat();
    waveCount = value["wave_num"].asFloat();
    const float distance = value["arrived_distance"].asFloat();
    // Kept squared so that the arrival test needs no root: 50 is stored as 2500, and Save() turns
    // it back into 50.
    arrivedDistance = distance * distance;
}

Json::Value TransporterComponent::Save() const {
    Json::Value out(Json::objectValue);
    out["speed"] = speed;
    out["wave_size"] = waveSize;
    out["wave_num"] = waveCount;
    out["arrived_distance"] = std::sqrt(arrivedDistance);
    return out;
}

void TransporterComponent::Initialize() {
    AddState(this, "Move", &TransporterComponent::MoveEnter, &TransporterComponent::MoveUpdate, nullptr);
    AddState(this, "MoveToMachine", &TransporterComponent::ToMachineEnter,
             &TransporterComponent::ToMachineUpdate, &TransporterComponent::ToMachineExit);
    AddState(this, "MoveBackFromMachine", nullptr, &TransporterComponent::BackFromMachineUpdate, nullptr);
    SetInitialState("Move");
    engineVolume.setTarget(&engineValue);
}

void TransporterComponent::Warn(const char* missing) {
    if (warned)
        return;
    warned = true;
    GetLogStream() << "WARNING TransporterComponent: the ship has no " << missing << "." << std::endl;
}

void TransporterComponent::GoToMachine(const std::shared_ptr<Entity>& machine) {
    const auto place = machine ? machine->GetComponent<TransformComponent>() : nullptr;
    if (!place)
        return;
    const Transform& at = place->transform.value;
    // Aims off the machine's centre by 0.3 of its height: at y = 100 with a y scale of 200 the
    // target is y = 160.
    target = Vector2(at.translation.x, at.translation.y + 0.3f * at.scale.y);
    ChangeState("MoveToMachine");
}

void TransporterComponent::ApplyEngineVolume() {
    if (const auto sound = GetOwnerComponent<SoundComponent>())
        sound->SetVolume(kEngineSound, engineValue);
}

void TransporterComponent::StartEngine(float volume) {
    engineOn = true;
    if (const auto sound = GetOwnerComponent<SoundComponent>())
        sound->PlayLooped(kEngineSound, false, -1.0f);
    else
        Warn("SoundComponent");
    engineVolume.setTarget(&engineValue);
    engineVolume.SetFirstFrame(0.0f, volume, kEngineFadeTime, true);
    // Silences the loop at once, so it is not heard at another volume before the ramp's first
    // step.
    engineValue = 0.0f;
    ApplyEngineVolume();
    engineVolume.Restart();
    engineRamping = true;
    engineVolume.Update(lastUpdateEvent.dt);
}

void TransporterComponent::SetEnergyTankVisible(bool visible) {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    if (const auto tank =
            hierarchy ? hierarchy->GetChildComponent<RenderableComponent>("energy_tank") : nullptr)
        tank->setVisible(visible);
}

bool TransporterComponent::IsInView() const {
    const auto renderable = GetOwnerComponent<RenderableComponent>();
    const auto layer = renderable ? renderable->getSpriteLayer() : nullptr;
    const auto transform = GetOwnerComponent<TransformComponent>();
    // Nothing to be seen through: counts as gone, so it cannot linger.
    if (!layer || !transform)
        return false;
    const std::shared_ptr<Camera> camera = layer->getCamera();
    return Renderer::IsOnScreen(transform->transform.value, camera ? camera->getViewMatrix() : Matrix3());
}

// Returns false only when the ship has outstayed its limit. The engine is faded in the second half
// of that time: with a limit of 4 seconds it starts after 2 and has just the 2 seconds a full fade
// takes, while a shorter limit cuts it off. Coming back into view clears the time but does not
// raise the volume again.
bool TransporterComponent::CheckOutOfView(float dt) {
    if (IsInView()) {
        outOfViewTime = 0.0f;
        return true;
    }
    outOfViewTime += dt;
    if (outOfViewTime > 0.5f * outOfViewLimit && engineOn) {
        engineVolume.Update(dt);
        ApplyEngineVolume();
    }
    if (outOfViewTime > outOfViewLimit) {
        if (const std::shared_ptr<Entity> owner = getOwner())
            owner->Destroy();
        return false;
    }
    return true;
}

Vector2* TransporterComponent::Translation() const {
    const auto transform = GetOwnerComponent<TransformComponent>();
    return transform ? &transform->transform.value.translation : nullptr;
}

void TransporterComponent::MoveEnter() {
    if (const auto transform = GetOwnerComponent<TransformComponent>())
        baseHeight = transform->transform.value.translation.y;
}

void TransporterComponent::MoveUpdate() {
    const float dt = lastUpdateEvent.dt;
    if (engineOn && engineRamping) {
        engineVolume.Update(dt);
        ApplyEngineVolume();
        // The finished rise is swapped for a fall from the present volume to 0. Clearing
        // engineRamping stops the stepping here, so the fall waits until CheckOutOfView advances
        // it.
        if (engineVolume.isFinished()) {
            engineVolume.SetFirstFrame(engineValue, 0.0f, kEngineFadeTime, true);
            engineRamping = false;
            engineVolume.Restart();
        }
    }
    Vector2* at = CheckOutOfView(dt) ? Translation() : nullptr;
    if (!at)
        return;
    at->x += speed * dt * direction.x;
    // The height is set, not added to, so direction.y has no effect in this state.
    at->y = baseHeight + waveSize * std::sin(outOfViewTime * waveCount);
}

void TransporterComponent::ToMachineEnter() {
    SetEnergyTankVisible(false);
}

// There is no view check on this leg, so a ship on its way to the machine is not destroyed for
// being off screen.
void TransporterComponent::ToMachineUpdate() {
    const auto transform = GetOwnerComponent<TransformComponent>();
    if (!transform)
        return;
    Vector2& at = transform->transform.value.translation;
    const Vector2 d = target - at;
    const float left = std::sqrt(d.LengthSquared());
    // Never past the target: a long step would swing the ship across it for ever.
    at += d.GetNormalized() * std::min(speed * lastUpdateEvent.dt, left);
    // The distance is the one from before this step, so a ship that lands on the target now is
    // recognised in the next update. As the comparison is strict, arrivedDistance must be above
    // zero.
    if (arrivedDistance > d.LengthSquared())
        ChangeState("MoveBackFromMachine");
}

void TransporterComponent::ToMachineExit() {
    SetEnergyTankVisible(true);
}

// Heads for positive x whatever the direction was before. Below baseHeight it also climbs, and
// from there on it flies level. Normalizing keeps the pace equal: at speed 100 the diagonal gives
// about 70.7 per second on each axis. No state follows; the flight ends with the view check.
void TransporterComponent::BackFromMachineUpdate() {
    const float dt = lastUpdateEvent.dt;
    Vector2* at = CheckOutOfView(dt) ? Translation() : nullptr;
    if (!at)
        return;
    direction = at->y < baseHeight ? Vector2(1.0f, 1.0f) : Vector2(1.0f, 0.0f);
    *at += direction.GetNormalized() * (speed * dt);
}
