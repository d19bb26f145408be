/*
 * Moves the owner along path nodes with an interpolator that writes straight into its transform.
 * Initialize sets up events, textures and the curve's target; the Initialize state then leads to
 * Cycle or Inactive, or to Idle when the path is unusable. In Cycle, each update advances the
 * curve, gives the riders the same displacement and asks NextSegment for more once a segment ends.
 * The node index, step direction and loop flag carry the position in the cycle from one segment to
 * the next, and across a rest.
 */
#include "game/level/MovingPlatformComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/MathUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "game/enemies/PathNodeComponent.h"
#include "game/level/PathComponent.h"
#include "game/player/ExplosionEvents.h"
#include "graphics/CircularParticleEmitter.h"
#include "graphics/GlowLightComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"

#include <algorithm>

namespace {

// Small platforms are narrower than their picture.
constexpr float kSmallWidth = 0.78f;

std::shared_ptr<TransformComponent> TransformOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<TransformComponent>() : nullptr;
}

} // namespace

MovingPlatformComponent::MovingPlatformComponent() : StateMachineComponent("MovingPlatformComponent") {}

MovingPlatformComponent::MovingPlatformComponent(const MovingPlatformComponent& other)
    : StateMachineComponent(other), pathObject(other.pathObject), velocity(other.velocity), loop(other.loop),
      alwaysActive(other.alwaysActive), travelTime(other.travelTime), platformType(other.platformType),
      hackyPlatform(other.hackyPlatform), objectsToStick(other.objectsToStick),
      cityPlatform(other.cityPlatform), maxEngineAngle(other.maxEngineAngle),
      maxLifetimeVariation(other.maxLifetimeVariation),
      maxCityPlatformMoveSpeed(other.maxCityPlatformMoveSpeed),
      childParticleSystems(other.childParticleSystems), lights(other.lights), pathCurve(other.pathCurve),
      initialVelocity(other.initialVelocity), firstNode(other.firstNode), nodeIndex(other.nodeIndex),
      step(other.step), loopCompleted(other.loopCompleted), totalPathLength(other.totalPathLength),
      activeTextureName(other.activeTextureName), inactiveTextureName(other.inactiveTextureName),
      glowTextureName(other.glowTextureName), activeTexture(other.activeTexture),
      inactiveTexture(other.inactiveTexture), riders(other.riders), jets(other.jets) {
    // The copy drives its own transform once initialised.
    pathCurve.setTarget(nullptr);
}

MovingPlatformComponent::~MovingPlatformComponent() = default;

void MovingPlatformComponent::Load(const Json::Value& value) {
    StateMachineComponent::Load(value);
    const Json::Value& interp = value["interp_function"];
    // Null counts as convertible to an unsigned integer, so without its own test a missing key
    // would select function 0. Values 0 to 5 are accepted; others leave the curve's function as it
    // was.
    if (interp.isConvertibleTo(Json::uintValue) && !interp.isNull() && interp.asUInt() < 6)
        pathCurve.setInterpFunction(static_cast<unsigned char>(interp.asUInt()));
    // An array replaces the whole list, even an empty one; a missing key keeps the current names.
    if (value["objects_to_stick"].isArray()) {
        objectsToStick.clear();
        Utils::LoadVector(value["objects_to_stick"], objectsToStick);
    }
    if (value.isMember("light_interpolations"))
        lights.Load(value["light_interpolations"]);
    Utils::LoadValue(value["city_platform"], cityPlatform);
    Utils::LoadValue(value["max_engine_angle"], maxEngineAngle);
    Utils::LoadValue(value["max_lifetime_variation"], maxLifetimeVariation);
    // A missing key returns the limit to 100, stored as 10000, and does not keep the present
    // value.
    float maxSpeed = 100.0f;
    Utils::LoadValue(value["max_city_platform_move_speed"], maxSpeed);
    maxCityPlatformMoveSpeed = maxSpeed * maxSpeed;
    if (value["child_particle_systems"].isArray()) {
        childParticleSystems.clear();
        Utils::LoadVector(value["child_particle_systems"], childParticleSystems);
    }
}

bool MovingPlatformComponent::ReadEditable(const Json::Value& object) {
    pathObject.ReadEditable(object);
    velocity.ReadEditable(object);
    loop.ReadEditable(object);
    alwaysActive.ReadEditable(object);
    travelTime.ReadEditable(object);
    platformType.ReadEditable(object);
    hackyPlatform.ReadEditable(object);
    return false;
}

