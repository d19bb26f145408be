/*
 * Spawns background ships at random intervals on one of several sprite layers. Idle counts up to a
 * drawn delay, and SpawnShip creates one ship and returns to Idle, which draws the next delay.
 * Initialize ties the configured layers to the real ones, sorts the energy machines by layer and
 * picks the delay range for the current level. A ship's size, speed, waves and particles are
 * scaled by its layer's factor, so it fits the depth of that layer.
 */
#include "game/level/ControlTowerComponent.h"

#include "app/Application.h"
#include "engine/Engine.h"
#include "foundation/Log.h"
#include "game/level/TransporterComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"

#include <cmath>
#include <exception>

namespace {

float UnitRandom() {
    return static_cast<float>(platform::Random()) / static_cast<float>(platform::kRandomMax);
}

std::string CurrentStateName() {
    // A tower outside a running game (a tool, a test) has no level.
    try {
        return Application::getInstance().getCurrentStateName();
    } catch (const std::exception&) {
        return std::string();
    }
}

} // namespace

void ControlTowerComponent::LevelData::Load(const Json::Value& value) {
    // A missing key leaves the member as it was, so an entry may give only one of the two.
    if (value.isMember("level"))
        level = value["level"].asString();
    if (value.isMember("spawn_time"))
        spawn_time.Load(value["spawn_time"]);
}

Json::Value ControlTowerComponent::LevelData::Save() const {
    Json::Value out(Json::objectValue);
    out["level"] = level;
    out["spawn_time"] = spawn_time.Save();
    return out;
}

void ControlTowerComponent::Load(const Json::Value& value) {
    StateMachineComponent::Load(value);
    Utils::LoadMinMax("spawn_time", spawnRange, value);
    const Json::Value& delay = value["spawn_time"];
    // "spawn_time" may also hold something other than a number, which is read as a range above;
    // the delay is then 0 until IdleEnter draws one.
    spawnDelay = delay.isNumeric() ? delay.asFloat() : 0.0f;
    for (const Json::Value& entry : value["level_data"]) {
        levels.emplace_back();
        levels.back().Load(entry);
    }
    for (const Json::Value& name : value["transporter_archetypes"])
        archetypes.push_back(name.asString());
    const Json::Value& layerData = value["layer_data"];
    if (!layerData.isArray())
        return;
    // Sized up front, then filled by index. Absent fields read as an empty name and 0, and a
    // factor of 0 would shrink the ships to nothing.
    layers.resize(layerData.size());
    for (Json::ArrayIndex i = 0; i < layerData.size(); ++i) {
        const Json::Value& entry = layerData[i];
        layers[i].name = entry["name"].asString();
        layers[i].dron_size_factor = entry["dron_size_factor"].asFloat();
        layers[i].max_y_offset = entry["max_y_offset"].asFloat();
    }
}

Json::Value ControlTowerComponent::Save() const {
    Json::Value out(Json::objectValue);
    out["spawn_time"] = spawnDelay;
    Json::Value& layerData = out["layer_data"];
    layerData = Json::Value(Json::arrayValue);
    for (const LayerData& layer : layers) {
        Json::Value entry(Json::objectValue);
        entry["name"] = layer.name;
        entry["dron_size_factor"] = layer.dron_size_factor;
        entry["max_y_offset"] = layer.max_y_offset;
        layerData.append(entry);
    }
    return out;
}

void ControlTowerComponent::Initialize() {
    AddState(this, "Idle", &ControlTowerComponent::IdleEnter, &ControlTowerComponent::IdleUpdate, nullptr);
    AddState(this, "SpawnShip", &ControlTowerComponent::SpawnShipEnter, nullptr, nullptr);
    // Has no callbacks, so a tower in this state neither counts nor spawns; ships then come only
    // from direct calls to SpawnShip.
    AddState(this, "Manual handling", nullptr, nullptr, nullptr);
    SetInitialState("Idle");

    const GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    // May be null for an unknown name. The entry stays in the list, and SpawnShip warns when it
    // picks it.
    for (LayerData& layer : layers)
        layer.layer = graphics ? graphics->getSpriteLayer(layer.name) : nullptr;
    for (const std::shared_ptr<Entity>& machine : Factory::FindObjects("BGEnergyMachine")) {
        const auto renderable = machine->GetComponent<RenderableComponent>();
        const auto layer = renderable ? renderable->getSpriteLayer() : nullptr;
        if (!layer)
            continue;
        // Grouped by layer name so that a ship is later sent only to a machine on its own layer.
        // The first entry with the name takes the machine, and machines on unlisted layers are
        // ignored.
        for (LayerData& entry : layers)
            if (entry.name == layer->name) {
                entry.machines.push_back(machine);
                break;
            }
    }
    // Applies to a level that has no entry: with both ends equal, each draw gives a delay of 3600.
    // The first matching entry replaces it.
    spawnRange = Min_Max<float>(3600.0f, 3600.0f);
    const std::string state = CurrentStateName();
    for (const LevelData& level : levels)
        if (level.level == state) {
            spawnRange = level.spawn_time;
            break;
        }
}

void ControlTowerComponent::IdleEnter() {
    const float r = UnitRandom();
    // Blends the two ends by the draw: with a range of 10 to 30 and r = 0.25 this is 7.5 + 7.5 =
    // 15.
    spawnDelay = (1.0f - r) * spawnRange.min + r * spawnRange.max;
}

