// The shipped sandbox's view, run by the real game on the bundled data: "MainCamera" starts on the
// hero "red_davide", follows its fall and its walk in with a lag and never shows beyond the tile
// map, and the layer file's render-to-texture and light layers are loaded.
#include "engine/Engine.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/LightSpriteLayer.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include "AppDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kFrames = 150;

TEST(SandboxCameraTest, TheViewFollowsTheHerosFallAndWalkInsideTheMap) {
    float largestLag = 0.0f;
    float largestSideLag = 0.0f;
    EXPECT_TRUE(RunSandboxFrames([&](const LogicUpdateEvent& event) {
        GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
        const auto camera = graphics->getCamera<PrettyCameraBehaviorCMP>("MainCamera");
        const auto hero = Factory::FindObject("red_davide");
        const auto map = Factory::FindObject("TileMap");
        if (!camera || !hero || !map) {
            ADD_FAILURE() << "no camera behaviour, hero or tile map";
            return false;
        }
        const Vector2 followed = hero->GetComponent<TransformComponent>()->transform.value.translation;
        if (event.frame == 0) {
            // Initialised on the hero, not where the scene put the camera.
            EXPECT_EQ(camera->getPosition(), followed);
            const auto lights = graphics->getSpriteLayer<LightSpriteLayer>("LightsLayer");
            EXPECT_TRUE(lights && lights->getRenderables().size() >= 3u);
            EXPECT_TRUE(graphics->getSpriteLayer<RenderToTextureLayer>("ArrowMenuLayer"));
            return true;
        }
        // From the first render pass on the view lies inside the map.
        const Vector2 half = map->GetComponent<TransformComponent>()->transform.value.scale * 0.5f;
        const Vector2 topLeft = camera->getTopLeftCorner();
        const Vector2 bottomRight = camera->getBottomRightCorner();
        EXPECT_GE(topLeft.x, -half.x - 0.01f);
        EXPECT_LE(topLeft.y, half.y + 0.01f);
        EXPECT_LE(bottomRight.x, half.x + 0.01f);
        EXPECT_GE(bottomRight.y, -half.y - 0.01f);
        largestSideLag = std::max(largestSideLag, followed.x - camera->getPosition().x);
        largestLag = std::max(largestLag, camera->getPosition().y - followed.y);
        if (event.frame < kFrames)
            return true;
        // The fall and the walk left the view behind; with the hero at rest it caught up.
        EXPECT_GT(largestLag, 100.0f);
        EXPECT_GT(largestSideLag, 10.0f);
        EXPECT_NEAR(camera->getPosition().y, followed.y, 1.0f);
        EXPECT_NEAR(camera->getPosition().x, followed.x, 1.0f);
        return false;
    }));
}

} // namespace
