/*
 * Checks the line data derived from two end points and the intersection test built on it. Set
 * stores the ends and derives direction, unit normal and distance; Intersect then reports how far
 * along the tested path the crossing lies, or -1 for none. The remaining tests cover segments with
 * no usable direction.
 */
#include "foundation/LineSegment.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(LineSegmentTest, SetComputesNormalAndDistance) {
    const LineSegment floor(Vector2(0, 0), Vector2(10, 0));
    EXPECT_TRUE(floor.valid);
    EXPECT_EQ(floor.direction, Vector2(10, 0));
    // The normal is (dy, -dx) divided by the length: (10, 0) gives (0, -10) / 10 = (0, -1). The
    // direction itself keeps its full length.
    EXPECT_EQ(floor.normal, Vector2(0, -1));
    EXPECT_FLOAT_EQ(floor.distance, 0.0f);

    const LineSegment wall(Vector2(3, -1), Vector2(3, 4));
    EXPECT_EQ(wall.normal, Vector2(1, 0));
    // The distance is the normal dotted with a point on the line: (1, 0) with (3, -1) gives 3.
    EXPECT_FLOAT_EQ(wall.distance, 3.0f);
}

TEST(LineSegmentTest, IntersectReportsTheCrossingAlongTheTestedSegment) {
    const LineSegment floor(Vector2(0, 0), Vector2(10, 0));
    struct Case {
        const char* name;
        Vector2 from, to;
        float t;
        Vector2 point;
    } cases[] = {
        {"crossing the middle", {5, 5}, {5, -5}, 0.5f, {5, 0}},
        {"from below, a quarter along", {2, -1}, {6, 3}, 0.25f, {3, 0}},
        {"starting on the line", {5, 0}, {5, -5}, 0.0f, {5, 0}},
        {"ending on the line", {4, 3}, {4, 0}, 1.0f, {4, 0}},
        {"at an end point", {10, 1}, {10, -1}, 0.5f, {10, 0}},
        {"beyond the end", {15, 5}, {15, -5}, -1.0f, {}},
        {"before the start", {-0.5f, 5}, {-0.5f, -5}, -1.0f, {}},
        {"same side", {5, 5}, {6, 1}, -1.0f, {}},
        {"along the line", {2, 0}, {8, 0}, -1.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The odd start value shows whether a miss writes to the output; it must not.
        Vector2 out(-99, -99);
        // From (2, -1) to (6, 3) the path climbs 4 and meets y = 0 after 1, so t = 0.25 and x = 2
        // + 0.25 * 4 = 3. Both ends of the path and of the segment count as hits.
        EXPECT_FLOAT_EQ(floor.Intersect(c.from, c.to, out), c.t);
        EXPECT_EQ(out, c.t < 0.0f ? Vector2(-99, -99) : c.point);
    }
}

TEST(LineSegmentTest, DegenerateSetsFail) {
    LineSegment segment(Vector2(0, 0), Vector2(10, 0));

    // Equal points: the ends are stored, the old normal and distance stay.
    EXPECT_FALSE(segment.Set(Vector2(4, 4), Vector2(4, 4)));
    EXPECT_FALSE(segment.valid);
    EXPECT_EQ(segment.start, Vector2(4, 4));
    EXPECT_EQ(segment.normal, Vector2(0, -1));
    EXPECT_FLOAT_EQ(segment.distance, 0.0f);

    // One point passed twice: nothing is stored.
    LineSegment other(Vector2(0, 0), Vector2(0, 10));
    const Vector2 p(7, 7);
    // Passing the same object twice differs from passing two equal points: here even the ends stay
    // untouched.
    EXPECT_FALSE(other.Set(p, p));
    EXPECT_EQ(other.start, Vector2(0, 0));
    EXPECT_EQ(other.end, Vector2(0, 10));
}

TEST(LineSegmentTest, DefaultSegmentNeverIntersects) {
    const LineSegment none;
    EXPECT_FALSE(none.valid);
    Vector2 out(-99, -99);
    // All three paths touch the origin, where a segment with zeroed ends would lie, so a hit there
    // has to be ruled out.
    for (const auto& [from, to] :
         {std::pair{Vector2(0, 1), Vector2(0, -1)}, std::pair{Vector2(0, 0), Vector2(3, 3)},
          std::pair{Vector2(-5, 2), Vector2(5, -2)}}) {
        EXPECT_EQ(none.Intersect(from, to, out), -1.0f);
    }
    EXPECT_EQ(out, Vector2(-99, -99));
}

} // namespace
