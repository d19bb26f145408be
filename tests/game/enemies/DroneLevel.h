#pragma once
// The player fixture's drone levels and quick ways to a drone and its parts. "Level-21": a floor
// whose top is y -192 (a deadly strip at x 512 to 768, a rail at 832 to 1088), a checkpoint at
// x -900, one drone starting at (-100, 0) on five nodes at x -200, -100, 0, 100 and 200, y 0.
#include "game/enemies/DroneBehaviorComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "platform/Audio.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* kDroneLevel = "Level-21";
// One drone per path shape (see drone_legs.json).
inline constexpr const char* kDroneLegsLevel = "Level-21b";
// Three drones without paths: over the floor high up, over the rail and over the deadly strip.
inline constexpr const char* kDroneWrecksLevel = "Level-21c";

inline std::shared_ptr<DroneBehaviorComponent> Drone(const std::string& name = "enemy_drone") {
    const auto entity = Factory::FindObject(name);
    return entity ? entity->GetComponent<DroneBehaviorComponent>() : nullptr;
}

inline std::string DroneState(const std::string& name = "enemy_drone") {
    const auto drone = Drone(name);
    const auto state = drone ? drone->getCurrentState() : nullptr;
    return state ? state->getName() : std::string();
}

inline Vector2 DronePosition(const std::string& name = "enemy_drone") {
    return Factory::FindObject(name)->GetComponent<TransformComponent>()->transform.get().translation;
}

inline std::shared_ptr<Entity> DronePart(const std::string& part, const std::string& name = "enemy_drone") {
    return Factory::FindObject(name)->GetComponent<ObjectHierarchyComponent>()->FindChild(part);
}

template <class T>
std::shared_ptr<T> DronePartComponent(const std::string& part, const std::string& name = "enemy_drone") {
    const auto child = DronePart(part, name);
    return child ? child->GetComponent<T>() : nullptr;
}

// The sounds a drone started since the last look: each one playing on a new channel.
class DroneVoices {
public:
    explicit DroneVoices(std::string drone = "enemy_drone") : drone(std::move(drone)) {}

    std::vector<std::string> Started() {
        std::vector<std::string> started;
        const auto entity = Factory::FindObject(drone);
        const auto sounds = entity ? entity->GetComponent<SoundComponent>() : nullptr;
        if (!sounds)
            return started;
        for (const auto& [name, entry] : sounds->getSounds()) {
            const auto voice = sounds->getVoice(name);
            if (!voice || !sounds->Owns(*voice) || !voice->channel || !voice->IsPlaying())
                continue;
            platform::ChannelHandle& last = channels[name];
            if (!(last == voice->channel))
                started.push_back(name);
            last = voice->channel;
        }
        return started;
    }

private:
    std::string drone;
    std::map<std::string, platform::ChannelHandle> channels;
};

inline bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
