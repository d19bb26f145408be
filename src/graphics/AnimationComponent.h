#pragma once
// Plays sprite-sheet animations on its entity's renderable: named slots that stand for Animation
// resources, the slot being played, its frame and frame timer. It has no system: the renderable
// of the same entity forwards its per-frame update, so an animation advances only while its
// renderable sits in a drawn layer. The renderable draws the current frame's cell.
#include "objects/Component.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Animation;
class CallBack;
class RenderableComponent;
class Texture;

class AnimationComponent : public Component {
public:
    struct Slot {
        std::string resourceName;
        std::weak_ptr<Animation> animation;
    };

    AnimationComponent();
    AnimationComponent(const AnimationComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // A missing "speed" reads 0 and a missing "loop" false; "animations" holds [slot, resource]
    // pairs, resolved by ReloadResources.
    void Load(const Json::Value& value) override;
    // The slots, speed and loop; play is written true and "first_anim" empty.
    Json::Value Save() const override;
    // Links the renderable, restarts the current animation and applies its texture; then the
    // random start frame when asked for.
    void Initialize() override;
    // Every slot's animation, looked up again by its resource name.
    void ReloadResources() override;
    // At most one frame step per update; surplus time stays in the timer.
    void Update(const LogicUpdateEvent& event) override;

    // Null when the current slot is missing or its animation has gone.
    std::shared_ptr<Animation> getCurrentAnimation() const;
    std::shared_ptr<Texture> getCurrentTexture() const;
    // Forward to frame 0, backward to the last frame; timer 0, not finished.
    void Restart();
    // Only a frame of the current animation; the timer runs on.
    void setCurrentFrame(unsigned frame);
    // Gives the renderable the animation's sheet (the renderable is found first when unlinked).
    void ApplyAnimationTexture(const std::shared_ptr<Animation>& animation);
    // What every caller does to switch animations; backward play is chosen before with forward.
    void ChangeAnimation(const std::string& slot, bool loopIt, bool playIt);
    // Points the slot at the resource; a missing resource only renames the slot.
    void SetAnimation(const std::string& slot, const std::string& resourceName);
    // Called, in the order added, whenever the slot's animation ends (once per cycle when looping).
    void AddCallBack(const std::string& slot, std::shared_ptr<CallBack> callback);
    void setRenderable(const std::shared_ptr<RenderableComponent>& value) { renderable = value; }
    std::shared_ptr<RenderableComponent> getRenderable() const { return renderable.lock(); }
    // True the first time it is asked in a frame: lets one of several renderables step it.
    bool TakeFrame(int frame) {
        if (frame == steppedFrame)
            return false;
        steppedFrame = frame;
        return true;
    }

    int getCurrFrame() const { return currentFrame; }
    float getFrameTimer() const { return frameTimer; }
    bool getDestroyAtEnd() const { return destroyAtEnd; }
    void setDestroyAtEnd(bool value) { destroyAtEnd = value; }
    bool getRandomFrame() const { return randomFrame; }
    const std::map<std::string, Slot>& getAnimations() const { return animations; }

    // Other components read and write these directly.
    std::string currentAnimation;
    bool play = true;

private:
    void LinkRenderable();
    // One frame step's bookkeeping; answers whether the animation reached its end.
    bool StepForward(const Animation& animation);
    bool StepBackward(const Animation& animation);
    void EndReached(const Animation& animation);

    std::int32_t currentFrame = 0;
    float frameTimer = 0.0f;

public:
    float speed = 1.0f;
    bool loop = true;
    bool finished = false;

private:
    bool destroyAtEnd = false;
    bool randomFrame = false;

public:
    bool forward = true;

private:
    std::map<std::string, std::vector<std::shared_ptr<CallBack>>> callbacks;
    std::map<std::string, Slot> animations;
    std::weak_ptr<RenderableComponent> renderable;
    int steppedFrame = -1;
};
