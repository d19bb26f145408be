/*
 * Runs several particle emitters as one renderable. Load and the copy constructor fill the list.
 * After that, Update places the emitters at the owner, lets them emit and tests whether all have
 * finished, while Draw passes each one the view and the sprite offset. UpdateEmitters is the other
 * way to drive them: it calls each emitter's own Update, which also ages the particles, and it
 * neither runs callbacks nor destroys the owner. The setters act on the emitters held at that
 * moment, so an emitter loaded later does not receive them.
 */
#include "graphics/ParticleSystemComponent.h"

#include "foundation/CallBack.h"
#include "foundation/Log.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/ParticleEmitter.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

namespace {

// "#1CircularParticleEmitter" names a CircularParticleEmitter: the prefix lets one object hold
// several emitters of a class. "#" alone names nothing.
std::string EmitterClassName(const std::string& key) {
    if (key.empty() || key[0] != '#')
        return key;
    // Exactly two characters are dropped, so the mark after "#" is a single one: "#12X" would give
    // "2X". A key of one or two characters gives an empty name.
    return key.size() > 2 ? key.substr(2) : std::string();
}

} // namespace

ParticleSystemComponent::ParticleSystemComponent() : RenderableComponent("ParticleSystemComponent") {}

ParticleSystemComponent::ParticleSystemComponent(const ParticleSystemComponent& other)
    : RenderableComponent(other), destroy_when_finished(other.destroy_when_finished) {
    emitters.reserve(other.emitters.size());
    for (const std::shared_ptr<ParticleEmitter>& source : other.emitters) {
        // Each copy gets its own emitters, so two systems do not share pools or emission state. An
        // emitter that cannot be cloned is left out, and the copy then holds fewer.
        std::shared_ptr<ParticleEmitter> copy = ParticleEmitter::CloneEmitter(source);
        if (!copy)
            continue;
        copy->Initialize();
        emitters.push_back(std::move(copy));
    }
    if (emitters.size() == 1)
        SetTexture(emitters.front()->getTexture());
}

std::shared_ptr<IClonable> ParticleSystemComponent::Clone() const {
    return CloneOf(*this);
}

void ParticleSystemComponent::Load(const Json::Value& value) {
    RenderableComponent::Load(value["RenderableComponent"]);
    // The current value is the default, so a record without this key leaves the setting as it was.
    destroy_when_finished = value.get("destroy_when_finished", destroy_when_finished).asBool();
    const Json::Value& records = value["emitters"];
    if (!records.isObject())
        return;
    for (const std::string& key : records.getMemberNames()) {
        std::shared_ptr<ParticleEmitter> emitter =
            Factory::CreateObject<ParticleEmitter>(EmitterClassName(key));
        if (!emitter) {
            GetLogStream() << "WARNING ParticleSystemComponent::Load: "
                           << "Could not create a " << key << std::endl;
            // One unknown class costs only its own emitter; the remaining records still load.
            continue;
        }
        emitter->Load(records[key]);
        emitters.push_back(std::move(emitter));
    }
}

Json::Value ParticleSystemComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["destroy_when_finished"] = destroy_when_finished;
    Json::Value records(Json::objectValue);
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters)
        records[ParticleEmitter::BareClassName(*emitter)] = emitter->Save();
    value["emitters"] = records;
    return value;
}

void ParticleSystemComponent::PlaceEmitters() {
    // Without a transform the emitters stay where they were last put.
    const std::shared_ptr<TransformComponent> placement = transformComponent.lock();
    if (!placement)
        return;
    const Transform world = placement->getWorldTransform();
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters) {
        emitter->setPosition(world.translation);
        emitter->SetOrientation(world.orientation);
    }
}

void ParticleSystemComponent::Update(const LogicUpdateEvent& event) {
    PlaceEmitters();
    // Starting from true means a system with no emitters counts as finished on its first update.
    bool allFinished = true;
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters) {
        // A persistent emitter goes on emitting whatever isFinished says. An inactive one that is
        // not finished emits nothing, yet still holds back the callbacks and the destruction.
        if (emitter->active && (emitter->persistent || !emitter->isFinished())) {
            // The step is stored even while emit is off, because Draw is passed no time of its
            // own.
            emitter->setDt(event.dt);
            if (emitter->emit)
                emitter->UpdateEmission(event.dt);
        }
        if (!emitter->isFinished())
            allFinished = false;
    }
    if (!allFinished)
        return;
    // The loop runs over a copy of the list, because a callback may call AddCallBack, and growing
    // the vector during the loop would invalidate its iterators.
    for (const std::shared_ptr<CallBack>& callBack : std::vector<std::shared_ptr<CallBack>>(callbacks))
        callBack->Call();
    // Destruction comes last, after every callback has run.
    if (destroy_when_finished)
        if (const std::shared_ptr<Entity> owner = getOwner())
            owner->Destroy(true);
}

void ParticleSystemComponent::Draw(const Matrix3& view) {
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters)
        emitter->Draw(view, offset);
}

std::shared_ptr<ParticleEmitter> ParticleSystemComponent::getFirstEmitter() const {
    return emitters.empty() ? nullptr : emitters.front();
}

void ParticleSystemComponent::AddCallBack(std::shared_ptr<CallBack> callBack) {
    callbacks.push_back(std::move(callBack));
}

void ParticleSystemComponent::setEmit(bool value) {
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters) {
        emitter->emit = value;
        emitter->setRemaining(0);
    }
}

void ParticleSystemComponent::setPersistent(bool value) {
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters)
        emitter->persistent = value;
}

void ParticleSystemComponent::Reset() {
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters)
        emitter->Reset();
}

void ParticleSystemComponent::KillParticles() {
    // Only the pool is emptied; emission state is untouched, so an emitter that is still emitting
    // fills it again.
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters)
        emitter->getPool().setLiveCount(0);
}

void ParticleSystemComponent::ScaleParticles(float factor) {
    // The factor works on the stored ranges, so calls compound: 1 to 3 scaled by 2 becomes 2 to 6,
    // and a second call makes it 4 to 12.
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters)
        for (Min_Max<Vector2>* range : {&emitter->scale_start, &emitter->scale_end}) {
            range->min *= factor;
            range->max *= factor;
        }
}

// Calling this as well as Update in one frame would emit twice.
void ParticleSystemComponent::UpdateEmitters(const LogicUpdateEvent& event) {
    PlaceEmitters();
    for (const std::shared_ptr<ParticleEmitter>& emitter : emitters)
        emitter->Update(event);
}
