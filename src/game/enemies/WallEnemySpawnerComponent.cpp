/*
 * Runs a single state whose update advances a cooldown and, whenever that is ready, creates a
 * "wall_enemy" at the owner's position. The two placement texts are passed on unread; the crawler
 * itself interprets the direction when it leaves its inactive state.
 */
#include "game/enemies/WallEnemySpawnerComponent.h"

#include "game/enemies/WallEnemyComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

WallEnemySpawnerComponent::WallEnemySpawnerComponent() : StateMachineComponent("WallEnemySpawnerComponent") {}

bool WallEnemySpawnerComponent::ReadEditable(const Json::Value& object) {
    initialDirection.ReadEditable(object);
    initialTerrain.ReadEditable(object);
    spawnPeriod.ReadEditable(object);
    return false;
}

void WallEnemySpawnerComponent::WriteEditable(Json::Value& object) const {
    initialDirection.WriteEditable(object);
    initialTerrain.WriteEditable(object);
    spawnPeriod.WriteEditable(object);
}

void WallEnemySpawnerComponent::Initialize() {
    AddState(this, "Active", nullptr, &WallEnemySpawnerComponent::ActiveUpdate, nullptr);
    SetInitialState("Active");
    // The period is copied once, so a value read by ReadEditable afterwards has no effect on the
    // timer until Initialize runs again.
    spawnTimer.duration = spawnPeriod.value;
}

void WallEnemySpawnerComponent::ActiveUpdate() {
    spawnTimer.Update(lastUpdateEvent.dt);
    if (!spawnTimer.isReady())
        return;
    Spawn();
    // The reset follows even when Spawn could not create a crawler, so the next attempt waits a
    // full period.
    spawnTimer.Reset();
}

void WallEnemySpawnerComponent::Spawn() {
    const std::shared_ptr<Entity> crawler = Factory::CreateArchetype("wall_enemy", true);
    if (!crawler)
        return;
    const auto own = GetOwnerComponent<TransformComponent>();
    const auto placed = crawler->GetComponent<TransformComponent>();
    if (own && placed)
        placed->transform.get().translation = own->transform.get().translation;
    if (const auto component = crawler->GetComponent<WallEnemyComponent>())
        component->SetInitialPlacement(initialDirection.value, initialTerrain.value);
}
