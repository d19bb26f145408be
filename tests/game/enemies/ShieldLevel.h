#pragma once
// The player fixture's shield level ("Level-20": the patrol level's floor, top y -192, and its tile
// wall at x 896 to 960; a checkpoint at x -900; a shield at x 128 on a 2-node path over x 0 and
// 256) and quick ways to its shields, their parts and the sounds they start.
#include "foundation/events/EventDispatcher.h"
#include "game/enemies/ShieldBehaviorComponent.h"
#include "game/player/ArrowLogicComponent.h"
#include "game/player/ExplosionEvents.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Audio.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

#include "PatrolerLevel.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A level's name whose number lies outside the game's own levels: the level start treats it as a
// level (collisions on) and no save slot records it.
inline constexpr const char* kShieldLevel = "Level-20";
// The shield's centre on the level's floor.
inline constexpr float kShieldY = -136.0f;

inline void RunShieldLevel(PlayerDriver& driver) {
    driver.Run(kShieldLevel);
}

inline constexpr float kFrame = 1.0f / 60.0f;

inline bool Has(const std::vector<std::string>& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

// Right of the wall, where no shield's cone sees him.
inline void HeroBehindTheWall() {
    PlayerDriver::Place(Vector2(1100.0f, PlayerDriver::kFloorY));
}

inline void Blast(const Vector2& at) {
    ArrowExplosionEvent blast(100.0f, at);
    kesh::EventDispatcher::getInstance().SendEvent(blast);
}

inline std::shared_ptr<ShieldBehaviorComponent> ShieldOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<ShieldBehaviorComponent>() : nullptr;
}

inline std::shared_ptr<Entity> SceneShield() {
    return Factory::FindObject("enemy_shield");
}

inline Vector2 PositionOf(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<TransformComponent>()->transform.get().translation;
}

template <class T>
std::shared_ptr<T> ShieldPart(const std::shared_ptr<Entity>& shield, const std::string& part) {
    const auto child = shield->GetComponent<ObjectHierarchyComponent>()->FindChild(part);
    return child ? child->GetComponent<T>() : nullptr;
}

// A shield standing on the floor, set up where it stands (as a scene's would be), on the path or
// on none.
inline std::shared_ptr<Entity> StandingShield(float x, bool facingRight,
                                              const std::shared_ptr<Entity>& path = nullptr) {
    const auto shield = Factory::CreateArchetype("enemy_shield", false);
    shield->GetComponent<TransformComponent>()->transform.get().translation = Vector2(x, kShieldY);
    if (path)
        ShieldOf(shield)->pathObject.value.setEntity(path);
    shield->RegisterAndInitialize();
    ShieldOf(shield)->SetFacing(facingRight);
    return shield;
}

// A real arrow in flight, level: the collision pass brings it to whatever it meets.
inline std::shared_ptr<Entity> FlyingArrow(const std::string& archetype, const Vector2& from, float velocityX,
                                           int damage = 1) {
    const auto arrow = Factory::CreateArchetypeAt(archetype, from);
    if (const auto logic = arrow->GetDerivedComponent<ArrowLogicComponent>())
        logic->damage = damage;
    // A dash arrow has no body of its own: it only meets what it is placed on.
    if (const auto body = arrow->GetComponent<PhysicsComponent>()) {
        body->velocity = Vector2(velocityX, 0.0f);
        body->gravity = false;
    }
    return arrow;
}

// The sounds an entity started on a new channel since it was last asked.
class StartedSounds {
public:
    std::vector<std::string> Take(const std::shared_ptr<Entity>& entity) {
        std::vector<std::string> started;
        const auto sounds = entity->GetComponent<SoundComponent>();
        for (const auto& [name, entry] : sounds->getSounds()) {
            const auto voice = sounds->getVoice(name);
            if (!voice || !sounds->Owns(*voice) || !voice->channel)
                continue;
            platform::ChannelHandle& last = channels[entity.get()][name];
            if (!(last == voice->channel))
                started.push_back(name);
            last = voice->channel;
        }
        return started;
    }

private:
    std::map<const Entity*, std::map<std::string, platform::ChannelHandle>> channels;
};
