/*
 * Flies a fixed pool of sprites along straight routes, reusing each sprite once its flight is
 * over. Initialize creates the pool hidden; SpawnShip claims a free entry and sets its start,
 * target and look, and UpdateShips moves the claimed ones and frees them near the end. The states
 * only decide when to spawn: FakeUpdate simulates earlier traffic, then Idle waits for spawn_timer
 * and SpawnShip launches and returns to Idle. The in_use flag links the two halves, and flights go
 * on whatever the state.
 */
#include "game/ambient/MenuMovingShipsComponent.h"

#include "engine/Engine.h"
#include "foundation/Log.h"
#include "game/level/PathComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBaseZ = 5;
// A ship is hidden this far before the end of its route.
constexpr float kArrival = 100.0f;
constexpr float kWarmUpStep = 0.033333335f;
constexpr double kWarmUpTime = 50.0;

} // namespace

void MenuMovingShipsComponent::ShipLayer::Load(const Json::Value& value) {
    Utils::LoadValue(value["speed"], speed);
    Utils::LoadValue(value["scale_factor"], scale_factor);
    Utils::LoadValue(value["z_variance"], z_variance);
}

Json::Value MenuMovingShipsComponent::ShipLayer::Save() const {
    Json::Value out(Json::objectValue);
    out["speed"] = speed;
    out["scale_factor"] = scale_factor;
    out["z_variance"] = z_variance;
    return out;
}

std::shared_ptr<IClonable> MenuMovingShipsComponent::Clone() const {
    return CloneOf(*this);
}

void MenuMovingShipsComponent::Load(const Json::Value& value) {
    for (const Json::Value& entry : value["ships_layers"]) {
        ShipLayer layer;
        layer.Load(entry);
        ships_layers.push_back(layer);
    }
    if (!Utils::IsMissing(value["spawn_time"]))
        spawn_time.Load(value["spawn_time"]);
    Utils::LoadValue(value["ship_scale"], ship_scale);
    // Applied at each Load to whatever ship_scale holds then: (1, 1) becomes (2.56, 1.67), and a
    // second Load without the key would multiply it again. SpawnShip multiplies the result by the
    // layer's scale_factor.
    ship_scale = Vector2(ship_scale.x * 2.56f, ship_scale.y * 1.67f);
}

bool MenuMovingShipsComponent::ReadEditable(const Json::Value& object) {
    bool read = false;
    for (Property<Factory::CogPath>& path : paths)
        read = path.ReadEditable(object) || read;
    return read;
}

void MenuMovingShipsComponent::WriteEditable(Json::Value& object) const {
    for (const Property<Factory::CogPath>& path : paths)
        path.WriteEditable(object);
}

void MenuMovingShipsComponent::Initialize() {
    AddState(this, "Idle", &MenuMovingShipsComponent::IdleEnter, &MenuMovingShipsComponent::IdleUpdate,
             nullptr);
    AddState(this, "SpawnShip", &MenuMovingShipsComponent::SpawnShipEnter, nullptr, nullptr);
    AddState(this, "FakeUpdate", &MenuMovingShipsComponent::FakeUpdateEnter, nullptr, nullptr);
    SetInitialState("FakeUpdate");
    // The warm-up counts this timer down before Idle has drawn a duration, so the first one is
    // drawn here.
    spawn_timer.duration = spawn_time.GetRandom();
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    const std::shared_ptr<Texture> sheet = graphics ? graphics->getTexture("Transport_menu") : nullptr;
    const std::shared_ptr<SpriteLayer> layer = graphics ? graphics->getSpriteLayer("TilemapLayer") : nullptr;
    // A copied component still holds the original's weak references; dropping them keeps two
    // components from steering the same sprites.
    ships.clear();
    ships.reserve(kShipCount);
    for (std::size_t i = 0; i < kShipCount; ++i) {
        const std::shared_ptr<Entity> object = Factory::CreateArchetype("Sprite", true);
        const std::shared_ptr<RenderableComponent> look =
            object ? object->GetComponent<RenderableComponent>() : nullptr;
        if (!look || !object->GetComponent<TransformComponent>()) {
            // An object lacking one of the components never enters the pool, so it is destroyed
            // rather than left in the scene. The loop then stops, as the same archetype would be
            // used for the next ship.
            if (object)
                object->Destroy();
            Warn("needs the archetype \"Sprite\" with a transform and a renderable; fewer ships fly");
            break;
        }
        look->setVisible(false);
        if (look->getTexture() != sheet)
            look->SetTexture(sheet);
        look->SetSpriteLayer(layer);
        if (layer)
            layer->needsSort = true;
        look->setZOrder(kBaseZ);
        Ship ship;
        ship.entity = object;
        ships.push_back(ship);
    }
}

void MenuMovingShipsComponent::Update(const LogicUpdateEvent& event) {
    StateMachineComponent::Update(event);
    UpdateShips(event.dt);
}

