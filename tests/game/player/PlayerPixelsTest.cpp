// The hero as drawn: one whole-body sprite, or its parts, never both.
#include "game/player/PlayerControlComponent.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <array>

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

} // namespace
