/*
 * Alternates between two states: entering "Emit" releases one waiting seed and draws the next
 * interval, and "Idle" steps the seeds until that interval has passed. Initialize picks the
 * settings for the application's current state and builds the pool only when an entry matches and
 * allows emitting. Seeds are held weakly, so each use locks them and passes over those that are
 * gone. A pause flag set by events decides whether the logic event drives the machine and the
 * bodies.
 */
#include "game/ambient/DandelionSystemComponent.h"

#include "app/Application.h"
#include "app/Input.h"
#include "foundation/Log.h"
#include "game/ambient/DandelionComponent.h"
#include "game/ui/PauseEvents.h"
#include "graphics/AnimationComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Random.h"

namespace {

// The developer's key that releases a seed at once.
constexpr unsigned char kKeyV = 0x56;

bool WentDown(unsigned char key) {
    const auto& current = KeyStates().keyboard.current;
    return key < current.size() && current[key] == kKeyPressed;
}

// Accepts null, so the result of locking an expired pool entry can be passed straight in.
std::shared_ptr<Entity> OwnerOf(const std::shared_ptr<DandelionComponent>& seed) {
    return seed ? seed->getOwner() : nullptr;
}

} // namespace

void DandelionSystemComponent::LevelData::Load(const Json::Value& value) {
    Utils::LoadValue(value["level"], level);
    // Only recorded here, because the warning is due just for the entry that the running level
    // really uses. The range keeps its default of [1, 3].
    time_missing = Utils::IsMissing(value["time_to_emit"]);
    if (!time_missing)
        time_to_emit.Load(value["time_to_emit"]);
    Utils::LoadValue(value["emit"], emit);
}

Json::Value DandelionSystemComponent::LevelData::Save() const {
    Json::Value out(Json::objectValue);
    out["level"] = level;
    out["time_to_emit"] = time_to_emit.Save();
    out["emit"] = emit;
    return out;
}

std::shared_ptr<IClonable> DandelionSystemComponent::Clone() const {
    return CloneOf(*this);
}

void DandelionSystemComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["pool_size"], pool_size);
    Utils::LoadValue(value["percentageRL"], percentageRL);
    for (const Json::Value& entry : value["level_dependent_time_to_emit"]) {
        LevelData data;
        data.Load(entry);
        level_dependent_time_to_emit.push_back(std::move(data));
    }
}

// Subscribes, sets up the states and applies the first entry whose level equals the current state
// name; later entries for the same level are ignored. With no match there is no pool, so nothing
// is released.
void DandelionSystemComponent::Initialize() {
    if (const std::shared_ptr<Entity> owner = getOwner()) {
        kesh::ListenerHandler& listener = owner->getEventListener();
        listener.Subscribe<DandelionSystemComponent, const LogicUpdateEvent>(
            this, &DandelionSystemComponent::OnLogicUpdate);
        listener.Subscribe<DandelionSystemComponent, const PauseStartedEvent>(
            this, &DandelionSystemComponent::OnPauseStarted);
        listener.Subscribe<DandelionSystemComponent, const PauseEndedEvent>(
            this, &DandelionSystemComponent::OnPauseEnded);
    }
    AddState(this, "Idle", &DandelionSystemComponent::IdleEnter, &DandelionSystemComponent::IdleUpdate,
             nullptr);
    AddState(this, "Emit", &DandelionSystemComponent::EmitEnter, nullptr, nullptr);
    SetInitialState("Emit");
    const std::string state = Application::Exists() ? Application::getInstance().getCurrentStateName() : "";
    for (const LevelData& data : level_dependent_time_to_emit) {
        if (data.level != state)
            continue;
        time_to_emit = data.time_to_emit;
        if (data.time_missing)
            Warn("the entry of \"" + state + "\" gives no \"time_to_emit\"; it reads [1, 3]");
        // A level that forbids seeds switches the system off before any object is made.
        if (!data.emit) {
            SetActive(false);
            return;
        }
        MakePool();
        return;
    }
}

// Stops at the first seed that cannot be made or lacks a needed component. Those already made stay
// in use, so the pool may hold fewer than pool_size.
void DandelionSystemComponent::MakePool() {
    pool.reserve(pool_size);
    for (unsigned i = 0; i < pool_size; ++i) {
        const std::shared_ptr<Entity> object = Factory::CreateArchetype("zz_dandelion", true);
        if (!object) {
            Warn("cannot make \"zz_dandelion\"; the pool stays short");
            break;
        }
        const std::shared_ptr<DandelionComponent> seed = object->GetComponent<DandelionComponent>();
        const std::shared_ptr<RenderableComponent> look = object->GetComponent<RenderableComponent>();
        if (!seed || !look || !object->GetComponent<PhysicsComponent>() ||
            !object->GetComponent<AnimationComponent>()) {
            // The object exists already, so it has to be removed rather than left in the level
            // outside the pool.
            object->Destroy();
            Warn("needs \"zz_dandelion\" with a seed, a body, an animation and a renderable; the pool "
                 "stays short");
            break;
        }
        // Maps the random number to 0..100, so about 60 in 100 seeds go to the front layer: 16384
        // gives about 50 and qualifies, 9830 gives about 30 and does not.
        if (static_cast<float>(platform::Random()) / 327.67f > 40.0f)
            look->SetSpriteLayer(std::string("FrontProp"));
        pool.push_back(seed);
        camera = look->getCamera();
    }
}

