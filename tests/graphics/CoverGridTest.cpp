/*
 * Marks float rectangles in a grid of 8-pixel blocks and checks the whole-pixel rectangles it
 * gives back, pixel by pixel. A pixel whose centre is marked must be held exactly once, and one
 * more than a block away from the marks not at all. One in between may be held once, as rounding
 * to blocks can add it.
 */
#include "graphics/CoverGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The far ends are exclusive, so rectangles that share an edge do not both hold a pixel.
bool Inside(const CoverGrid::Rect& rect, int x, int y) {
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

// Each pixel of the area: how many of the rectangles hold it.
std::vector<int> Coverage(const CoverGrid::Rect& area, const std::vector<CoverGrid::Rect>& rects) {
    std::vector<int> count(static_cast<std::size_t>(area.width * area.height), 0);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            for (const CoverGrid::Rect& rect : rects)
                count[static_cast<std::size_t>(y * area.width + x)] += Inside(rect, area.x + x, area.y + y);
    return count;
}

} // namespace

TEST(CoverGridTest, MarkedRectanglesComeBackCoveredOnceAndNothingFarFromThem) {
    // Off the window's origin and not a whole number of blocks, as a letterboxed viewport is.
    const CoverGrid::Rect area{3, 5, 70, 45};
    const struct {
        const char* what;
        std::vector<std::vector<float>> marks;
    } cases[] = {
        {"nothing", {}},
        {"overlapping rows of runs", {{10, 8, 40, 20}, {12, 18, 30, 30}, {35, 18, 60, 26}}},
        {"touching the far edges and beyond", {{60, 40, 90, 80}, {-10, -10, 8, 9}}},
        {"inside one block", {{20.5f, 20.5f, 21, 21}}},
        {"outside or empty or NaN", {{100, 100, 120, 120}, {30, 30, 30, 40}, {std::nanf(""), 10, 20, 20}}},
    };
    for (const auto& c : cases) {
        CoverGrid grid(area, 8);
        // The four numbers are two corners, low x and y and then high x and y, not a position and
        // a size.
        for (const std::vector<float>& m : c.marks)
            grid.Mark(m[0], m[1], m[2], m[3]);
        const std::vector<CoverGrid::Rect> rects = grid.Rects();
        const std::vector<int> count = Coverage(area, rects);
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                // The pixel's centre decides. In the one-block case the marks 20.5 to 21 want just
                // pixel 20, whose centre 20.5 lies on the included edge.
                const float px = static_cast<float>(area.x + x) + 0.5f;
                const float py = static_cast<float>(area.y + y) + 0.5f;
                bool wanted = false;
                bool near = false;
                for (const std::vector<float>& m : c.marks) {
                    // The last two comparisons drop marks without area. A NaN fails the
                    // comparisons it takes part in, so that mark is neither wanted nor near, and
                    // nothing may be held for it.
                    wanted |=
                        px >= m[0] && px <= m[2] && py >= m[1] && py <= m[3] && m[0] < m[2] && m[1] < m[3];
                    // Within a block of the rectangle: what rounding to blocks may add.
                    near |= px >= m[0] - 8 && px <= m[2] + 8 && py >= m[1] - 8 && py <= m[3] + 8;
                }
                const int held = count[static_cast<std::size_t>(y * area.width + x)];
                ASSERT_LE(held, 1) << c.what << " at " << px << ", " << py;
                if (wanted) {
                    ASSERT_EQ(held, 1) << c.what << " at " << px << ", " << py;
                }
                if (!near) {
                    ASSERT_EQ(held, 0) << c.what << " at " << px << ", " << py;
                }
            }
        }
    }
}
