// The shipped sandbox's view, run by the real game on the bundled data: "MainCamera" starts on the
// stand-in "red_davide", follows its fall with a lag and never shows beyond the tile map, and the
// layer file's render-to-texture and light layers are loaded.
#include "app/Application.h"
#include "app/EntryPoint.h"
#include "engine/Engine.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/LightSpriteLayer.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "support/FakeClock.h"
#include "support/WorkingFolder.h"

#include "AppDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kFrames = 150;

TEST(SandboxCameraTest, TheViewFollowsTheFallingStandInInsideTheMap) {
    WorkingFolder folder(QUELLON_SOURCE_DIR);
    FakeClock clock;
    clock.AdvanceOnEveryReading(4000);
    Director director;
    director.collectLog = false;
    bool checked = false;
    float largestLag = 0.0f;
    director.onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        Application& application = Application::getInstance();
        if (state != "Level7") {
            application.setState("Level7");
            return;
        }
        GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
        const auto camera = graphics->getCamera<PrettyCameraBehaviorCMP>("MainCamera");
        const auto standIn = Factory::FindObject("red_davide");
        const auto map = Factory::FindObject("TileMap");
        ASSERT_TRUE(camera && standIn && map);
        const Vector2 followed = standIn->GetComponent<TransformComponent>()->transform.value.translation;
        if (event.frame == 0) {
            // Initialised on the stand-in, not where the scene put the camera.
            EXPECT_EQ(camera->getPosition(), followed);
            const auto lights = graphics->getSpriteLayer<LightSpriteLayer>("LightsLayer");
            ASSERT_TRUE(lights);
            EXPECT_GE(lights->getRenderables().size(), 3u);
            EXPECT_TRUE(graphics->getSpriteLayer<RenderToTextureLayer>("ArrowMenuLayer"));
            return;
        }
        // From the first render pass on the view lies inside the map.
        const Vector2 half = map->GetComponent<TransformComponent>()->transform.value.scale * 0.5f;
        const Vector2 topLeft = camera->getTopLeftCorner();
        const Vector2 bottomRight = camera->getBottomRightCorner();
        EXPECT_GE(topLeft.x, -half.x - 0.01f);
        EXPECT_LE(topLeft.y, half.y + 0.01f);
        EXPECT_LE(bottomRight.x, half.x + 0.01f);
        EXPECT_GE(bottomRight.y, -half.y - 0.01f);
        EXPECT_NEAR(camera->getPosition().x, followed.x, 0.01f);
        largestLag = std::max(largestLag, camera->getPosition().y - followed.y);
        if (event.frame == kFrames) {
            // The fall left the view behind; at rest it caught up.
            EXPECT_GT(largestLag, 100.0f);
            EXPECT_NEAR(camera->getPosition().y, followed.y, 1.0f);
            checked = true;
            application.quit();
        }
    };
    EXPECT_EQ(RunGame("data\\load\\Application.json"), 0);
    EXPECT_TRUE(checked);
}

} // namespace
