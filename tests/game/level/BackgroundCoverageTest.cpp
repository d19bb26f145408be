// The level backgrounds of the bundled game never show their edges (heavy under the sanitizers:
// it runs with the routes in the Release build): with "MainCamera" at each
// corner of its range, at zoom 1 and at the hero's aim zoom, every layer camera's view stays within
// its picture's left, right and bottom edges.
#include "app/Application.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/ambient/CameraParalaxComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include "../player/PlayerDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

struct Box {
    float left, right, bottom, top;
};

Box BoxOf(const Transform& transform) {
    const Vector2 half = transform.scale * 0.5f;
    return {transform.translation.x - half.x, transform.translation.x + half.x,
            transform.translation.y - half.y, transform.translation.y + half.y};
}

// The world seen by a camera: 1280 x 720 times its zoom around its place.
Box ViewOf(const Transform& camera) {
    const float zoom = camera.scale.x;
    return {camera.translation.x - 640.0f * zoom, camera.translation.x + 640.0f * zoom,
            camera.translation.y - 360.0f * zoom, camera.translation.y + 360.0f * zoom};
}

// Checks the backgrounds of the running level; "" when all are covered, else what shows.
std::string Uncovered(int& checks) {
    const auto map = Factory::FindObject("TileMap");
    const auto mainCamera = Factory::FindObject("MainCamera");
    const auto control = PlayerDriver::Control();
    if (!map || !mainCamera || !control)
        return "";
    const Box level = BoxOf(map->GetComponent<TransformComponent>()->transform.get());
    Transform& main = mainCamera->GetComponent<TransformComponent>()->transform.get();
    const Transform kept = main;
    std::ostringstream out;
    for (const float zoom : {1.0f, control->aimCameraSize}) {
        // The view kept inside the map: the centre's range.
        const float x[] = {level.left + 640.0f * zoom, level.right - 640.0f * zoom};
        const float y[] = {level.bottom + 360.0f * zoom, level.top - 360.0f * zoom};
        for (const float cx : x) {
            for (const float cy : y) {
                main.translation = Vector2(cx, cy);
                main.scale = Vector2(zoom, zoom);
                for (const std::shared_ptr<Entity>& background : Factory::FindObjects("forest_background")) {
                    const auto renderable = background->GetDerivedComponent<RenderableComponent>();
                    const auto camera = renderable ? renderable->getCamera() : nullptr;
                    const auto owner = camera ? camera->getOwner() : nullptr;
                    const auto parallax = owner ? owner->GetComponent<CameraParalaxComponent>() : nullptr;
                    if (!parallax)
                        continue;
                    parallax->Update(LogicUpdateEvent(1.0f / 60.0f, 2));
                    const Box view = ViewOf(camera->getTransform());
                    const Box picture =
                        BoxOf(background->GetComponent<TransformComponent>()->transform.get());
                    ++checks;
                    if (view.left < picture.left || view.right > picture.right ||
                        view.bottom < picture.bottom)
                        out << owner->getName() << " at zoom " << zoom << ", main camera (" << cx << ", "
                            << cy << "): view " << view.left << ".." << view.right << " from " << view.bottom
                            << ", picture " << picture.left << ".." << picture.right << " from "
                            << picture.bottom << "\n";
                }
            }
        }
    }
    main = kept;
    return out.str();
}

// Whether the shipped scene of level n places a "TileMap" (a stub scene does not).
bool SceneHasMap(int n) {
    std::ifstream scene(std::string(QUELLON_SOURCE_DIR) + "/data/scenes/level" + std::to_string(n) + ".json");
    std::stringstream text;
    text << scene.rdbuf();
    return text.str().find("\"TileMap\"") != std::string::npos;
}

TEST(ShippedLevelsTest, EveryLayerCameraSeesOnlyItsPictureInEveryLevelWithAMap) {
    int levelsWithAMap = 0;
    for (int n = 1; n <= 6; ++n) {
        if (!SceneHasMap(n))
            continue;
        const std::string state = "Level" + std::to_string(n);
        SCOPED_TRACE(state);
        PlayerDriver driver;
        int checks = 0;
        std::string uncovered;
        driver.script = [&](int frame) {
            if (frame != 2)
                return;
            if (Application::getInstance().getCurrentStateName() == state)
                uncovered = Uncovered(checks);
            PlayerDriver::Quit();
        };
        // The bundled levels in a window without the frame limiter.
        driver.settings = "tests\\game\\routes\\levels.json";
        driver.Run(state);
        EXPECT_EQ(uncovered, "");
        EXPECT_GT(checks, 0) << "no background with a layer camera";
        ++levelsWithAMap;
    }
    EXPECT_GE(levelsWithAMap, 1) << "Level1 at least has its map and backgrounds";
}

} // namespace
