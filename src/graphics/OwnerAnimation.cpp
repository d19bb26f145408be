#include "graphics/OwnerAnimation.h"

// No entity has an animation component yet: every owner answers as one without an animation.
namespace OwnerAnimation {

unsigned getFrameCount(const Entity&) {
    return 0;
}

void setCurrentFrame(const Entity&, unsigned) {}

} // namespace OwnerAnimation
