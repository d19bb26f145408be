/*
 * Loads and saves an emitter's settings and turns frame time into new particles. Load fills the
 * ranges and finds the program and mesh, Initialize then finds the texture by its loaded name, and
 * Reset draws a rate and a count and empties the pool. From there UpdateEmission saves up frame
 * time and calls EmitParticle once per interval, which fills a pool slot with values drawn from
 * the ranges. Texture, program and mesh are held weakly, so each use has to lock them and allow
 * for their being gone.
 */
#include "graphics/ParticleEmitter.h"

#include "foundation/JsonUtils.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/Program.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "platform/TypeName.h"

#include <typeinfo>

namespace {

// The pool size the rate and lifetime ask for. Bad data can make it negative, huge or not a
// number, none of which converts to an unsigned: those clamp into its range.
unsigned ExpectedPoolSize(const Min_Max<float>& lifetime, unsigned rate) {
    // Weighted towards the longest lifetime, as slots are held until particles die. Lifetimes of 1
    // to 2 at a rate of 50 give (0.8 * 2 + 0.2 * 1) * 50, about 90 slots.
    const float size = (0.8f * lifetime.max + 0.19999999f * lifetime.min) * static_cast<float>(rate);
    // Negated rather than written as size <= 0, so that a NaN, which is not greater than anything,
    // ends here as well.
    if (!(size > 0.0f))
        return 0;
    // The bound is 2^32, the first value past the unsigned range; 0xFFFFFFFF itself has no exact
    // float and would round up to it.
    if (size >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return static_cast<unsigned>(size);
}

} // namespace

ParticleEmitter::ParticleEmitter() = default;

std::shared_ptr<IClonable> ParticleEmitter::Clone() const {
    // Builds a plain ParticleEmitter whatever the object's real type, so a derived kind has to
    // override this to keep its shape.
    return std::make_shared<ParticleEmitter>(*this);
}

std::shared_ptr<ParticleEmitter>
ParticleEmitter::CloneEmitter(const std::shared_ptr<ParticleEmitter>& emitter) {
    return emitter ? std::dynamic_pointer_cast<ParticleEmitter>(emitter->Clone()) : nullptr;
}

std::string ParticleEmitter::BareClassName(const ParticleEmitter& emitter) {
    // typeid on a reference to a polymorphic class gives the object's real type, so a derived
    // emitter yields its own name.
    const std::string name = platform::ReadableTypeName(typeid(emitter));
    const std::string prefix = "class ";
    // Some compilers put "class " before the name and others do not. Searching back from position
    // 0 matches it at the start only.
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
}

void ParticleEmitter::Load(const Json::Value& value) {
    // Read without a default: a missing key counts as false here, even for active, whose field
    // starts out true.
    emit_in_world = value["emit_in_world"].asBool();
    active = value["active"].asBool();
    persistent = value["persistent"].asBool();
    direction_respect_to_initial = value.get("direction_respect_to_initial", false).asBool();
    transform.Load(value["transform"]);
    emit = value.get("emit", emit).asBool();
    if (value.isMember("orientation_respect_to_dir"))
        orientation_respect_to_dir = value["orientation_respect_to_dir"].asBool();
    // Only the name is taken here; the texture is looked up in Initialize.
    textureName = value["g_texture"].asString();
    program = GraphicsSystem::getProgram("Particles");
    mesh = GraphicsSystem::getMesh("InstanceRender");
    blendMode = Renderer::getBlendMode(value.get("blend_mode", 0u).asUInt());

    Utils::LoadMinMax("particles_to_emit", particles_to_emit, value);
    Utils::LoadMinMax("emit_rate_per_second", emit_rate_per_second, value);
    Utils::LoadMinMax("scale_start", scale_start, value);
    Utils::LoadMinMax("scale_end", scale_end, value);
    Utils::LoadMinMax("color_start", color_start, value);
    Utils::LoadMinMax("color_end", color_end, value);
    Utils::LoadMinMax("velocity_start", velocity_start, value);
    Utils::LoadMinMax("velocity_end", velocity_end, value);
    Utils::LoadMinMax("direction_angle_start", direction_angle_start, value);
    Utils::LoadMinMax("direction_angle_end", direction_angle_end, value);
    Utils::LoadMinMax("lifetime", lifetime, value);
    Utils::LoadMinMax("rotation_speed_start", rotation_speed_start, value);
    Utils::LoadMinMax("rotation_speed_end", rotation_speed_end, value);
    Utils::LoadMinMax("first_rotation", first_rotation, value);
    // Has to follow the loading of the start and end colours. Without a mid colour each end of the
    // range is put halfway, so a channel going from 0 to 200 passes through 100. Only
    // color_mid_min is tested: a record with color_mid_max alone counts as having none.
    if (Utils::IsMissing(value["color_mid_min"])) {
        color_mid.min = ::Lerp(color_start.min, color_end.min, 0.5f);
        color_mid.max = ::Lerp(color_start.max, color_end.max, 0.5f);
    } else {
        Utils::LoadMinMax("color_mid", color_mid, value);
    }
    // The kind's own keys come last, so an override can rely on the common values being loaded.
    LoadShape(value);
}

Json::Value ParticleEmitter::Save() const {
    Json::Value value(Json::objectValue);
    value["emit_in_world"] = emit_in_world;
    value["active"] = active;
    value["persistent"] = persistent;
    value["transform"] = transform.Save();
    value["direction_respect_to_initial"] = direction_respect_to_initial;
    // The name comes from the live texture, so one chosen through SetTexture is what gets saved.
    // Before Initialize, or once the texture is gone, the key is left out.
    if (const std::shared_ptr<Texture> held = texture.lock())
        value["g_texture"] = held->GetName();
    if (const std::shared_ptr<Program> held = program.lock())
        value["g_program"] = held->GetName();
    if (const std::shared_ptr<Mesh> held = mesh.lock())
        value["g_mesh"] = held->GetName();
    value["blend_mode"] = static_cast<unsigned>(blendMode);
    Utils::SaveMinMax("particles_to_emit", particles_to_emit, value);
    Utils::SaveMinMax("emit_rate_per_second", emit_rate_per_second, value);
    Utils::SaveMinMax("scale_start", scale_start, value);
    Utils::SaveMinMax("scale_end", scale_end, value);
    Utils::SaveMinMax("color_start", color_start, value);
    Utils::SaveMinMax("color_end", color_end, value);
    Utils::SaveMinMax("velocity_start", velocity_start, value);
    Utils::SaveMinMax("velocity_end", velocity_end, value);
    Utils::SaveMinMax("direction_angle_start", direction_angle_start, value);
    Utils::SaveMinMax("direction_angle_end", direction_angle_end, value);
    Utils::SaveMinMax("lifetime", lifetime, value);
    Utils::SaveMinMax("rotation_speed_start", rotation_speed_start, value);
    Utils::SaveMinMax("rotation_speed_end", rotation_speed_end, value);
    Utils::SaveMinMax("first_rotation", first_rotation, value);
    SaveShape(value);
    return value;
}

void ParticleEmitter::Initialize() {
    texture = GraphicsSystem::getTexture(textureName);
    Reset();
}

// A later Initialize goes back to the loaded texture, because it looks up the name field, which
// this leaves unchanged.
void ParticleEmitter::SetTexture(const std::string& name) {
    const std::shared_ptr<Texture> held = texture.lock();
    if (held && held->GetName() == name)
        return;
    texture = GraphicsSystem::getTexture(name);
}

void ParticleEmitter::Reset() {
    const unsigned rate = emit_rate_per_second.GetRandom();
    // A rate of 50 gives an interval of 0.02. A rate of 0 would divide by zero, so it keeps the
    // previous interval, which is 0 on a fresh emitter and makes UpdateEmission emit nothing.
    if (rate != 0)
        emissionInterval = 1.0f / static_cast<float>(rate);
    remaining = particles_to_emit.GetRandom();
    pool.setLiveCount(0);
    const unsigned expected = ExpectedPoolSize(lifetime, rate);
    // Grows the pool only; a smaller need leaves the slots as they are.
    if (pool.getSlotCount() < expected)
        pool.Resize(expected);
    // Starting from 0 puts the first particle one full interval after the reset.
    emissionTimer = 0.0f;
    finished = false;
}

void ParticleEmitter::UpdateEmission(float frameTime) {
    if (remaining == 0 && !persistent)
        return;
    if (emissionInterval == 0.0f && emissionTimer == 0.0f)
        return;
    emissionTimer += frameTime;
    if (emissionTimer < emissionInterval)
        return;
    // An interval that is not above 0 would never leave the loop.
    while (emissionInterval > 0.0f && emissionTimer >= emissionInterval) {
        // A full pool drops the particle, but it counts as emitted all the same.
        EmitParticle();
        // Subtracting instead of zeroing carries the remainder into the next frame and keeps the
        // average rate. With an interval of 0.02, a frame of 0.05 emits two particles and leaves
        // 0.01.
        emissionTimer -= emissionInterval;
        if (!persistent) {
            // Stops the decrement below from wrapping an unsigned 0 round to 4294967295. A
            // persistent emitter skips the countdown altogether.
            if (remaining == 0)
                return;
            if (--remaining == 0)
                return;
        }
    }
}

// Every member of Particle is given a value here, so nothing from a slot's earlier use can show. A
// new member needs its own line.
ParticleEmitter::Particle* ParticleEmitter::EmitParticle() {
    const Utils::Pool<Particle>::iterator slot = pool.Allocate();
    if (slot == pool.end())
        return nullptr;
    Particle& particle = *slot;
    // A world particle takes the emitter's position once and stays behind when the emitter moves.
    // A local one starts at the origin, and Draw adds the current position each frame.
    particle.transform.translation = emit_in_world ? position : Vector2();
    particle.orientToDirection = orientation_respect_to_dir;
    particle.lifetime = lifetime.GetRandom();
    particle.colorStart = color_start.GetRandom();
    particle.colorMid = color_mid.GetRandom();
    particle.colorEnd = color_end.GetRandom();
    // From here on min is the value at the start of the particle's life and max the one at its
    // end, not a lower and an upper bound: a direction running from 300 to 40 is valid.
    particle.directionRange.min = direction_angle_start.GetRandom();
    particle.directionRange.max = direction_angle_end.GetRandom();
    particle.rotationSpeed.min = rotation_speed_start.GetRandom();
    particle.rotationSpeed.max = rotation_speed_end.GetRandom();
    particle.scale.min = scale_start.GetRandom();
    particle.scale.max = scale_end.GetRandom();
    particle.velocity.min = velocity_start.GetRandom();
    particle.velocity.max = velocity_end.GetRandom();
    particle.transform.orientation = first_rotation.GetRandom();
    particle.age = 0.0f;
    particle.directionUpdate = direction_respect_to_initial ? Particle::DirectionUpdate::Relative
                                                            : Particle::DirectionUpdate::Absolute;
    // Before its first step a particle moves along the start of its direction range.
    particle.direction = particle.directionRange.min;
    // What it shows until then.
    particle.transform.scale = particle.scale.min;
    particle.color = particle.colorStart;
    particle.speed = particle.velocity.min;
    // Points into the pool, where releasing a particle moves the last live one into its slot, so
    // use it at once and do not keep it.
    return &particle;
}
