/*
 * Carries scene values through three stages: an editor read fills the labelled values, a write
 * hands them back, and initialisation copies them into an emitter. Reading and writing walk one
 * shared list of members, while the copy pairs each value with its emitter field by hand. What
 * links the stages is the flag each value keeps about its last read, so the read has to come
 * before initialisation for anything to be copied.
 */
#include "graphics/ParticleEditableComponent.h"

#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"

ParticleEditableComponent::ParticleEditableComponent() : Component("ParticleEditableComponent") {}

std::shared_ptr<IClonable> ParticleEditableComponent::Clone() const {
    return CloneOf(*this);
}

// Self is deduced as const or non-const, so one list serves both the reading and the writing. A
// new value has to be added here to be read and written, and again in Apply to reach the emitter.
template <class Self, class F> void ParticleEditableComponent::ForEach(Self& self, F f) {
    f(self.lifetime_min);
    f(self.lifetime_max);
    f(self.emit_rate_per_second_min);
    f(self.emit_rate_per_second_max);
    f(self.scale_start_min);
    f(self.scale_start_max);
    f(self.scale_end_min);
    f(self.scale_end_max);
    f(self.direction_start_min);
    f(self.direction_start_max);
    f(self.direction_end_min);
    f(self.direction_end_max);
    f(self.velocity_start_min);
    f(self.velocity_start_max);
    f(self.velocity_end_min);
    f(self.velocity_end_max);
    f(self.rotation_start_min);
    f(self.rotation_start_max);
    f(self.rotation_end_min);
    f(self.rotation_end_max);
    f(self.color_start_min);
    f(self.color_start_max);
    f(self.color_mid_min);
    f(self.color_mid_max);
    f(self.color_end_min);
    f(self.color_end_max);
}

// Each read sets every flag afresh: a label found the first time but absent from a second object
// is unset again, and Apply then skips it. The result is false whatever was found.
bool ParticleEditableComponent::ReadEditable(const Json::Value& object) {
    ForEach(*this, [&object](auto& editable) { editable.Read(object); });
    return false;
}

// Goes by the list alone and not by the set flags, so values the scene never gave are passed on
// for writing too.
void ParticleEditableComponent::WriteEditable(Json::Value& object) const {
    ForEach(*this, [&object](const auto& editable) { editable.property.WriteEditable(object); });
}

namespace {

// An unset value leaves the target alone, so a scene can override one end of a range. With an
// emitter lifetime of 1 to 3 and only lifetime_max given as 5, the result is 1 to 5.
template <class T> void CopyIfSet(const ParticleEditableComponent::Editable<T>& editable, T& target) {
    if (editable.set)
        target = editable.property.value;
}

} // namespace

// Reset works out the emission interval and the pool size from the rate and lifetime ranges, so it
// has to run after this copy for new ones to count there. The other ranges are read afresh for
// each particle emitted.
void ParticleEditableComponent::Apply(ParticleEmitter& emitter) const {
    CopyIfSet(lifetime_min, emitter.lifetime.min);
    CopyIfSet(lifetime_max, emitter.lifetime.max);
    CopyIfSet(emit_rate_per_second_min, emitter.emit_rate_per_second.min);
    CopyIfSet(emit_rate_per_second_max, emitter.emit_rate_per_second.max);
    CopyIfSet(scale_start_min, emitter.scale_start.min);
    CopyIfSet(scale_start_max, emitter.scale_start.max);
    CopyIfSet(scale_end_min, emitter.scale_end.min);
    CopyIfSet(scale_end_max, emitter.scale_end.max);
    CopyIfSet(direction_start_min, emitter.direction_angle_start.min);
    CopyIfSet(direction_start_max, emitter.direction_angle_start.max);
    CopyIfSet(direction_end_min, emitter.direction_angle_end.min);
    CopyIfSet(direction_end_max, emitter.direction_angle_end.max);
    CopyIfSet(velocity_start_min, emitter.velocity_start.min);
    CopyIfSet(velocity_start_max, emitter.velocity_start.max);
    CopyIfSet(velocity_end_min, emitter.velocity_end.min);
    CopyIfSet(velocity_end_max, emitter.velocity_end.max);
    CopyIfSet(rotation_start_min, emitter.rotation_speed_start.min);
    CopyIfSet(rotation_start_max, emitter.rotation_speed_start.max);
    CopyIfSet(rotation_end_min, emitter.rotation_speed_end.min);
    CopyIfSet(rotation_end_max, emitter.rotation_speed_end.max);
    const auto setColor = [&emitter](const Editable<Color>& editable,
                                     void (ParticleEmitter::*setter)(const Color&)) {
        if (editable.set)
            (emitter.*setter)(editable.property.value);
    };
    setColor(color_start_min, &ParticleEmitter::setColorStartMin);
    setColor(color_start_max, &ParticleEmitter::setColorStartMax);
    setColor(color_mid_min, &ParticleEmitter::setColorMidMin);
    setColor(color_mid_max, &ParticleEmitter::setColorMidMax);
    setColor(color_end_min, &ParticleEmitter::setColorEndMin);
    setColor(color_end_max, &ParticleEmitter::setColorEndMax);
}

void ParticleEditableComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    const std::shared_ptr<ParticleSystemComponent> system = GetOwnerComponent<ParticleSystemComponent>();
    if (!system)
        return;
    const std::shared_ptr<ParticleEmitter> emitter = system->getFirstEmitter();
    if (!emitter)
        return;
    Apply(*emitter);
    // Comes last because the entity may hold the final reference to this component; no member is
    // touched afterwards.
    owner->RemoveComponent<ParticleEditableComponent>();
}