void MenuMovingShipsComponent::SpawnShip() {
    // For draws from 0 to 32767 the quotient runs from 0 to 4, which fits the five routes: 8191
    // gives 1, and 4 needs a draw of 32764 or more.
    const int k = platform::Random() / 8191;
    const std::shared_ptr<Entity> route = paths[static_cast<std::size_t>(k)].value.getEntity();
    if (!route || !route->isAlive())
        return;
    const std::shared_ptr<PathComponent> path = route->GetComponent<PathComponent>();
    if (!path) {
        Warn("has a route without a path component; no ship takes it");
        return;
    }
    // Past its last node a path answers the origin: a route needs both ends.
    if (path->GetNodeCount() < 2)
        return;
    // The whole-number divisor is 0 without layers and beyond 32767 of them.
    const int n = static_cast<int>(std::min<std::size_t>(ships_layers.size(), 32768));
    if (n == 0 || n > 32767)
        return;
    // Whole-number division can land one past the end: with 3 layers the divisor is 10922, so a
    // draw of 32766 gives 3, which is pulled back to 2.
    int i = platform::Random() / (32767 / n);
    if (i == n)
        i = n - 1;
    const ShipLayer& layer = ships_layers[static_cast<std::size_t>(i)];
    // The first free entry with a living sprite takes the flight. When none is left the launch is
    // dropped, not queued, and the next try comes after a new wait.
    for (Ship& ship : ships) {
        if (ship.in_use)
            continue;
        const std::shared_ptr<Entity> object = ship.entity.lock();
        if (!object)
            continue;
        // Only the first two nodes matter; further nodes of the path are ignored.
        const Vector2 start = path->GetNodePosition(0);
        const Vector2 end = path->GetNodePosition(1);
        ship.in_use = true;
        ship.speed = layer.speed;
        ship.target = end;
        if (const std::shared_ptr<RenderableComponent> look = object->GetComponent<RenderableComponent>()) {
            look->setVisible(true);
            look->setZOrder(kBaseZ + layer.z_variance);
        }
        if (const std::shared_ptr<TransformComponent> place = object->GetComponent<TransformComponent>()) {
            Transform& transform = place->transform.value;
            transform.translation = start;
            transform.scale = ship_scale * layer.scale_factor;
            // The ship faces along its route, in degrees: from (0, 0) to (100, 100) gives 45. It
            // is set once, as the flight is straight.
            transform.orientation = std::atan2(end.y - start.y, end.x - start.x) * 180.0f / 3.1415927f;
        }
        return;
    }
}

void MenuMovingShipsComponent::UpdateShips(float dt) {
    for (Ship& ship : ships) {
        if (!ship.in_use)
            continue;
        const std::shared_ptr<Entity> object = ship.entity.lock();
        const std::shared_ptr<TransformComponent> place =
            object ? object->GetComponent<TransformComponent>() : nullptr;
        if (!place) {
            // The sprite has gone, so the entry stops flying; SpawnShip passes over it later
            // because its reference no longer locks.
            ship.in_use = false;
            continue;
        }
        Vector2& translation = place->transform.value.translation;
        const Vector2 d = ship.target - translation;
        const float distance = d.Length();
        // A step never passes the target, however long the frame or fast the layer.
        const float step = std::min(ship.speed * dt, distance);
        // The check prevents a division by zero when the ship already stands on its target.
        if (distance > 0.0f)
            translation += d * (step / distance);
        // This is the distance before the step. With steps of 30, a ship 120 away moves to 90 and
        // stays visible; the next update moves it to 60 and hides it. A route shorter than 100
        // therefore ends on its first update.
        if (distance < kArrival) {
            if (const std::shared_ptr<RenderableComponent> look = object->GetComponent<RenderableComponent>())
                look->setVisible(false);
            ship.in_use = false;
        }
    }
}

void MenuMovingShipsComponent::RedrawTimer() {
    spawn_timer.duration = spawn_time.GetRandom();
    spawn_timer.Reset();
}

void MenuMovingShipsComponent::IdleEnter() {
    RedrawTimer();
}

void MenuMovingShipsComponent::IdleUpdate() {
    spawn_timer.Update(lastUpdateEvent.dt);
    if (spawn_timer.ready)
        ChangeState("SpawnShip");
}

void MenuMovingShipsComponent::SpawnShipEnter() {
    SpawnShip();
    // This state lasts no longer than its entry; going back through IdleEnter is what draws the
    // next waiting time.
    ChangeState("Idle");
}

void MenuMovingShipsComponent::FakeUpdateEnter() {
    // About 1500 steps of a thirtieth of a second run inside this one call. It uses SpawnShip and
    // RedrawTimer directly instead of changing state, and small steps keep launches and flights in
    // their usual order, so the ships end up spread along the routes.
    for (double simulated = 0.0; simulated < kWarmUpTime; simulated += kWarmUpStep) {
        spawn_timer.Update(kWarmUpStep);
        if (spawn_timer.ready) {
            SpawnShip();
            RedrawTimer();
        }
        UpdateShips(kWarmUpStep);
    }
    ChangeState("Idle");
}

void MenuMovingShipsComponent::Warn(const char* what) {
    // One flag serves both messages, so only the first problem is logged. A copy made afterwards
    // inherits the flag and stays silent.
    if (warned)
        return;
    warned = true;
    GetLogStream() << "WARNING MenuMovingShipsComponent: " << what << "." << std::endl;
}
