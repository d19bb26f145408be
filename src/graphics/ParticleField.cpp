/*
 * Creates an entity whose particles fill a rectangle from the first frame it is seen. It writes
 * the same kind of JSON record a scene would hold, loads that into a prototype, clones and
 * registers the copy, then runs the emitter for one lifetime before returning.
 */
#include "graphics/ParticleField.h"

#include "engine/Engine.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include <cmath>

namespace {

Json::Value Pair(float min, float max) {
    Json::Value pair(Json::arrayValue);
    pair.append(min);
    pair.append(max);
    return pair;
}

Json::Value Placement(const Vector2& at) {
    Json::Value transform(Json::objectValue);
    transform["translation"] = Pair(at.x, at.y);
    transform["scale"] = Pair(1, 1);
    transform["orientation"] = 0;
    return transform;
}

// A key of "lifetime" becomes lifetime_min and lifetime_max, the form a range takes in an
// emitter's record.
void Range(Json::Value& record, const std::string& key, const Json::Value& min, const Json::Value& max) {
    record[key + "_min"] = min;
    record[key + "_max"] = max;
}

Json::Value Emitter(unsigned rate, const std::string& textureName, const Vector2& size, float lifetime) {
    Json::Value emitter(Json::objectValue);
    emitter["active"] = true;
    emitter["emit"] = true;
    // A persistent emitter never counts down, which is why no particles_to_emit is given.
    emitter["persistent"] = true;
    // Local particles follow the entity when it moves.
    emitter["emit_in_world"] = false;
    emitter["transform"] = Placement(Vector2());
    emitter["g_texture"] = textureName;
    emitter["blend_mode"] = 0;
    // Equal ends leave nothing to chance: with a fixed rate and a fixed lifetime, births can
    // balance deaths.
    Range(emitter, "emit_rate_per_second", rate, rate);
    Range(emitter, "lifetime", lifetime, lifetime);
    Range(emitter, "scale_start", Pair(32, 32), Pair(32, 32));
    Range(emitter, "scale_end", Pair(32, 32), Pair(32, 32));
    Range(emitter, "velocity_start", 20, 60);
    Range(emitter, "velocity_end", 20, 60);
    Range(emitter, "rotation_speed_start", -2, 2);
    Range(emitter, "rotation_speed_end", -2, 2);
    // The common loader does not read these two keys; they are for the rectangular kind.
    Range(emitter, "square_width", 0, size.x);
    Range(emitter, "square_height", 0, size.y);
    return emitter;
}

} // namespace

std::shared_ptr<Entity> CreateParticleField(unsigned count, const std::string& textureName,
                                            const std::string& layerName, const Vector2& centre,
                                            const Vector2& size, float lifetime) {
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    // Everything is checked before anything is created, so a null result leaves no entity behind.
    // The lifetime test also turns away NaN and guards the division below.
    if (!graphics || !graphics->getSpriteLayer(layerName) || !GraphicsSystem::getTexture(textureName) ||
        !(lifetime > 0.0f))
        return nullptr;
    // Rounded up so that rate times lifetime does not fall short of count: 100 particles living 3
    // seconds need 34 a second, which levels out near 102. A count of 0 gives a rate of 0 and an
    // empty field.
    const auto rate = static_cast<unsigned>(std::ceil(static_cast<float>(count) / lifetime));

    Json::Value file(Json::objectValue);
    file["Entity"]["name"] = "ParticleField";
    Json::Value& components = file["components"];
    components["TransformComponent"] = Placement(centre);
    Json::Value& system = components["ParticleSystemComponent"];
    system["RenderableComponent"]["sprite_layer"] = layerName;
    system["RenderableComponent"]["transform"] = Placement(Vector2());
    system["destroy_when_finished"] = false;
    // The key is the emitter's class name, the form BareClassName produces.
    system["emitters"]["RectangularParticleEmitter"] = Emitter(rate, textureName, size, lifetime);

    // Made as an archetype's copy is made.
    auto prototype = std::make_shared<Entity>();
    prototype->setSelf(prototype);
    prototype->Load(file);
    prototype->ReloadResources();
    std::shared_ptr<Entity> field = prototype->CloneEntity();
    // Owners come first, since a component may ask for its owner while it is being initialised.
    field->SetComponentsOwner();
    field->RegisterAndInitialize();
    Factory::AddObject(field);

    const std::shared_ptr<ParticleSystemComponent> particles = field->GetComponent<ParticleSystemComponent>();
    const std::shared_ptr<ParticleEmitter> emitter = particles->getFirstEmitter();
    // The pool size worked out from rate and lifetime is cut to a whole number and can land just
    // under count.
    if (emitter->getPool().getSlotCount() < count)
        emitter->getPool().Resize(count);
    // One lifetime of frames: from then on as many particles are born as die.
    constexpr float kFrame = 1.0f / 60.0f;
    // A lifetime of 4 seconds makes about 240 steps, all run inside this call, so its cost grows
    // with the lifetime.
    const int frames = static_cast<int>(std::ceil(lifetime / kFrame));
    for (int frame = 0; frame < frames; ++frame)
        particles->UpdateEmitters(LogicUpdateEvent(kFrame, frame));
    return field;
}
