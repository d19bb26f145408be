// The hero as drawn: one whole-body sprite, or its parts, never both.
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The lights layer darkens the whole scene; plain green stays green.
bool IsPartGreen(const std::array<unsigned char, 4>& pixel) {
    return pixel[0] < 20 && pixel[1] > 80 && pixel[2] < 20;
}

TEST(PlayerPixelsTest, TheWholeBodyOrItsPartsShowAtTheHerosPlace) {
    PlayerDriver driver;
    const Vector2 place{-100, PlayerDriver::kFloorY};
    std::array<unsigned char, 4> whole{};
    std::array<unsigned char, 4> parts{};
    std::array<unsigned char, 4> empty{};
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place(place);
        // After the level's fade-in.
        if (frame == 50)
            PlayerDriver::Control()->ShowBodyParts(true);
        if (frame == 52)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        if (frame == 49) {
            whole = PlayerDriver::PixelAt(place);
            empty = PlayerDriver::PixelAt(place + Vector2(100, 0));
        }
        if (frame == 51)
            parts = PlayerDriver::PixelAt(place);
    };
    driver.Run("Level1");
    EXPECT_FALSE(IsPartGreen(whole)) << int(whole[0]) << " " << int(whole[1]) << " " << int(whole[2]);
    EXPECT_NE(whole, empty) << "the body is drawn there";
    EXPECT_TRUE(IsPartGreen(parts)) << int(parts[0]) << " " << int(parts[1]) << " " << int(parts[2]);
}

bool IsBlack(const std::array<unsigned char, 4>& pixel) {
    return pixel[0] < 8 && pixel[1] < 8 && pixel[2] < 8;
}

TEST(PlayerPixelsTest, TheDeathFadeBlacksTheLevelOutAndTheHeroComesBackAtTheCheckpoint) {
    Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
    PlayerDriver driver;
    // Where the scene puts the checkpoint.
    const Vector2 checkpoint(100.0f, -100.0f);
    // The hero's place in the view, where something is surely drawn, and some other points.
    std::vector<Vector2> samples = {{0, 0}, {-500, 200}, {500, -200}};
    std::vector<std::array<unsigned char, 4>> alive;
    std::vector<std::array<unsigned char, 4>> lastBeforeRestart;
    Vector2 heroInView;
    std::array<unsigned char, 4> withHero{};
    std::array<unsigned char, 4> withoutHero{};
    Vector2 heroAt;
    driver.script = [&](int frame) {
        if (driver.restarts == 0) {
            if (frame == 70)
                PlayerDriver::Place(Vector2(checkpoint.x, PlayerDriver::kFloorY));
            if (frame == 75) {
                const auto player = PlayerDriver::Player();
                samples.push_back(player->GetComponent<RenderableComponent>()->getCamera()->WorldToView(
                    player->GetComponent<TransformComponent>()->transform.get().translation));
            }
            if (frame == 80) {
                PlayerDriver::Place(Vector2(-100.0f, PlayerDriver::kFloorY));
                CollisionStartedEvent spikes;
                spikes.contactKind = 2;
                PlayerDriver::Control()->HandleContact(spikes);
            }
            if (frame > 400)
                PlayerDriver::Quit();
            return;
        }
        const auto player = PlayerDriver::Player();
        if (frame == 60) {
            heroAt = player->GetComponent<TransformComponent>()->transform.get().translation;
            heroInView = player->GetComponent<RenderableComponent>()->getCamera()->WorldToView(heroAt);
        }
        if (frame == 61)
            player->GetComponent<RenderableComponent>()->setVisible(false);
        if (frame == 62)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        if (driver.restarts == 0) {
            std::vector<std::array<unsigned char, 4>> pixels;
            for (const Vector2& at : samples)
                pixels.push_back(PlayerDriver::PixelAt(at));
            if (frame == 75)
                alive = pixels;
            if (frame > 80)
                lastBeforeRestart = pixels;
            return;
        }
        if (frame == 60)
            withHero = PlayerDriver::PixelAt(heroInView);
        if (frame == 61)
            withoutHero = PlayerDriver::PixelAt(heroInView);
    };
    driver.Run("Level9");
    ASSERT_EQ(driver.restarts, 1) << "the level never restarted";
    ASSERT_EQ(alive.size(), samples.size());
    ASSERT_EQ(lastBeforeRestart.size(), samples.size());
    EXPECT_FALSE(IsBlack(alive.back())) << "the hero was drawn before the fade";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_TRUE(IsBlack(lastBeforeRestart[i]))
            << i << ": " << int(lastBeforeRestart[i][0]) << " " << int(lastBeforeRestart[i][1]) << " "
            << int(lastBeforeRestart[i][2]);
    }
    // Back at the checkpoint, the hero is drawn where it stands.
    EXPECT_NEAR(heroAt.x, checkpoint.x, 1.0f);
    EXPECT_NE(withHero, withoutHero);
}

} // namespace
