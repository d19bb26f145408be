/*
 * A small state machine that reuses insect objects instead of making one per flight. Idle advances
 * the screen insects and counts down the wait; when the wait is over, the spawn state draws a new
 * one, asks for Idle again and launches parked insects. An insect's path.active flag tells whether
 * it is taken, and both the update and the spawning go by it. Clearing spawning_enabled stops
 * launches while the waits go on; setting stop_when_done lets the insects in flight land and then
 * switches the component off.
 */
#include "game/ambient/ScreenInsectsSystemComponent.h"

#include "engine/Engine.h"
#include "foundation/Log.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"
#include "sound/SoundComponent.h"

#include <cmath>

namespace {

// The cosine ease-in: slow off the edge, fast across.
constexpr unsigned char kEaseIn = 3;

float Draw() {
    return static_cast<float>(platform::Random());
}

void Redraw(CoolDown& timer, const Min_Max<float>& range) {
    timer.duration = range.GetRandom();
    timer.Reset();
}

void Hide(const std::shared_ptr<Entity>& insect) {
    if (const std::shared_ptr<RenderableComponent> look = insect->GetComponent<RenderableComponent>())
        look->setVisible(false);
}

} // namespace

std::shared_ptr<IClonable> ScreenInsectsSystemComponent::Clone() const {
    return CloneOf(*this);
}

void ScreenInsectsSystemComponent::Load(const Json::Value& value) {
    Utils::LoadMinMax("screen_insect_time", screen_insect_time, value);
    Utils::LoadMinMax("level_insect_time", level_insect_time, value);
    Utils::LoadMinMax("interp_screen", interp_screen, value);
    Utils::LoadValue(value["pecentage_spawn_two"], pecentage_spawn_two);
    Utils::LoadValue(value["insec_pool"], insec_pool);
}

void ScreenInsectsSystemComponent::Initialize() {
    AddState(this, "Idle", nullptr, &ScreenInsectsSystemComponent::IdleUpdate, nullptr);
    // The spawn states run ParkedCheck as their update, so insects in flight still move in a frame
    // where such a state is current.
    AddState(this, "SpawnLevelInsect", &ScreenInsectsSystemComponent::SpawnLevelEnter,
             &ScreenInsectsSystemComponent::ParkedCheck, nullptr);
    AddState(this, "SpawnScreenInsect", &ScreenInsectsSystemComponent::SpawnScreenEnter,
             &ScreenInsectsSystemComponent::ParkedCheck, nullptr);
    SetInitialState("Idle");
    level_timer.duration = level_insect_time.GetRandom();
    screen_timer.duration = screen_insect_time.GetRandom();
    if (GraphicsSystem* graphics = Engine::find<GraphicsSystem>())
        camera = graphics->getCamera("MainCamera");
    // insec_pool is read here and not again, so it must be loaded before this call; a later change
    // does not resize the pools.
    FillPool(screen_pool, "zz_screen_insect");
    FillPool(level_pool, "zz_level_insect");
}

void ScreenInsectsSystemComponent::FillPool(std::vector<Insect>& pool, const char* archetype) {
    pool.reserve(pool.size() + insec_pool);
    for (unsigned i = 0; i < insec_pool; ++i) {
        const std::shared_ptr<Entity> object = Factory::CreateArchetype(archetype, true);
        const std::shared_ptr<TransformComponent> place =
            object ? object->GetComponent<TransformComponent>() : nullptr;
        // The first object that cannot be used ends the filling; insects already in the pool stay
        // in use.
        if (!place || !object->GetComponent<RenderableComponent>()) {
            if (object)
                object->Destroy();
            Warn(std::string("needs the archetype \"") + archetype +
                 "\" with a transform and a renderable; its pool stays short");
            return;
        }
        Hide(object);
        Insect insect;
        insect.entity = object;
        insect.path.AddKeyFrame(Vector2(), Vector2(), 0.0f);
        // The target lies in the insect's transform, not in the pool, so moving the entry into the
        // vector leaves the pointer valid.
        insect.path.setTarget(&place->transform.value.translation);
        insect.path.setInterpFunction(kEaseIn);
        insect.path.setActive(false);
        pool.push_back(std::move(insect));
    }
}

void ScreenInsectsSystemComponent::SetScreenInsectTime(float min, float max) {
    screen_insect_time = Min_Max<float>(min, max);
    // The timer gets a new duration but no Reset, unlike in Redraw.
    screen_timer.duration = screen_insect_time.GetRandom();
}

bool ScreenInsectsSystemComponent::UpdateScreenInsects(float dt) {
    // Cleared by any insect that was active at the start of the step, so the step in which the
    // last one lands still returns false and the next one returns true.
    bool allParked = true;
    for (Insect& insect : screen_pool) {
        if (!insect.path.active)
            continue;
        allParked = false;
        // A gone insect would be written through its path's raw target.
        const std::shared_ptr<Entity> object = insect.entity.lock();
        if (!object) {
            insect.path.setActive(false);
            continue;
        }
        insect.path.Update(dt);
        if (insect.path.isFinished()) {
            insect.path.setActive(false);
            Hide(object);
        }
    }
    return allParked;
}

