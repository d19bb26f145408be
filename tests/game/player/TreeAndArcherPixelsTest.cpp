// The ability tree and the second archer as a player sees them.
#include "game/player/ExtraPlayerComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"

#include "../InGameSupport.h"
#include "../level/PickupFixture.h"
#include "PlayerDriver.h"

#include <gtest/gtest.h>

using namespace pickups;

namespace {

Vector2 ViewOf(const Vector2& world) {
    return PlayerDriver::Player()->GetComponent<RenderableComponent>()->getCamera()->WorldToView(world);
}

int Brightness(const ingame::Rgba& pixel) {
    return pixel[0] + pixel[1] + pixel[2];
}

} // namespace

// Asleep its crown is a dull dark green; awake it is a clear leaf green under its glow (the level's
// light layer dims both).
TEST(TreeAndArcherPixelsTest, TheTreeLightsUpWhenItWakes) {
    PlayerDriver driver;
    const Vector2 crown(-24.0f, -40.0f);
    ingame::Rgba asleep{};
    ingame::Rgba awake{};
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place(Vector2(-300.0f, PlayerDriver::kFloorY));
        if (frame == 40)
            ById(41)->Destroy();
        if (frame == 70)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        if (frame == 39)
            asleep = PlayerDriver::PixelAt(ViewOf(crown));
        if (frame == 69)
            awake = PlayerDriver::PixelAt(ViewOf(crown));
    };
    driver.Run("Level-27");
    EXPECT_GT(awake[1], awake[0] + 15) << ingame::Rgb(awake);
    EXPECT_GT(awake[1], awake[2] + 15) << ingame::Rgb(awake);
    EXPECT_GT(awake[1], asleep[1] + 25) << ingame::Rgb(asleep) << " / " << ingame::Rgb(awake);
    EXPECT_GT(Brightness(awake), Brightness(asleep)) << ingame::Rgb(asleep) << " / " << ingame::Rgb(awake);
}

// The archer stands where it was made and is gone after its flash: the backdrop shows again where
// it stood.
TEST(TreeAndArcherPixelsTest, TheArcherShowsAndGoes) {
    PlayerDriver driver;
    std::shared_ptr<Entity> archer;
    const Vector2 at(-100.0f, -134.4f);
    ingame::Rgba before{};
    ingame::Rgba standing{};
    ingame::Rgba after{};
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place(Vector2(-500.0f, PlayerDriver::kFloorY));
        if (frame == 10)
            archer = Factory::CreateArchetypeAt("ExtraPlayer", at);
        if (frame == 30)
            archer->GetComponent<ExtraPlayerComponent>()->ChangeState("Die");
        if (frame == 100)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        if (frame == 9)
            before = PlayerDriver::PixelAt(ViewOf(at));
        if (frame == 19)
            standing = PlayerDriver::PixelAt(ViewOf(at));
        if (frame == 99)
            after = PlayerDriver::PixelAt(ViewOf(at));
    };
    driver.Run("Level-28");
    EXPECT_NE(ingame::Rgb(standing), ingame::Rgb(before));
    EXPECT_EQ(ingame::Rgb(after), ingame::Rgb(before));
    EXPECT_TRUE(archer == nullptr || !archer->isAlive());
}
