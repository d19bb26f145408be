// The volume bar in the real game on the player fixture: pressing and dragging along the bar
// sets the master volume, under a camera that is moved and zoomed.
#include "game/ui/SoundBarLogicComponent.h"
#include "app/Input.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "objects/ObjectHierarchyComponent.h"
#include "sound/SoundSystem.h"
#include "sound/Voice.h"

#include "../GameTestSupport.h"
#include "../player/PlayerDriver.h"

#include <gtest/gtest.h>

namespace {

// The game fixture's makers of live cameras and entities, for use inside the real game.
struct Make : GameTest {
    using GameTest::MakeCamera;
    using GameTest::MakeEntity;
};

struct Reading {
    float volume = -1;
    float saved = -1;
    float bar = -1;
};

// The systems a pause switches off.
void SetPaused(bool paused) {
    Engine::get<StateMachineSystem>()->setActive(!paused);
    Engine::get<PhysicsSystem>()->setActive(!paused);
    Engine::get<CollisionSystem>()->setActive(!paused);
}

TEST(SoundBarLogicComponentTest, PressAndDragAlongTheBarSetTheVolumeUnderAMovedCameraAndParent) {
    PlayerDriver driver;
    std::shared_ptr<Entity> menu;
    std::shared_ptr<Entity> bar;
    std::shared_ptr<Entity> camera;
    float withoutBar = -1;
    Reading shown;
    Reading left;
    Reading centre;
    Reading right;
    Reading off;
    Reading still;
    constexpr float kMark = 0.123f;
    int voices = 0;
    int marksKept = 0;
    std::shared_ptr<Voice> played;
    // The bar sits at (100, 50) under a menu at (-60, 30), seen through a camera at (300, -200)
    // that is zoomed 2.
    const Vector2 local{100, 50};
    const Vector2 parent{-60, 30};
    // The bar is 400 units wide; the presses land 4 units inside its ends, and a window pixel is
    // about 2 of them.
    const auto view = [&](float along, float up = 0.0f) {
        return camera->GetComponent<Camera>()->WorldToView(parent + local + Vector2(along, up));
    };
    const auto read = [&] {
        const SoundSystem* sound = Engine::find<SoundSystem>();
        return Reading{sound->getMasterVolume(), sound->getSavedMasterVolume(),
                       bar->GetComponent<LifeBarRenderableComponent>()->getPercentage()};
    };
    driver.script = [&](int frame) {
        switch (frame) {
        case 2: {
            SetPaused(true);
            {
                SoundSystem* sound = Engine::find<SoundSystem>();
                played = sound->PlaySoundLooped(sound->getSound("jump"), true, sound->GetFreeVoice());
            }
            auto layer = std::make_shared<SpriteLayer>();
            layer->name = "SoundBarTestLayer";
            layer->z_order = 91;
            layer->camera_name = "SoundBarCamera";
            layer->visible = true;
            Engine::get<GraphicsSystem>()->RegisterSpriteLayer(layer);
            camera = Make::MakeCamera("SoundBarCamera", {300, -200}, 2);
            // Without a life bar the logic has nothing to read the press against.
            Make::MakeEntity("SoundBarWithoutBar",
                             "{\"TransformComponent\": " + TransformText(parent + local, {400, 40}) +
                                 ", \"SoundBarLogicComponent\": {}}");
            HandleInputMessage(platform::MessageKind::LeftButtonDown, 0);
            PlayerDriver::PointAt(view(0));
            break;
        }
        case 4: {
            withoutBar = Engine::find<SoundSystem>()->getMasterVolume();
            Factory::FindObject("SoundBarWithoutBar")->Destroy();
            menu = Make::MakeEntity("Menu", "{\"TransformComponent\": " + TransformText(parent) +
                                                ", \"ObjectHierarchyComponent\": {}}");
            bar = Make::MakeEntity(
                "SoundBar",
                "{\"TransformComponent\": " + TransformText(local, {400, 40}) +
                    ", \"LifeBarRenderableComponent\": {\"RenderableComponent\": {\"mesh\": \"Quad\", "
                    "\"program\": \"Bar\", \"sprite_layer\": \"SoundBarTestLayer\"}, "
                    "\"bar_texture\": \"sound_bar_fill\"}, \"SoundBarLogicComponent\": {}, "
                    "\"ObjectHierarchyComponent\": {}}");
            menu->GetComponent<ObjectHierarchyComponent>()->AddChild(bar);
            shown = read();
            PlayerDriver::PointAt(view(-196));
            break;
        }
        case 6:
            left = read();
            PlayerDriver::PointAt(view(0));
            break;
        case 8:
            centre = read();
            // Marks the voices: a further change of the volume would overwrite the mark.
            for (const auto& voice : Engine::find<SoundSystem>()->getVoicesInUse())
                voice->effectiveVolume = kMark;
            break;
        case 11:
            still = read();
            for (const auto& voice : Engine::find<SoundSystem>()->getVoicesInUse()) {
                ++voices;
                marksKept += voice->effectiveVolume == kMark ? 1 : 0;
            }
            PlayerDriver::PointAt(view(196));
            break;
        case 13:
            right = read();
            PlayerDriver::PointAt(view(100, 60));
            break;
        case 15:
            off = read();
            HandleInputMessage(platform::MessageKind::LeftButtonUp, 0);
            menu->Destroy();
            bar->Destroy();
            camera->Destroy();
            SetPaused(false);
            Engine::find<SoundSystem>()->StopVoice(played);
            PlayerDriver::Quit();
            break;
        default:
            break;
        }
    };
    driver.Run("Level1");
    EXPECT_FLOAT_EQ(withoutBar, 0.8f) << "the fixture's master volume, untouched";
    EXPECT_FLOAT_EQ(shown.bar, 0.8f) << "the bar shows the volume from the start";
    EXPECT_NEAR(left.volume, 0.01f, 0.006f);
    EXPECT_NEAR(centre.volume, 0.5f, 0.006f);
    EXPECT_NEAR(right.volume, 0.99f, 0.006f);
    for (const Reading& r : {left, centre, right}) {
        EXPECT_FLOAT_EQ(r.saved, r.volume) << "the focus-restore copy";
        EXPECT_FLOAT_EQ(r.bar, r.volume);
    }
    EXPECT_FLOAT_EQ(still.volume, centre.volume) << "held still, one change";
    EXPECT_GT(voices, 0) << "a voice plays";
    EXPECT_EQ(marksKept, voices) << "the voices were not set again";
    EXPECT_FLOAT_EQ(off.volume, right.volume) << "off the bar nothing changes";
    EXPECT_FLOAT_EQ(off.bar, right.bar);
}

} // namespace