// Gives null when the pool is empty, or when the camera has gone and the first seed can no longer
// supply one.
std::shared_ptr<Camera> DandelionSystemComponent::GetCamera() {
    if (camera.expired() && !pool.empty())
        if (const std::shared_ptr<Entity> first = OwnerOf(pool.front().lock()))
            if (const std::shared_ptr<RenderableComponent> look = first->GetComponent<RenderableComponent>())
                camera = look->getCamera();
    return camera.lock();
}

Vector2 DandelionSystemComponent::GetSpawnPoint(bool& fromLeft) {
    // Gives a whole number from 0 to 100. With percentageRL at 40, 0 to 19 picks the left edge, 20
    // to 39 the right edge and the rest the top.
    const int r = platform::Random() / 327;
    Vector2 point;
    if (percentageRL * 0.5f > static_cast<float>(r)) {
        // View coordinates have their origin at the centre: the sides lie at x = -640 and 640,
        // with y anywhere from -360 to 360.
        point = Vector2(-640.0f, static_cast<float>(platform::Random()) * 720.0f / 32767.0f - 360.0f);
        fromLeft = true;
    } else if (percentageRL > static_cast<float>(r)) {
        point = Vector2(640.0f, static_cast<float>(platform::Random()) * 720.0f / 32767.0f - 360.0f);
        fromLeft = false;
    } else {
        // The top edge uses only x from -512 to 512. A seed from the left half travels right and
        // one from the right half travels left, so both head inwards.
        point = Vector2(static_cast<float>(platform::Random()) * 1024.0f / 32767.0f - 512.0f, 360.0f);
        fromLeft = point.x < 0.0f;
    }
    const std::shared_ptr<Camera> view = GetCamera();
    return view ? view->ViewToWorld(point) : point;
}

// Seeds do not register themselves with the state-machine system, so this call is what advances
// them. They get the system's own last time step, and inactive ones are skipped.
void DandelionSystemComponent::UpdateDandelions() {
    const LogicUpdateEvent event(lastUpdateEvent.dt, lastUpdateEvent.frame);
    for (const std::weak_ptr<DandelionComponent>& entry : pool)
        if (const std::shared_ptr<DandelionComponent> seed = entry.lock())
            if (seed->isActive())
                seed->StateMachineComponent::Update(event);
}

// Leaves the duration alone: EmitEnter has set it just before asking for this state.
void DandelionSystemComponent::IdleEnter() {
    emit_timer.ready = false;
    emit_timer.elapsed = 0.0f;
}

void DandelionSystemComponent::IdleUpdate() {
    UpdateDandelions();
    emit_timer.Update(lastUpdateEvent.dt);
    if (emit_timer.ready)
        ChangeState("Emit");
    if (WentDown(kKeyV))
        ChangeState("Emit");
}

void DandelionSystemComponent::EmitEnter() {
    // "Emit" has no update function, so the seeds get their step on entry instead.
    UpdateDandelions();
    // Without a camera no spawn point can be placed in the world, so the machine stays in "Emit".
    // This is also where it rests when the pool is empty.
    if (!GetCamera())
        return;
    for (const std::weak_ptr<DandelionComponent>& entry : pool) {
        const std::shared_ptr<DandelionComponent> seed = entry.lock();
        const std::shared_ptr<Entity> object = OwnerOf(seed);
        // Only a seed that has finished its flight may be reused. If none is waiting, nothing is
        // released this time, but a new interval is still drawn.
        if (!object || !seed->IsCurrentState("Inactive"))
            continue;
        bool fromLeft = false;
        const Vector2 point = GetSpawnPoint(fromLeft);
        if (const std::shared_ptr<TransformComponent> place = object->GetComponent<TransformComponent>())
            place->transform.value.translation = point;
        // Must be set before the state change, because the seed's impulse reads it to choose its
        // direction.
        seed->from_left = fromLeft;
        seed->ChangeState("Active");
        break;
    }
    emit_timer.duration = time_to_emit.GetRandom();
    ChangeState("Idle");
}

void DandelionSystemComponent::OnLogicUpdate(const LogicUpdateEvent& event) {
    // Outside a pause the machine is not driven from here, so that it isn't stepped twice.
    if (!paused)
        return;
    if (isActive())
        StateMachineComponent::Update(event);
    // Bodies are stepped for every living seed, waiting ones included. Without this the states
    // would run on during a pause while the seeds hung still.
    for (const std::weak_ptr<DandelionComponent>& entry : pool)
        if (const std::shared_ptr<Entity> object = OwnerOf(entry.lock()))
            if (const std::shared_ptr<PhysicsComponent> body = object->GetComponent<PhysicsComponent>())
                body->Update(event);
}

void DandelionSystemComponent::OnPauseStarted(const PauseStartedEvent&) {
    paused = true;
}

void DandelionSystemComponent::OnPauseEnded(const PauseEndedEvent&) {
    paused = false;
}

// Gives one warning per component: after a missing "time_to_emit" has been reported, a failure in
// MakePool stays silent.
void DandelionSystemComponent::Warn(const std::string& what) {
    if (warned)
        return;
    warned = true;
    GetLogStream() << "WARNING DandelionSystemComponent: " << what << "." << std::endl;
}