bool ScreenInsectsSystemComponent::ScreenSpawnPoint(Vector2& start, Vector2& dir) {
    // A draw of 32767 gives an angle of about 6.283, a full turn, and a radius of 200; a draw of 0
    // gives angle 0 and radius 100.
    const float angle = Draw() / 5215.03f;
    const float r = Draw() / 327.67f + 100.0f;
    const Vector2 aim(r * std::cos(angle), r * std::sin(angle));
    // Four bands of 25 pick the edge. The place along it stays clear of the corners: y runs from
    // 324 down to -324 on the sides, x from -576 to 576 on the other two edges.
    const float f = Draw() / 327.67f;
    if (f < 25.0f)
        start = Vector2(-640.0f, 324.0f - Draw() * 648.0f / 32767.0f);
    else if (f < 50.0f)
        start = Vector2(640.0f, 324.0f - Draw() * 648.0f / 32767.0f);
    else if (f < 75.0f)
        start = Vector2(Draw() * 1152.0f / 32767.0f - 576.0f, 360.0f);
    else
        start = Vector2(Draw() * 1152.0f / 32767.0f - 576.0f, -360.0f);
    dir = aim - start;
    const float length = dir.Length();
    // Makes the direction one unit long, with a zero vector in place of a division by almost
    // nothing. With draws from 0 to 32767 the start is at least 360 from the centre and the aim at
    // most 200, so the length is 160 or more.
    dir = length > -0.00001f && length < 0.00001f ? Vector2() : dir * (1.0f / length);
    return true;
}

bool ScreenInsectsSystemComponent::LevelSpawnPoint(Vector2& start, Vector2& dir) {
    const std::shared_ptr<Camera> view = camera.lock();
    if (!view) {
        Warn("finds no \"MainCamera\" for a level insect; none flies");
        return false;
    }
    ScreenSpawnPoint(start, dir);
    start = view->ViewToWorld(start);
    return true;
}

// Launches the first parked insect whose object still exists. With none free nothing happens, and
// a failed start point returns before the path is touched, so that insect stays parked.
void ScreenInsectsSystemComponent::SpawnInsect(std::vector<Insect>& pool, SpawnPoint point) {
    if (!spawning_enabled)
        return;
    for (Insect& insect : pool) {
        if (insect.path.active)
            continue;
        const std::shared_ptr<Entity> object = insect.entity.lock();
        if (!object)
            continue;
        Vector2 start;
        Vector2 dir;
        if (!(this->*point)(start, dir))
            return;
        const float time = interp_screen.GetRandom();
        // The line begins 256 units behind the edge and ends 2560 ahead of it: from (-640, 0) with
        // direction (1, 0) it runs from x -896 to x 1920, out of sight at both ends.
        insect.path.SetFirstFrame(start - dir * 256.0f, start + dir * 2560.0f, time, false);
        insect.path.Restart();
        if (const std::shared_ptr<RenderableComponent> look = object->GetComponent<RenderableComponent>()) {
            // Bit 0 is set for flight towards smaller x and cleared otherwise, with the other bits
            // kept: 2 becomes 3, and 3 becomes 2 again.
            look->flip_axis.value = dir.x < 0.0f ? (look->flip_axis.value | 1) : (look->flip_axis.value & ~1);
            look->setVisible(true);
        }
        if (const std::shared_ptr<SoundComponent> sound = object->GetComponent<SoundComponent>())
            sound->Play("Insect_Fly");
        else
            Warn("has an insect without a sound component; it flies silently");
        return;
    }
}

void ScreenInsectsSystemComponent::ParkedCheck() {
    // The update must stay on the left of the &&: behind stop_when_done it would be skipped in
    // normal running and the insects would hang still.
    if (UpdateScreenInsects(lastUpdateEvent.dt) && stop_when_done)
        SetActive(false);
}

void ScreenInsectsSystemComponent::IdleUpdate() {
    ParkedCheck();
    level_timer.Update(lastUpdateEvent.dt);
    screen_timer.Update(lastUpdateEvent.dt);
    if (screen_timer.ready && !stop_when_done)
        ChangeState("SpawnScreenInsect");
}

void ScreenInsectsSystemComponent::SpawnScreenEnter() {
    // The wait is renewed before the return to Idle, where a timer still ready would start another
    // spawn at once.
    Redraw(screen_timer, screen_insect_time);
    ChangeState("Idle");
    // The draw is scaled to 0 to 100, so a value of 30 passes for draws up to 9830. This is the
    // extra insect; the call below is made either way.
    if (pecentage_spawn_two >= Draw() / 327.67f)
        SpawnInsect(screen_pool, &ScreenInsectsSystemComponent::ScreenSpawnPoint);
    SpawnInsect(screen_pool, &ScreenInsectsSystemComponent::ScreenSpawnPoint);
}

void ScreenInsectsSystemComponent::SpawnLevelEnter() {
    Redraw(level_timer, level_insect_time);
    ChangeState("Idle");
    SpawnInsect(level_pool, &ScreenInsectsSystemComponent::LevelSpawnPoint);
}

// One flag serves all messages: after the first warning, the others are silent too, whatever they
// say.
void ScreenInsectsSystemComponent::Warn(const std::string& what) {
    if (warned)
        return;
    warned = true;
    GetLogStream() << "WARNING ScreenInsectsSystemComponent: " << what << "." << std::endl;
}