void ControlTowerComponent::IdleUpdate() {
    spawnTimer += lastUpdateEvent.dt;
    if (spawnTimer >= spawnDelay) {
        // Cleared before leaving, because IdleEnter sets a new delay but does not touch the timer.
        spawnTimer = 0.0f;
        ChangeState("SpawnShip");
    }
}

void ControlTowerComponent::SpawnShipEnter() {
    // An empty list makes no ship rather than ending the game.
    if (!archetypes.empty())
        SpawnShip("rand", Utils::GetRandomElement(archetypes));
    // Left at once, whether or not a ship was made, so a failed spawn simply waits for the next
    // delay.
    ChangeState("Idle");
}

// One flag serves all the messages, so only the first problem of a tower reaches the log.
void ControlTowerComponent::Warn(const std::string& what) {
    if (warned)
        return;
    warned = true;
    GetLogStream() << "WARNING ControlTowerComponent::SpawnShip: " << what << std::endl;
}

ControlTowerComponent::LayerData* ControlTowerComponent::PickLayer(const std::string& layerName) {
    if (layerName != "rand") {
        for (LayerData& layer : layers)
            if (layer.name == layerName)
                return &layer;
        return nullptr;
    }
    // No layers, or more than the generator's range, would divide by zero.
    const std::size_t count = layers.size();
    // With more layers than kRandomMax, the integer division below would give a bucket width of 0.
    if (count == 0 || count > static_cast<std::size_t>(platform::kRandomMax))
        return nullptr;
    // Splits the generator's range into equal buckets. If the range were 100 with 3 layers, the
    // width would be 33: a draw of 70 gives index 2, but 99 gives 3.
    const std::size_t index = static_cast<std::size_t>(platform::Random()) /
                              (static_cast<std::size_t>(platform::kRandomMax) / count);
    // The division's remainder can push a high draw past the last layer; that draw yields no
    // layer, and so no ship this time.
    return index < count ? &layers[index] : nullptr;
}

// The layer, camera and archetype are checked before anything is created, so these failures return
// null without leaving a ship behind. Missing parts on a created ship only cause a warning, and it
// is still returned.
std::shared_ptr<Entity> ControlTowerComponent::SpawnShip(const std::string& layerName,
                                                         const std::string& archetype) {
    LayerData* layer = PickLayer(layerName);
    if (!layer)
        return nullptr;
    const std::shared_ptr<SpriteLayer> spriteLayer = layer->layer.lock();
    if (!spriteLayer) {
        Warn("no sprite layer \"" + layer->name + "\".");
        return nullptr;
    }
    const std::shared_ptr<Camera> camera = spriteLayer->getCamera();
    if (!camera) {
        Warn("the layer \"" + layer->name + "\" has no camera.");
        return nullptr;
    }
    Vector2 start = camera->getTopLeftCorner();
    // Moves the start down from the camera's top edge by a random amount: with the corner at 500
    // and an offset of 200, ships enter between 300 and 500.
    start.y -= UnitRandom() * layer->max_y_offset;

    if (!Factory::getArchetype(archetype)) {
        Warn("no archetype \"" + archetype + "\".");
        return nullptr;
    }
    const std::shared_ptr<Entity> ship = Factory::CreateArchetypeAt(archetype, start);
    if (!ship)
        return nullptr;
    if (const auto renderable = ship->GetComponent<RenderableComponent>())
        renderable->SetSpriteLayer(spriteLayer);

    const float factor = layer->dron_size_factor;
    if (const auto transform = ship->GetComponent<TransformComponent>()) {
        Transform& placed = transform->transform.value;
        placed.scale = placed.scale * factor;
        // Follows the scaling so that the shift matches the final size: a scale of 100 with a
        // factor of 0.5 moves the ship 50 to the left of the corner.
        placed.translation.x -= placed.scale.x;
    }
    const auto transporter = ship->GetComponent<TransporterComponent>();
    if (transporter) {
        const float oldSpeed = transporter->speed;
        transporter->speed = factor * oldSpeed;
        // Equals the layer's factor for a moving ship: 200 slowed to 100 gives 0.5. A speed near
        // zero would make the division meaningless, so the ratio becomes 0 and the waves are
        // flattened.
        const float ratio = std::fabs(oldSpeed) <= 1e-5f ? 0.0f : transporter->speed / oldSpeed;
        transporter->waveSize *= ratio;
        transporter->waveCount *= ratio;
    } else {
        Warn("the ship \"" + archetype + "\" has no TransporterComponent.");
    }
    const auto hierarchy = ship->GetComponent<ObjectHierarchyComponent>();
    if (const auto particles =
            hierarchy ? hierarchy->GetChildComponent<ParticleSystemComponent>("particles") : nullptr)
        particles->ScaleParticles(factor);
    else
        Warn("the ship \"" + archetype + "\" has no \"particles\".");

    // About half of the "Transport" ships are sent to a machine; the others keep the course of
    // their archetype.
    if (UnitRandom() > 0.5f && archetype == "Transport" && transporter) {
        // Takes the first machine that still exists, not a random one. Expired entries are passed
        // over, and with none left the ship flies on as usual.
        for (const std::weak_ptr<Entity>& weak : layer->machines)
            if (const std::shared_ptr<Entity> machine = weak.lock()) {
                transporter->GoToMachine(machine);
                break;
            }
    }
    return ship;
}
