#pragma once
// Makes particles: the ranges every particle property is drawn from, a count or a continuous rate,
// and a pool of particles that it ages and draws as instanced quads. Not a component: a particle
// system (or the HUD) owns it, moves it to its owner every frame and runs it. This kind spawns at
// the emitter's point; the circular and rectangular kinds spawn around it.
#include "foundation/Color.h"
#include "foundation/MinMax.h"
#include "foundation/Persistence.h"
#include "foundation/Pool.h"
#include "foundation/Transform.h"

#include <cstdint>
#include <memory>
#include <string>

class LogicUpdateEvent;
class Mesh;
class Program;
class Texture;

class ParticleEmitter : public IPersistable, public IClonable {
public:
    struct Particle {
        enum class DirectionUpdate : std::uint8_t {
            None,
            // The direction is the direction range at the particle's age.
            Absolute,
            // The direction range at the particle's age is added every step.
            Relative
        };

        DirectionUpdate directionUpdate = DirectionUpdate::None;
        bool orientToDirection = false;
        float age = 0.0f;
        float lifetime = 0.0f;
        // Position (in world or local to the emitter), scale and rotation in degrees: what is drawn.
        Transform transform;
        Min_Max<Vector2> scale;
        // Degrees per step.
        Min_Max<float> rotationSpeed;
        float speed = 0.0f;
        Color color;
        // Degrees.
        float direction = 0.0f;
        Min_Max<float> velocity;
        Color colorStart;
        Color colorMid;
        Color colorEnd;
        Min_Max<float> directionRange;

        // One motion step: age, size, speed, colour, heading, rotation and position.
        void Update(float dt);
    };

    ParticleEmitter();
    ParticleEmitter(const ParticleEmitter& other) = default;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;
    ~ParticleEmitter() override = default;

    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    std::shared_ptr<IClonable> Clone() const override;
    static std::shared_ptr<ParticleEmitter> CloneEmitter(const std::shared_ptr<ParticleEmitter>& emitter);
    // The class name without "class ", the key an emitter's record is saved under.
    static std::string BareClassName(const ParticleEmitter& emitter);

    // The texture looked up by name, then Reset.
    void Initialize();
    // A fresh count and rate, no live particle, the pool grown for the rate and lifetime.
    void Reset();
    // Emits the particles the frame time holds; run only while active, emitting, and persistent
    // or not finished.
    void UpdateEmission(float dt);
    // The new particle, or null when the pool is full.
    virtual Particle* EmitParticle();
    // Only the rectangular kind turns with its owner.
    virtual void SetOrientation(float) {}
    // Emission and one ageing pass, without drawing.
    void Update(const LogicUpdateEvent& event);
    // Ages the live particles by the stored frame time and draws them, 400 per instanced call,
    // through the view matrix; the parent transform is the owner's drawing offset.
    void Draw(const Matrix3& view, const Transform& parent);

    std::shared_ptr<Texture> getTexture() const { return texture.lock(); }
    // Nothing when the live texture already has that name; the texture name field is kept.
    void SetTexture(const std::string& name);
    void setColorStartMin(const Color& value) { color_start.min = value; }
    void setColorStartMax(const Color& value) { color_start.max = value; }
    void setColorMidMin(const Color& value) { color_mid.min = value; }
    void setColorMidMax(const Color& value) { color_mid.max = value; }
    void setColorEndMin(const Color& value) { color_end.min = value; }
    void setColorEndMax(const Color& value) { color_end.max = value; }

    void setDt(float value) { dt = value; }
    void setPosition(const Vector2& value) { position = value; }
    const Vector2& getPosition() const { return position; }
    unsigned getRemaining() const { return remaining; }
    void setRemaining(unsigned value) { remaining = value; }
    float getEmissionInterval() const { return emissionInterval; }
    bool isFinished() const { return finished; }
    const std::string& getTextureName() const { return textureName; }
    std::uint8_t getBlendMode() const { return blendMode; }
    Utils::Pool<Particle>& getPool() { return pool; }
    const Utils::Pool<Particle>& getPool() const { return pool; }

    // Instances per draw call.
    static constexpr unsigned kBatchSize = 400;

protected:
    // Loads the kind's own keys after the common ones.
    virtual void LoadShape(const Json::Value&) {}
    virtual void SaveShape(Json::Value&) const {}

private:
    float dt = 0.0f;
    unsigned remaining = 0;
    float emissionInterval = 0.0f;
    float emissionTimer = 0.0f;
    Vector2 position;
    std::string textureName;
    std::weak_ptr<Texture> texture;
    std::weak_ptr<Program> program;
    std::weak_ptr<Mesh> mesh;
    std::uint8_t blendMode = 0;

public:
    bool emit = true;
    bool emit_in_world = true;
    bool persistent = false;
    bool active = true;

private:
    bool finished = false;

public:
    bool direction_respect_to_initial = false;
    bool orientation_respect_to_dir = false;
    Transform transform;
    Min_Max<unsigned> particles_to_emit;
    Min_Max<unsigned> emit_rate_per_second;
    Min_Max<Vector2> scale_start;
    Min_Max<Vector2> scale_end;
    Min_Max<Color> color_start;
    Min_Max<Color> color_mid;
    Min_Max<Color> color_end;
    Min_Max<float> lifetime;
    Min_Max<float> velocity_start;
    Min_Max<float> velocity_end;
    Min_Max<float> direction_angle_start{0.0f, 360.0f};
    Min_Max<float> direction_angle_end{0.0f, 360.0f};
    Min_Max<float> first_rotation;
    Min_Max<float> rotation_speed_start;
    Min_Max<float> rotation_speed_end;

private:
    Utils::Pool<Particle> pool{100};
};
