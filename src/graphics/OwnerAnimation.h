#pragma once
// What drawables need of their owner's sprite-sheet animation, in two calls, so that they do not
// depend on how the animation component keeps its frames.
class Entity;

namespace OwnerAnimation {

// Frames of the current animation of the owner's animation component; 0 without one.
unsigned getFrameCount(const Entity& owner);
// Shows that frame of the owner's current animation; nothing when the frame is not one of its own.
void setCurrentFrame(const Entity& owner, unsigned frame);

} // namespace OwnerAnimation