void MovingPlatformComponent::WriteEditable(Json::Value& object) const {
    pathObject.WriteEditable(object);
    velocity.WriteEditable(object);
    loop.WriteEditable(object);
    alwaysActive.WriteEditable(object);
    travelTime.WriteEditable(object);
    platformType.WriteEditable(object);
    hackyPlatform.WriteEditable(object);
}

void MovingPlatformComponent::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.AddHandler<MovingPlatformComponent, const CollisionStartedEvent>(
        this, &MovingPlatformComponent::OnCollisionStarted);
    listener.AddHandler<MovingPlatformComponent, const CollisionEndedEvent>(
        this, &MovingPlatformComponent::OnCollisionEnded);
    listener.Subscribe<MovingPlatformComponent, const ManaExplosionEvent>(
        this, &MovingPlatformComponent::OnManaExplosion);
    AddState(this, "Cycle", &MovingPlatformComponent::CycleEnter, &MovingPlatformComponent::CycleUpdate,
             nullptr);
    AddState(this, "Inactive", &MovingPlatformComponent::InactiveEnter,
             &MovingPlatformComponent::InactiveUpdate, nullptr);
    AddState(this, "Initialize", &MovingPlatformComponent::InitializeEnter, nullptr, nullptr);
    AddState(this, "Idle", &MovingPlatformComponent::IdleEnter, nullptr, nullptr);
    SetInitialState("Initialize");

    // Type 0 is small; every other value is treated as big.
    const bool small = IsSmall();
    const std::string size = small ? "small" : "big";
    if (cityPlatform) {
        // City platforms use one picture for both looks and have no glow texture, so SetLook keeps
        // their glow off in either state.
        activeTextureName = inactiveTextureName = "city_platform_" + size;
        glowTextureName.clear();
        RecordJets();
    } else {
        activeTextureName = "moving_platform_" + size;
        inactiveTextureName = "moving_platform_inactive_" + size;
        glowTextureName = "moving_platform_" + size + "_glow";
    }
    if (small) {
        if (const auto collision = GetOwnerComponent<CollisionComponent>())
            collision->collisionTransform.get().scale.x = kSmallWidth;
        // The engines are pulled in to match the narrower collider. Both coordinates scale: an
        // engine at (100, 50) moves to (78, 39).
        if (cityPlatform)
            for (const char* name : {"left_engine", "right_engine"})
                if (const auto engine = TransformOf(Child(name)))
                    engine->transform.get().translation *= kSmallWidth;
    }
    // The names must be set before this call, and the sprite below needs the textures it fetches.
    ReloadResources();
    if (const auto glow = GetOwnerComponent<GlowRenderableComponent>()) {
        glow->SetTexture(activeTexture.lock());
        if (cityPlatform)
            glow->render_glow = false;
        else
            glow->SetGlowTexture(glowTextureName);
    }
    if (const std::shared_ptr<Entity> light = Child("light")) {
        if (const auto glowLight = light->GetComponent<GlowLightComponent>())
            glowLight->setObjectToTrack(getOwner());
        lights.SetTarget(light);
    }
    // NextSegment overwrites the velocity property for each segment it times by speed, so the
    // authored value is kept here as the fallback.
    initialVelocity = velocity.get();
    const auto transform = GetOwnerComponent<TransformComponent>();
    // The curve holds a raw pointer into the transform component, so that component must stay
    // alive while the curve is updated.
    pathCurve.setTarget(transform ? &transform->transform.get().translation : nullptr);
}

// The textures are held weakly, so they are locked again at each use and may come back null.
void MovingPlatformComponent::ReloadResources() {
    activeTexture = GraphicsSystem::getTexture(activeTextureName);
    inactiveTexture = GraphicsSystem::getTexture(inactiveTextureName);
}

std::shared_ptr<PathComponent> MovingPlatformComponent::Path() const {
    const std::shared_ptr<Entity> path = pathObject.get().getEntity();
    return path ? path->GetComponent<PathComponent>() : nullptr;
}

std::shared_ptr<Entity> MovingPlatformComponent::Child(const std::string& name) const {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    return hierarchy ? hierarchy->FindChild(name) : nullptr;
}

// Expired riders are skipped but stay in the list; MoveRiders and RemoveRider do the erasing.
std::vector<std::shared_ptr<Entity>> MovingPlatformComponent::getRiders() const {
    std::vector<std::shared_ptr<Entity>> live;
    for (const std::weak_ptr<Entity>& rider : riders)
        if (const std::shared_ptr<Entity> entity = rider.lock())
            live.push_back(entity);
    return live;
}

