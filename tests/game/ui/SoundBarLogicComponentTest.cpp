// The volume bar in the real game on the player fixture: pressing and dragging along the bar
// sets the master volume, under a camera that is moved and zoomed.
#include "game/ui/SoundBarLogicComponent.h"
#include "app/Input.h"
#include "app/WindowManager.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/Letterbox.h"
#include "sound/SoundSystem.h"

#include "../GameTestSupport.h"
#include "../player/PlayerDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

void PointAt(const Vector2& view) {
    const platform::WindowSize client = platform::GetClientSize();
    const Letterbox box = ComputeLetterbox(client.width, client.height);
    const float perUnit = box.width / static_cast<float>(kVirtualWidth);
    SDL_WarpMouseInWindow(WindowManager::GetHandle(),
                          static_cast<int>(std::lround(box.offsetX + (view.x + 640.0f) * perUnit)),
                          static_cast<int>(std::lround(box.offsetY + (360.0f - view.y) * perUnit)));
}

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

TEST(SoundBarLogicComponentTest, PressAndDragAlongTheBarSetTheVolumeUnderAMovedZoomedCamera) {
    PlayerDriver driver;
    std::shared_ptr<Entity> bar;
    std::shared_ptr<Entity> camera;
    Reading shown;
    Reading left;
    Reading centre;
    Reading right;
    Reading off;
    const Vector2 place{100, 50};
    // The bar is 400 units wide; the presses land 4 units inside its ends, and a window pixel is
    // about 2 of them.
    const auto view = [&](float along, float up = 0.0f) {
        return camera->GetComponent<Camera>()->WorldToView(place + Vector2(along, up));
    };
    const auto read = [&] {
        const SoundSystem* sound = Engine::find<SoundSystem>();
        return Reading{sound->getMasterVolume(), sound->getSavedMasterVolume(),
                       bar->GetComponent<LifeBarRenderableComponent>()->getPercentage()};
    };
    driver.script = [&](int frame) {
        switch (frame) {
        case 2: {
            auto layer = std::make_shared<SpriteLayer>();
            layer->name = "SoundBarTestLayer";
            layer->z_order = 91;
            layer->camera_name = "SoundBarCamera";
            layer->visible = true;
            Engine::get<GraphicsSystem>()->RegisterSpriteLayer(layer);
            camera = Make::MakeCamera("SoundBarCamera", {300, -200}, 2);
            bar = Make::MakeEntity(
                "SoundBar",
                "{\"TransformComponent\": " + TransformText(place, {400, 40}) +
                    ", \"LifeBarRenderableComponent\": {\"RenderableComponent\": {\"mesh\": \"Quad\", "
                    "\"program\": \"Bar\", \"sprite_layer\": \"SoundBarTestLayer\"}, "
                    "\"bar_texture\": \"sound_bar_fill\"}, \"SoundBarLogicComponent\": {}}");
            shown = read();
            HandleInputMessage(platform::MessageKind::LeftButtonDown, 0);
            PointAt(view(-196));
            break;
        }
        case 4:
            left = read();
            PointAt(view(0));
            break;
        case 6:
            centre = read();
            PointAt(view(196));
            break;
        case 8:
            right = read();
            PointAt(view(100, 60));
            break;
        case 10:
            off = read();
            HandleInputMessage(platform::MessageKind::LeftButtonUp, 0);
            bar->Destroy();
            camera->Destroy();
            PlayerDriver::Quit();
            break;
        default:
            break;
        }
    };
    driver.Run("Level1");
    EXPECT_FLOAT_EQ(shown.bar, 0.8f) << "the fixture's master volume";
    EXPECT_NEAR(left.volume, 0.01f, 0.006f);
    EXPECT_NEAR(centre.volume, 0.5f, 0.006f);
    EXPECT_NEAR(right.volume, 0.99f, 0.006f);
    for (const Reading& r : {left, centre, right}) {
        EXPECT_FLOAT_EQ(r.saved, r.volume) << "the focus-restore copy";
        EXPECT_FLOAT_EQ(r.bar, r.volume);
    }
    EXPECT_FLOAT_EQ(off.volume, right.volume) << "off the bar nothing changes";
    EXPECT_FLOAT_EQ(off.bar, right.bar);
}

} // namespace
