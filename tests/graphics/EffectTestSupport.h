#pragma once
// Glows, lights, fades and tails as the data makes them, in one plain layer of a 1280 x 720
// window (one window pixel to a virtual unit), with the state machines' system registered.
#include "SpriteTestSupport.h"

#include "foundation/events/LogicUpdateEvent.h"
#include "objects/StateMachineSystem.h"

#include <string>

class EffectTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        Engine::RegisterSystem<StateMachineSystem>();
        layer = AddLayer("T_Layer", 0);
    }

    // A brought-live copy of a live entity, as a second object of one archetype would be.
    static std::shared_ptr<Entity> CopyOf(const Entity& entity) {
        std::shared_ptr<Entity> copy = entity.CloneEntity();
        copy->SetComponentsOwner();
        copy->RegisterAndInitialize();
        return copy;
    }

    // The render pass, with the frame's time for what the layer updates.
    void RenderFrame(float dt = 0.0f) { graphics->Update(LogicUpdateEvent{dt, 0}); }

    // The window pixel of a virtual point.
    static Rgba At(float x, float y) {
        return Pixel(static_cast<int>(x + 640.0f), static_cast<int>(y + 360.0f));
    }

    std::shared_ptr<SpriteLayer> layer;
};
