// The shipped sandbox's level view, run by the real game on the bundled data: the map draws
// itself from its tileset with the fill over its ground, the spark emitter bursts on screen, and
// an ambient field made as the level's start will make it shows through its render texture.
#include "engine/Engine.h"
#include "foundation/MinMax.h"
#include "graphics/AmbientParticlesComponent.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderTexture.h"
#include "graphics/SpriteLayer.h"
#include "graphics/Texture.h"
#include "graphics/TileMapRenderingComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include "AppDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Pixels of a render texture with some opacity.
int CoveredPixels(const RenderTexture& texture) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(texture.getWidth() * texture.getHeight() * 4));
    gl.BindFramebuffer(GL_FRAMEBUFFER, texture.getFramebuffer());
    gl.ReadPixels(0, 0, texture.getWidth(), texture.getHeight(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    int covered = 0;
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        covered += pixels[i] > 0 ? 1 : 0;
    return covered;
}

TEST(SandboxLevelViewTest, TheMapDrawsFromItsSheetSparksBurstAndAGeneratedFieldShows) {
    std::shared_ptr<Entity> field;
    int covered = 0;
    bool sparked = false;
    EXPECT_TRUE(RunSandboxFrames([&](const LogicUpdateEvent& event) {
        if (event.frame == 0) {
            const auto map = Factory::FindObject("TileMap");
            const auto renderer = map ? map->GetComponent<TileMapRenderingComponent>() : nullptr;
            if (!renderer) {
                ADD_FAILURE() << "no tile-map renderer";
                return false;
            }
            EXPECT_EQ(renderer->getTexture(), GraphicsSystem::getTexture("tileset"));
            EXPECT_EQ(renderer->getMaskedTexture(), GraphicsSystem::getTexture("tile_fill"));
            EXPECT_EQ(renderer->getTilesetColumns(), 16u);
            EXPECT_EQ(renderer->getTilesetRows(), 8u);
            EXPECT_EQ(renderer->getSpriteLayer()->getName(), "TilemapLayer");
            // As the level's start makes it, with the level data's numbers.
            field = Factory::CreateArchetype("AmbientParticles", true);
            const auto ambient = field ? field->GetComponent<AmbientParticlesComponent>() : nullptr;
            if (!ambient) {
                ADD_FAILURE() << "no ambient field";
                return false;
            }
            ambient->moveFactor = {0.9f, 0.9f};
            ambient->GenerateParticles(40, Min_Max<Vector2>({4, 4}, {10, 10}), Min_Max<float>(-8, 8),
                                       Min_Max<Color>(Color(255, 255, 255, 60), Color(255, 255, 255, 160)),
                                       {"fx_dot", "fx_spark"});
        }
        sparked = sparked || !Factory::FindObjects("spark_burst").empty();
        if (event.frame < 30)
            return true;
        const auto texture = GraphicsSystem::getRenderTexture(AmbientParticlesComponent::kTextureName);
        covered = texture ? CoveredPixels(*texture) : 0;
        return false;
    }));
    EXPECT_TRUE(sparked) << "the emitter is on screen at the start";
    EXPECT_GT(covered, 40 * 16) << "forty motes of 4 to 10 units, drawn 2.1 times larger";
}

} // namespace
