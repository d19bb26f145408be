// Seeds, screen insects and menu ships inside the running game on the ambient fixture, with the
// level start's own systems: V releasing a seed, paused or not, the seed shown at its view edge, an
// insect staying on the HUD while the main camera pans, ships drawn in the menu's first frame.
#include "game/ambient/DandelionComponent.h"
#include "game/ambient/DandelionSystemComponent.h"
#include "game/ambient/MenuMovingShipsComponent.h"
#include "game/ambient/ScreenInsectsSystemComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"

#include "game/InGameSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace ingame;

constexpr std::uint64_t kKeyV = 86;

template <class T> std::shared_ptr<T> On(const char* name) {
    const std::shared_ptr<Entity> object = Factory::FindObject(name);
    return object ? object->GetComponent<T>() : nullptr;
}

std::vector<std::shared_ptr<DandelionComponent>> Released() {
    std::vector<std::shared_ptr<DandelionComponent>> out;
    if (const auto system = On<DandelionSystemComponent>("DandelionSystem"))
        for (const auto& entry : system->pool)
            if (const auto seed = entry.lock(); seed && !seed->IsCurrentState("Inactive"))
                out.push_back(seed);
    return out;
}

int Difference(const Rgba& a, const Rgba& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The script runs before the game's state machines in a frame: a key let go in the next frame
// would be up again before they read it, so keys stay down a few frames.
TEST(AmbientLifeInGameTest, VReleasesOneSeedEachTimeItGoesDownAndTheSeedPuffsPausedOrNot) {
    for (const bool paused : {false, true}) {
        PlayerDriver driver;
        driver.settings = kAmbientSettings;
        std::vector<int> released(90, -1);
        std::shared_ptr<DandelionComponent> fromTheKey;
        float releasedY = 0;
        float highestY = 0;
        driver.script = [&](int frame) {
            const auto seeds = Released();
            if (frame < 90)
                released[frame] = static_cast<int>(seeds.size());
            if (!fromTheKey && frame > 30 && seeds.size() == 2) {
                fromTheKey = seeds.back();
                highestY = releasedY = WorldOf(fromTheKey->getOwner()).y;
            }
            if (fromTheKey)
                highestY = std::max(highestY, WorldOf(fromTheKey->getOwner()).y);
            if (frame == 20 && paused)
                SetPaused(true);
            if (frame == 30 || frame == 60)
                PlayerDriver::Press(kKeyV);
            if (frame == 45 || frame == 63)
                PlayerDriver::Release(kKeyV);
            if (frame == 89)
                PlayerDriver::Quit();
        };
        driver.Run();
        const char* how = paused ? "paused" : "running";
        // The level's start releases one; the next wait is seconds long.
        EXPECT_EQ(released[5], 1) << how;
        EXPECT_EQ(released[30], 1) << how;
        EXPECT_EQ(released[40], 2) << how;
        EXPECT_EQ(released[59], 2) << how << ": held down, it releases no more";
        EXPECT_EQ(released[75], 3) << how << ": down again";
        // Thrown upwards as it is released, with the physics system off too (its drag upwards
        // stops it within about ten units).
        ASSERT_TRUE(fromTheKey) << how;
        EXPECT_GT(highestY - releasedY, 4.0f) << how;
    }
}

TEST(AmbientLifeInGameTest, ASeedShowsOnTheViewEdgeItIsReleasedAt) {
    PlayerDriver driver;
    driver.settings = kAmbientSettings;
    // Seeded: the seeds leave from the same places on every run.
    driver.seed = 1;
    Picture before;
    int shownAt = 0;
    int changed = 0;
    int looked = 0;
    Vector2 spawn;
    std::size_t releasedBefore = 0;
    driver.script = [&](int frame) {
        if (frame == 30 || frame == 50 || frame == 70)
            PlayerDriver::Press(kKeyV);
        if (frame == 33 || frame == 53 || frame == 73)
            PlayerDriver::Release(kKeyV);
        if (frame == 85)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        const auto seeds = Released();
        if (frame > 20 && seeds.size() > releasedBefore) {
            const Picture now = Picture::Grab();
            const auto seed = seeds.back();
            const auto look = seed->GetOwnerComponent<RenderableComponent>();
            spawn = look->getCamera()->WorldToView(WorldOf(seed->getOwner()));
            // Inwards from the edge it sits on, over the half of the seed inside the view.
            // It may have moved a step since its throw.
            const Vector2 in = spawn.x <= -632  ? Vector2(1, 0)
                               : spawn.x >= 632 ? Vector2(-1, 0)
                                                : Vector2(0, -1);
            EXPECT_TRUE(std::abs(std::abs(spawn.x) - 640) < 8 || std::abs(spawn.y - 360) < 8)
                << spawn.x << " " << spawn.y;
            bool differs = false;
            for (float along = 2; along < 14; along += 2)
                for (float side = -8; side <= 8; side += 4) {
                    const Vector2 point = spawn + in * along + Vector2(in.y, in.x) * side;
                    differs = differs || Difference(now.At(point), before.At(point)) > 60;
                }
            ++looked;
            changed += differs ? 1 : 0;
            shownAt = frame;
        }
        releasedBefore = seeds.size();
        if (frame >= 20)
            before = Picture::Grab();
    };
    driver.Run();
    EXPECT_EQ(looked, 3);
    EXPECT_EQ(changed, 3) << "last at frame " << shownAt;
}

TEST(AmbientLifeInGameTest, AScreenInsectStaysWhereTheHudShowsItWhileTheMainCameraPans) {
    PlayerDriver driver;
    driver.settings = kAmbientSettings;
    std::shared_ptr<ScreenInsectsSystemComponent> insects;
    int looked = 0;
    int onTheHud = 0;
    float firstCameraX = 0;
    float lastCameraX = 0;
    driver.script = [&](int frame) {
        if (frame == 2) {
            insects = On<ScreenInsectsSystemComponent>("ScreenInsectSystem");
            for (const auto& insect : insects->screen_pool) {
                const auto look = insect.entity.lock()->GetComponent<RenderableComponent>();
                look->SetTexture(std::shared_ptr<Texture>());
                look->color.value = Color(255, 0, 255, 255);
            }
            insects->SetScreenInsectTime(0.1f, 0.1f);
        }
        // The level's camera pans right, ten units a frame.
        if (frame >= 2)
            Factory::FindObject("grass_tuft_1")
                ->GetComponent<RenderableComponent>()
                ->getCamera()
                ->setPosition({-300.0f + 10.0f * static_cast<float>(frame), 0});
        if (frame == 70)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        if (frame < 10)
            return;
        const Picture picture = Picture::Grab();
        const auto hud = LayerCamera("HUDLayer");
        // What shows the level: a prop's camera.
        const auto world =
            Factory::FindObject("grass_tuft_1")->GetComponent<RenderableComponent>()->getCamera();
        for (const auto& insect : insects->screen_pool) {
            const auto object = insect.entity.lock();
            if (!object->GetComponent<RenderableComponent>()->visible.value)
                continue;
            const Vector2 view = hud->WorldToView(WorldOf(object));
            if (std::abs(view.x) > 600 || std::abs(view.y) > 320)
                continue;
            const float cameraX = -world->WorldToView({0, 0}).x;
            if (looked++ == 0)
                firstCameraX = cameraX;
            lastCameraX = cameraX;
            onTheHud += IsMagenta(picture.At(view)) ? 1 : 0;
        }
    };
    driver.Run();
    EXPECT_GT(looked, 10);
    EXPECT_EQ(onTheHud, looked);
    EXPECT_GT(lastCameraX - firstCameraX, 100.0f) << "the main camera panned meanwhile";
}

TEST(AmbientLifeInGameTest, ShipsAreDrawnInTheMenusFirstFrame) {
    PlayerDriver driver;
    driver.settings = kAmbientSettings;
    int firstFrame = -1;
    int flying = 0;
    int drawnShips = 0;
    driver.script = [&](int frame) {
        if (frame == 3)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        if (firstFrame >= 0)
            return;
        firstFrame = frame;
        const Picture picture = Picture::Grab();
        const auto ships = On<MenuMovingShipsComponent>("menu_ships");
        for (const auto& ship : ships->ships) {
            const auto object = ship.entity.lock();
            if (!ship.in_use || !object)
                continue;
            const auto look = object->GetComponent<RenderableComponent>();
            const Vector2 view = look->getCamera()->WorldToView(WorldOf(object));
            if (std::abs(view.x) > 620 || std::abs(view.y) > 340)
                continue;
            ++flying;
            const Rgba pixel = picture.At(view);
            drawnShips += pixel[0] + pixel[1] + pixel[2] > 90 ? 1 : 0;
        }
    };
    driver.Run("Level16");
    EXPECT_LE(firstFrame, 1);
    EXPECT_GT(flying, 0) << "under way in the first frame";
    EXPECT_EQ(drawnShips, flying);
    EXPECT_EQ(LinesWith(driver.log, "ERROR"), "");
}

} // namespace