void MovingPlatformComponent::SetLook(bool lit) {
    const auto glow = GetOwnerComponent<GlowRenderableComponent>();
    if (!glow)
        return;
    glow->SetTexture((lit ? activeTexture : inactiveTexture).lock());
    glow->render_glow = lit && !cityPlatform;
}

void MovingPlatformComponent::SetLightsActive(bool on) {
    if (const auto glow = GetOwnerComponent<GlowRenderableComponent>())
        glow->active = on;
    const std::shared_ptr<Entity> light = Child("light");
    if (const auto glowLight = light ? light->GetComponent<GlowLightComponent>() : nullptr)
        glowLight->active = on;
}

void MovingPlatformComponent::InitializeEnter() {
    ChangeState(alwaysActive.get() ? "Cycle" : "Inactive");
    const std::shared_ptr<PathComponent> path = Path();
    // With fewer than two nodes there is nowhere to go: the missing nodes would read as the origin.
    if (!path || path->GetNodeCount() < 2) {
        // This request comes after the one above and replaces the choice between Cycle and
        // Inactive.
        ChangeState("Idle");
        return;
    }
    firstNode = path->GetNodePosition(0);
    nodeIndex = 0;
    step = 1;
    loopCompleted = false;
    // The first segment runs from node 0 to itself in no time. It puts the platform on the path
    // and, on finishing, lets NextSegment pick the first real segment, from node 0 to node 1.
    pathCurve.SetFirstFrame(firstNode, firstNode, 0.0f, true);
    pathCurve.frames[0].time = 0.0f;
    pathCurve.Restart();
}

void MovingPlatformComponent::IdleEnter() {
    const std::shared_ptr<Entity> light = Child("light");
    if (const auto renderable = light ? light->GetComponent<RenderableComponent>() : nullptr)
        renderable->setVisible(false);
}

void MovingPlatformComponent::InactiveEnter() {
    SetLook(false);
    // The platform is put on node 0 directly, not through MoveRiders, so riders are not shifted by
    // this step.
    if (const auto transform = GetOwnerComponent<TransformComponent>())
        if (const std::shared_ptr<PathComponent> path = Path())
            transform->transform.get().translation = path->GetNodePosition(0);
    lights.StartFadeOut();
    SetLightsActive(false);
}

// Only the alpha curve runs at rest; the scale curve is advanced in Cycle alone.
void MovingPlatformComponent::InactiveUpdate() {
    if (lights.isBound())
        lights.alphaCurve.Update(lastUpdateEvent.dt);
}

// Measures one whole cycle, which NextSegment uses to share out the travel time. Nodes (0,0),
// (30,0) and (30,40) give 70 one way; a loop adds the closing 50 for 120, while going back and
// forth doubles it to 140.
void MovingPlatformComponent::CycleEnter() {
    SetLook(true);
    lights.StartLightOn();
    totalPathLength = 0.0f;
    const std::shared_ptr<PathComponent> path = Path();
    const unsigned count = path ? path->GetNodeCount() : 0u;
    for (unsigned i = 1; i < count; ++i)
        totalPathLength += (path->GetNodePosition(i) - path->GetNodePosition(i - 1)).Length();
    // Leaves before count - 1 below, which would wrap round for an unsigned zero.
    if (count == 0)
        return;
    if (loop.get())
        totalPathLength += (path->GetNodePosition(0) - path->GetNodePosition(count - 1)).Length();
    else
        totalPathLength *= 2.0f;
}

void MovingPlatformComponent::CycleUpdate() {
    const std::shared_ptr<PathComponent> path = Path();
    if (!path)
        return;
    const float dt = lastUpdateEvent.dt;
    if (lights.isBound()) {
        lights.alphaCurve.Update(dt);
        lights.scaleCurve.Update(dt);
        // The glow and the light become active only when both curves have run out.
        if (lights.alphaCurve.isFinished() && lights.scaleCurve.isFinished())
            SetLightsActive(true);
    }
    const auto transform = GetOwnerComponent<TransformComponent>();
    if (!transform)
        return;
    // The curve writes the transform itself, so the displacement has to be found from the position
    // before and after its update.
    const Vector2 old = transform->transform.get().translation;
    pathCurve.Update(dt);
    const Vector2 delta = transform->transform.get().translation - old;
    MoveRiders(delta);
    // Riders have already received the last piece of the finished segment. When the cycle is over
    // the state has changed, so the engines are not tilted.
    if (pathCurve.isFinished() && !NextSegment(*path))
        return;
    if (cityPlatform)
        TiltEngines(delta);
}

