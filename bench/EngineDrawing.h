#pragma once
// The engine side of the sprite and particle cases: the two functions to fill once the engine
// draws sprites and particles. The harness has already built the Application from the run's
// settings (V-sync and the frame limiter off), loaded "data\load\layers.json" and the main
// texture table, and written the field's texture and its table (`field.textureTable`, not yet
// loaded). After a true answer it times Application::Update, the game's whole frame step, against
// the case's reference loop; afterwards it destroys every non-persistent object. While a function
// answers false the case is listed as "pending" next to its reference figure.
#include "QuadField.h"

namespace bench {

// One renderable per centre of `field`: 32 x 32, alpha-blended, all with the texture
// `field.textureName`, in one sprite layer seen through "MainCamera", drawn by the real render pass.
bool SetUpEngineSprites(const QuadField& field);

// One particle system keeping `field.count` particles of the texture `field.textureName` alive
// over the virtual screen, drawn with the engine's instanced draw.
bool SetUpEngineParticles(const QuadField& field);

} // namespace bench
