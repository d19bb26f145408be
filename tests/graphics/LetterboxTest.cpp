/*
 * Checks how the 1280 by 720 virtual screen is fitted into client areas of other shapes. A table
 * pairs client sizes with the expected rectangle, and the rectangle and its matrix are both
 * computed from the same size, so the two must agree.
 */
#include "graphics/Letterbox.h"

#include <gtest/gtest.h>

namespace {

struct LetterboxCase {
    int width;
    int height;
    float fittedWidth;
    float fittedHeight;
    float offsetX;
    float offsetY;
};

TEST(LetterboxTest, FitsTheLargestCentredSixteenByNineRectangle) {
    // An offset is half of what is left over. At 1229 wide the height is 1229 * 9 / 16 = 691.3125,
    // and (720 - 691.3125) / 2 = 14.34375.
    const LetterboxCase cases[] = {
        {1280, 720, 1280.0f, 720.0f, 0.0f, 0.0f},
        {1920, 1080, 1920.0f, 1080.0f, 0.0f, 0.0f},
        {1920, 1200, 1920.0f, 1080.0f, 0.0f, 60.0f},  // taller: bars top and bottom
        {2560, 1080, 1920.0f, 1080.0f, 320.0f, 0.0f}, // wider: bars left and right
        {1229, 720, 1229.0f, 691.3125f, 0.0f, 14.34375f},
        {1281, 720, 1280.0f, 720.0f, 0.5f, 0.0f}, // one pixel too wide is already wider
    };
    for (const LetterboxCase& c : cases) {
        const Letterbox box = ComputeLetterbox(c.width, c.height);
        EXPECT_FLOAT_EQ(box.width, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(box.height, c.fittedHeight) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(box.offsetX, c.offsetX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(box.offsetY, c.offsetY) << c.width << "x" << c.height;

        const Matrix3 matrix = ComputeLetterboxMatrix(c.width, c.height);
        // The scales run from client to virtual size, 1280 / 1920 for a 1920 fit, while the
        // translation cells hold the offset in unscaled client pixels.
        EXPECT_FLOAT_EQ(matrix.m[0], 1280.0f / c.fittedWidth);
        EXPECT_FLOAT_EQ(matrix.m[4], 720.0f / c.fittedHeight);
        EXPECT_FLOAT_EQ(matrix.m[2], -c.offsetX);
        EXPECT_FLOAT_EQ(matrix.m[5], -c.offsetY);
        EXPECT_FLOAT_EQ(matrix.m[8], 1.0f);
        EXPECT_FLOAT_EQ(matrix.m[1], 0.0f);
        EXPECT_FLOAT_EQ(matrix.m[3], 0.0f);
    }
}

TEST(LetterboxTest, AnEmptyClientAreaFitsNothing) {
    const Letterbox box = ComputeLetterbox(0, 0);
    EXPECT_EQ(box.width, 0.0f);
    EXPECT_EQ(box.height, 0.0f);
    const Matrix3 identity;
    // One zero side is enough: the matrix falls back to the identity.
    const Matrix3 matrix = ComputeLetterboxMatrix(1229, 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(matrix.m[i], identity.m[i]);
}

} // namespace
