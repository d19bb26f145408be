#include "EngineDrawing.h"

namespace bench {

// The engine has no renderables yet.
bool SetUpEngineSprites(const QuadField&) {
    return false;
}

// The engine has no particle systems yet.
bool SetUpEngineParticles(const QuadField&) {
    return false;
}

} // namespace bench
