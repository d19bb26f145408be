// The hero as drawn: one whole-body sprite, or its parts, never both.
#include "game/player/PlayerControlComponent.h"
#include "graphics/GL.h"
#include "graphics/Letterbox.h"
#include "platform/Window.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The fixture's camera looks at the origin; the hero's parts are drawn plain green.
std::array<unsigned char, 4> PixelAt(const Vector2& world) {
    const platform::WindowSize client = platform::GetClientSize();
    const Letterbox box = ComputeLetterbox(client.width, client.height);
    const float perUnit = box.width / static_cast<float>(kVirtualWidth);
    std::array<unsigned char, 4> pixel{};
    gl.ReadPixels(static_cast<int>(box.offsetX + (world.x + 640.0f) * perUnit),
                  static_cast<int>(box.offsetY + (world.y + 360.0f) * perUnit), 1, 1, GL_RGBA,
                  GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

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
            whole = PixelAt(place);
            empty = PixelAt(place + Vector2(100, 0));
        }
        if (frame == 51)
            parts = PixelAt(place);
    };
    driver.Run("Level1");
    EXPECT_FALSE(IsPartGreen(whole)) << int(whole[0]) << " " << int(whole[1]) << " " << int(whole[2]);
    EXPECT_NE(whole, empty) << "the body is drawn there";
    EXPECT_TRUE(IsPartGreen(parts)) << int(parts[0]) << " " << int(parts[1]) << " " << int(parts[2]);
}

} // namespace