// On entry nodeIndex is the node just reached, and j becomes the next one. A loop of three nodes
// goes 0, 1, 2, 0; back and forth goes 0, 1, 2, 1, 0.
bool MovingPlatformComponent::NextSegment(PathComponent& path) {
    const int count = static_cast<int>(path.GetNodeCount());
    const int i = nodeIndex;
    int j = i + step;
    if (loop.get()) {
        // The flag is set when the closing segment begins, so this test first succeeds once that
        // segment has ended at node 0. nodeIndex is then 0, ready for the next cycle.
        if (!alwaysActive.get() && loopCompleted) {
            ChangeState("Inactive");
            loopCompleted = false;
            return false;
        }
        if (j >= count) {
            j = 0;
            loopCompleted = true;
        }
    } else {
        // Back at node 0 with step -1, j is -1 and the cycle ends. Flipping the step to 1 makes
        // the next cycle set out towards node 1.
        if (!alwaysActive.get() && j < 0) {
            ChangeState("Inactive");
            step = -step;
            return false;
        }
        // Turns round at either end: with three nodes, i = 2 and step 1 give j = 3, so the step
        // becomes -1 and j becomes 1. This needs at least two nodes, which InitializeEnter checks.
        if (j >= count || j < 0) {
            step = -step;
            j = i + step;
        }
    }
    const Vector2 from = path.GetNodePosition(static_cast<unsigned>(i));
    const Vector2 to = path.GetNodePosition(static_cast<unsigned>(j));
    const float length = (to - from).Length();
    float duration = 0.0f;
    // With no travel time set, speed decides the duration. Otherwise each segment gets its share
    // by length: 30 out of a cycle of 140 with travel time 14 lasts 3.
    if (math::IsNearZero(travelTime.get())) {
        float speed = 0.0f;
        // The path's child at index i is taken as node i, so the speed comes from the node being
        // left, not the one ahead.
        const auto hierarchy = path.GetOwnerComponent<ObjectHierarchyComponent>();
        if (hierarchy && static_cast<std::size_t>(i) < hierarchy->children.size())
            if (const auto node =
                    hierarchy->children[static_cast<std::size_t>(i)]->GetComponent<PathNodeComponent>())
                speed = node->data.get();
        // A node speed near zero means the authored velocity applies. A length of 200 at speed 50
        // then lasts 4.
        velocity.get() = math::IsNearZero(speed) ? initialVelocity : speed;
        duration = length / velocity.get();
    } else if (totalPathLength > 0.0f) {
        // A path of length 0 has no share to give out.
        duration = length / totalPathLength * travelTime.get();
    }
    // The comparison also turns a negative or NaN duration into 0.
    pathCurve.SetFirstFrame(from, to, duration > 0.0f ? duration : 0.0f, true);
    pathCurve.Restart();
    // From here on nodeIndex names the segment's destination, although the platform has yet to
    // travel there.
    nodeIndex = j;
    return true;
}

void MovingPlatformComponent::MoveRiders(const Vector2& delta) {
    const auto own = GetOwnerComponent<CollisionComponent>();
    for (auto rider = riders.begin(); rider != riders.end();) {
        const std::shared_ptr<Entity> entity = rider->lock();
        // Dead or expired riders are dropped here. Erasing returns the next iterator, so only the
        // paths that keep a rider advance it.
        if (!entity || !entity->isAlive()) {
            rider = riders.erase(rider);
            continue;
        }
        // The player must still be touching the platform at each update to be carried, and is
        // dropped if either collider is missing. Other riders stay until they die or their
        // contact's end removes them.
        if (entity->getName() == "red_davide") {
            const auto collision = entity->GetComponent<CollisionComponent>();
            if (!own || !collision || !own->IsCollidingWith(collision)) {
                rider = riders.erase(rider);
                continue;
            }
        }
        if (const auto transform = entity->GetComponent<TransformComponent>())
            transform->transform.get().translation += delta;
        ++rider;
    }
}

// An entity listed twice would be moved by the displacement twice per update.
void MovingPlatformComponent::AddRider(const std::shared_ptr<Entity>& entity) {
    for (const std::weak_ptr<Entity>& rider : riders)
        if (rider.lock() == entity)
            return;
    riders.push_back(entity);
}

// Expired entries are swept out along with the one asked for.
void MovingPlatformComponent::RemoveRider(const std::shared_ptr<Entity>& entity) {
    std::erase_if(riders, [&entity](const std::weak_ptr<Entity>& rider) {
        const std::shared_ptr<Entity> locked = rider.lock();
        return !locked || locked == entity;
    });
}
