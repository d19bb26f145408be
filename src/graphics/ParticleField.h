#pragma once
// A field of particles for measuring the instanced draw: one particle system that keeps about a
// given number of particles alive, spread over a rectangle, from the first frame on.
#include "foundation/Vector2.h"

#include <memory>
#include <string>

class Entity;

// A live object (listed with the factory, registered in the layer) whose persistent rectangular
// emitter spawns `count` / `lifetime` particles a second, 32 units wide, drifting slowly, over a
// rectangle of `size` centred on `centre`; its pool holds `count` and it has already run for one
// lifetime, so about `count` particles are alive. Null when the layer or the texture is unknown or
// the lifetime is not above 0.
std::shared_ptr<Entity> CreateParticleField(unsigned count, const std::string& textureName,
                                            const std::string& layerName, const Vector2& centre,
                                            const Vector2& size, float lifetime = 1.0f);
