#pragma once
// The renderable of particle effects: an ordered list of emitters kept at the owner's world
// position and orientation, emitting every frame and drawn in the owner's sprite layer. Once every
// emitter has finished its callbacks run, every frame, and (by default) the entity is destroyed.
// Particles age where they are drawn, so a system in a hidden layer stands still.
#include "graphics/RenderableComponent.h"

#include <memory>
#include <vector>

class CallBack;
class ParticleEmitter;

class ParticleSystemComponent : public RenderableComponent {
public:
    ParticleSystemComponent();
    // Each emitter is cloned, initialised and reset; the callbacks are not copied. A copy with a
    // single emitter takes that emitter's texture as its own.
    ParticleSystemComponent(const ParticleSystemComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // Emitters are appended to those already held, in the key order of "emitters".
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    void Update(const LogicUpdateEvent& event) override;
    void Draw(const Matrix3& view) override;

    std::shared_ptr<ParticleEmitter> getFirstEmitter() const;
    const std::vector<std::shared_ptr<ParticleEmitter>>& getEmitters() const { return emitters; }
    void AddCallBack(std::shared_ptr<CallBack> callBack);

    // Off also ends a counted emission for good; on resumes only persistent emitters.
    void setEmit(bool value);
    void setPersistent(bool value);
    void Reset();
    void KillParticles();
    // Rescales the size ranges of the particles to come.
    void ScaleParticles(float factor);
    // Moves the emitters to the owner and runs their emission and ageing, with no finished test:
    // for components that drive a system by hand.
    void UpdateEmitters(const LogicUpdateEvent& event);

    bool destroy_when_finished = true;

private:
    // Position and orientation from the owner's world transform; nothing without a transform.
    void PlaceEmitters();

    std::vector<std::shared_ptr<CallBack>> callbacks;
    std::vector<std::shared_ptr<ParticleEmitter>> emitters;
};
