// The cloud's wrap on the real Factory: a tile map and two cameras made by the test, each
// renderable in a layer of its own camera.
#include "game/ambient/MovingCloudComponent.h"
#include "game/ambient/PropTestSupport.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "physics/TileMapComponent.h"

using namespace proptest;

namespace {

// The map, its camera and the cloud's camera are set apart, because the wrap compares the cloud
// with the map's ends as the two cameras show them.
class CloudTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        Factory::RegisterCreator<Camera>("Camera");
        Factory::RegisterCreator<RenderableComponent>("RenderableComponent");
        Factory::RegisterCreator<TileMapComponent>("TileMapComponent");
        Load({{"TileMap", R"("TileMapComponent": {}, "RenderableComponent": {})"},
              {"cam", R"("Camera": {})"},
              {"cloud", R"("MovingCloudComponent": {"cloud_speed": 30}, "RenderableComponent": {})"}});
        map = Factory::CreateArchetype("TileMap", true);
        // One row of ten columns, numbered 0 to 9.
        map->GetComponent<TileMapComponent>()->Resize(1, 10);
    }
    // A layer seen through a camera at x.
    std::shared_ptr<SpriteLayer> LayerAt(float x) {
        // The camera is placed before it is initialised, so it starts at its x and needs no step.
        const std::shared_ptr<Entity> camera = Factory::CreateArchetype("cam", false);
        TranslationOf(camera).x = x;
        camera->RegisterAndInitialize();
        auto layer = std::make_shared<SpriteLayer>();
        layer->setSelf(layer);
        layer->setCamera(camera->GetComponent<Camera>());
        // Keeps the layer alive until the test ends, whatever the renderables themselves hold on
        // to.
        layers.push_back(layer);
        return layer;
    }
    std::shared_ptr<Entity> CloudAt(float x, const std::shared_ptr<SpriteLayer>& layer) {
        const std::shared_ptr<Entity> cloud = Factory::CreateArchetype("cloud", true);
        // The scale is the size in units: a width of 100 makes the 0.52 of the wrap rule 52 units.
        cloud->GetComponent<TransformComponent>()->transform.value.scale = Vector2(100.0f, 50.0f);
        TranslationOf(cloud).x = x;
        cloud->GetComponent<RenderableComponent>()->SetSpriteLayer(layer);
        return cloud;
    }
    // The left end is the middle of the first cell, not its outer edge.
    float Left() const { return map->GetComponent<TileMapComponent>()->getCellCenter(0, 0).x; }
    // Column 10 is one past the last, so the right end lies one cell beyond the last cell's
    // middle.
    float PastRight() const { return map->GetComponent<TileMapComponent>()->getCellCenter(0, 10).x; }

    std::shared_ptr<Entity> map;
    std::vector<std::shared_ptr<SpriteLayer>> layers;
};

TEST_F(CloudTest, ACloudPastTheLeftEndIsBeyondTheRightEndInTheSameFrame) {
    const std::shared_ptr<SpriteLayer> shared = LayerAt(0.0f);
    map->GetComponent<RenderableComponent>()->SetSpriteLayer(shared);
    // Its right edge (0.52 of its width past its centre) just past the left end after the step.
    const std::shared_ptr<Entity> past = CloudAt(Left() - 52.0f, shared);
    // A frame moves a cloud 30 / 60 = 0.5 to the left. The first cloud's right edge ends at Left -
    // 52.5 + 52, half a unit past the end, and wraps. This one's ends at Left - 51.5 + 52, half a
    // unit short, and stays.
    const std::shared_ptr<Entity> short_of = CloudAt(Left() - 51.0f, shared);
    Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(TranslationOf(past).x, PastRight() + 52.0f);
    EXPECT_FLOAT_EQ(TranslationOf(short_of).x, Left() - 51.5f);
}

TEST_F(CloudTest, OnAParallaxCameraTheEndsAreComparedWhereTheyAreSeen) {
    // The map's camera at 1000, the cloud's at half that: the cloud's x is seen 500 further on.
    map->GetComponent<RenderableComponent>()->SetSpriteLayer(LayerAt(1000.0f));
    const std::shared_ptr<SpriteLayer> far = LayerAt(500.0f);
    // After the step it is at Left - 552.5, seen at Left - 52.5, so it wraps. The other is seen at
    // Left - 40.5 with its right edge 11.5 short of passing, although its own x lies far beyond
    // the end.
    const std::shared_ptr<Entity> past = CloudAt(Left() - 552.0f, far);
    const std::shared_ptr<Entity> short_of = CloudAt(Left() - 540.0f, far);
    Frame(1.0f / 60.0f);
    // The 500 between the cameras is taken off again, so the cloud is seen 52 past the right end
    // and comes in from outside.
    EXPECT_FLOAT_EQ(TranslationOf(past).x, PastRight() - 500.0f + 52.0f);
    EXPECT_FLOAT_EQ(TranslationOf(short_of).x, Left() - 540.5f);
}

TEST_F(CloudTest, WithoutTheMapsCameraTheCloudDriftsOnAndWarnsOnce) {
    // The map's renderable is given no layer here, so no camera can be found for it. The cloud
    // starts well past the left end, where a wrap would be due in the first frame.
    const std::shared_ptr<Entity> cloud = CloudAt(Left() - 500.0f, LayerAt(0.0f));
    Frame(1.0f / 60.0f);
    Frame(1.0f / 60.0f);
    // Two steps of 0.5 and no jump: the drift does not depend on the wrap being possible.
    EXPECT_FLOAT_EQ(TranslationOf(cloud).x, Left() - 501.0f);
    const std::string log = LogText();
    const std::size_t at = log.find("WARNING MovingCloudComponent::WrapAround: cloud needs");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(log.find("WARNING MovingCloudComponent", at + 1), std::string::npos);
}

} // namespace
