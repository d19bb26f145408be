#pragma once
// The pick-ups' fixture level ("Level12", tests/game/fixtures/player/pickups.json): an orb, two
// droppers (one facing left), a sticky-arrow unlocker with its explanation, a still dash
// explanation, the collectible, two bullseyes and a checkpoint, on the player fixture's floor.
#include "game/player/ManaComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/StateMachineComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pickups {

inline constexpr const char* kState = "Level12";

// The scene object with that id.
inline std::shared_ptr<Entity> ById(std::int32_t id) {
    for (const auto& [key, entity] : Factory::getObjects())
        if (entity && entity->isAlive() && Factory::GetSceneId(entity) == id)
            return entity;
    return nullptr;
}

inline Vector2& PositionOf(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<TransformComponent>()->transform.get().translation;
}

template <class T> std::string StateOf(const std::shared_ptr<Entity>& entity) {
    const auto component = entity ? entity->GetComponent<T>() : nullptr;
    const auto state = component ? component->getCurrentState() : nullptr;
    return state ? state->getName() : "";
}

inline std::shared_ptr<ManaComponent> Mana() {
    const auto bar = Factory::FindObject("ManaBar");
    return bar ? bar->GetComponent<ManaComponent>() : nullptr;
}

// A contact delivered to the entity as the collision pass delivers it.
inline void Touch(const std::shared_ptr<Entity>& entity, const std::shared_ptr<Entity>& other, int kind = 1) {
    CollisionStartedEvent started;
    started.other = other;
    started.contactKind = kind;
    entity->SendEvent(started);
}

// Whether the entity's own voice of that sound holds a channel: it is playing.
inline bool Playing(const std::shared_ptr<Entity>& entity, const std::string& sound) {
    const auto sounds = entity->GetComponent<SoundComponent>();
    const auto voice = sounds ? sounds->getVoice(sound) : nullptr;
    return voice && sounds->Owns(*voice) && !!voice->channel;
}

} // namespace pickups
