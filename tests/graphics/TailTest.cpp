/*
 * Drives TailObject by hand first, through loading, head moves, updates and BuildVertices, and
 * then through TailRenderableComponent with recorded GL calls and rendered pixels. A head position
 * has to be set before an update, because the update lays points along the step the head has just
 * made and drops the ones that are too old. BuildVertices turns the points, newest first, into
 * triangles in one static float list shared by all tails. Strip decodes that list, and a draw
 * empties it again.
 */
#include "EffectTestSupport.h"

#include "GLRecorder.h"

#include "graphics/Renderer.h"
#include "graphics/TailRenderableComponent.h"

#include <cmath>
#include <vector>

namespace {

// One strip vertex as BuildVertices writes it.
struct StripVertex {
    // Eight floats make a vertex: x and y, four colour channels from 0 to 1, then u and v. Strip
    // depends on this order, so a change to the layout has to be made there too.
    Vector2 position;
    Color color;
    float u;
    float v;
};

// Reads the shared list, so it shows whatever the last BuildVertices left there, whichever tail
// that was. An incomplete group of eight at the end is ignored.
std::vector<StripVertex> Strip() {
    const std::vector<float>& floats = TailObject::getVertices();
    std::vector<StripVertex> strip;
    for (std::size_t i = 0; i + 8 <= floats.size(); i += 8) {
        const auto byte = [&](std::size_t k) {
            // Rounding matters here: a channel stored as 0.99999 would be cut to 254 by a plain
            // cast, but gives 255 this way.
            return static_cast<unsigned char>(std::lround(floats[i + k] * 255));
        };
        strip.push_back({{floats[i], floats[i + 1]},
                         Color(byte(2), byte(3), byte(4), byte(5)),
                         floats[i + 6],
                         floats[i + 7]});
    }
    return strip;
}

// Adds the outer braces itself, so callers pass only the keys, and a call without keys loads an
// empty object and leaves the defaults in place.
TailObject Loaded(const std::string& keys) {
    TailObject tail;
    tail.Load(ParseJsonText("{" + keys + "}"));
    return tail;
}

// A tail whose points are given, newest first.
TailObject WithPoints(const std::vector<Vector2>& positions, const std::string& keys) {
    // Points are appended in the order given with age 0, so the first position ends up at the
    // front, where Update puts its newest point.
    TailObject tail = Loaded(keys);
    for (const Vector2& p : positions)
        tail.points.push_back({p, 0.0f});
    return tail;
}

class TailObjectTest : public testing::Test {
protected:
    // The list is static and outlives each tail, so vertices left by one test would otherwise show
    // up in the next one's Strip.
    void TearDown() override { TailObject::getVertices().clear(); }
};

// The file holds full widths while the object holds half widths: 20 loads as 10, and Save doubles
// it back to 20. A colour with only "g" keeps 255 in its other channels, and an unknown function
// name falls back to Normal.
TEST_F(TailObjectTest, LoadingHalvesTheSizesAndReadsTheRest) {
    const TailObject tail =
        Loaded("\"start_size\": 20, \"end_size\": 2, \"alive_time\": 0.5, \"pos_function\": "
               "\"sin\", \"plots_per_frame\": 3, \"start_color\": {\"g\": 0}");
    EXPECT_FLOAT_EQ(tail.startHalfWidth, 10.0f);
    EXPECT_FLOAT_EQ(tail.endHalfWidth, 1.0f);
    EXPECT_FLOAT_EQ(tail.alive_time, 0.5f);
    EXPECT_EQ(tail.positionFunction, TailObject::PositionFunction::Sine);
    EXPECT_EQ(tail.plots_per_frame, 3u);
    EXPECT_TRUE(tail.emit_plots);
    EXPECT_FLOAT_EQ(tail.sin_size, 10.0f);
    EXPECT_EQ(tail.start_color, Color(255, 0, 255, 255));
    const Json::Value saved = tail.Save();
    EXPECT_EQ(saved["start_size"].asFloat(), 20.0f);
    EXPECT_EQ(saved["pos_function"].asString(), "sin");
    EXPECT_EQ(Loaded("\"pos_function\": \"wave\"").positionFunction, TailObject::PositionFunction::Normal);
}

// Three plots split the step from 30 to 60 into parts of 10, starting at the old position: 30, 40,
// 50. The head's own position, 60, is left for the next step, so that joined steps don't plot it
// twice.
TEST_F(TailObjectTest, PointsAreAddedAlongTheHeadsLastStep) {
    TailObject tail = Loaded("\"alive_time\": 10, \"plots_per_frame\": 3");
    tail.SetHeadPosition({30, 0});
    tail.SetHeadPosition({60, 0});
    tail.Update(0.1f);
    ASSERT_EQ(tail.points.size(), 3u);
    EXPECT_FLOAT_EQ(tail.points[2].position.x, 30.0f);
    EXPECT_FLOAT_EQ(tail.points[1].position.x, 40.0f);
    EXPECT_FLOAT_EQ(tail.points[0].position.x, 50.0f) << "the newest, nearest the head, in front";

    // With only one head position there is no earlier one to start from, so the step has no length
    // and its point lies on the head.
    TailObject fresh = Loaded("\"alive_time\": 10");
    fresh.SetHeadPosition({100, 50});
    fresh.Update(0.1f);
    ASSERT_EQ(fresh.points.size(), 1u);
    EXPECT_FLOAT_EQ(fresh.points[0].position.x, 100.0f) << "no segment from the origin";
    EXPECT_FLOAT_EQ(fresh.points[0].position.y, 50.0f);
}

// 0.125 is exact in binary, so ages add up without rounding and the comparison with 0.5 is a true
// equality. A point ages in the same update that adds it: after four updates the ages are 0.125 to
// 0.5, and in the fifth the oldest reaches 0.625 and goes, which holds the count at four.
TEST_F(TailObjectTest, APointDropsInTheUpdateItsAgeFirstExceedsTheAliveTime) {
    TailObject tail = Loaded("\"alive_time\": 0.5");
    std::vector<std::size_t> counts;
    for (int i = 1; i <= 6; ++i) {
        tail.SetHeadPosition({10.0f * i, 0});
        tail.Update(0.125f);
        counts.push_back(tail.points.size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 4, 4, 4}));
    EXPECT_FLOAT_EQ(tail.points.back().age, 0.5f) << "an age equal to the alive time stays";

    // Without points of its own, a shrinking tail keeps one at its head.
    tail.plots_per_frame = 0;
    // The oldest point passes the alive time here, leaving three, and the one placed at the head,
    // x = 60, brings the count back to four.
    tail.Update(0.125f);
    ASSERT_EQ(tail.points.size(), 4u);
    EXPECT_FLOAT_EQ(tail.points.front().position.x, 60.0f);
    // With emission off nothing replaces the dropped points. Five updates add 0.625 to each age,
    // more than the alive time of 0.5, so even the newest point is gone.
    tail.emit_plots = false;
    for (int i = 0; i < 5; ++i)
        tail.Update(0.125f);
    EXPECT_TRUE(tail.points.empty());
}

// The head moves along x only, so a point's y is purely the sine offset. The alive time of 100 is
// far beyond the 100 updates of 1/60 second, so no point is lost before the check.
TEST_F(TailObjectTest, TheSineOffsetStaysWithinItsSize) {
    TailObject tail =
        Loaded("\"alive_time\": 100, \"pos_function\": \"sin\", \"sin_size\": 10, \"wave_num\": 20");
    float widest = 0.0f;
    for (int i = 1; i <= 100; ++i) {
        tail.SetHeadPosition({5.0f * i, 0});
        tail.Update(1.0f / 60.0f);
    }
    for (const TailObject::Point& point : tail.points) {
        // The small margin allows for float rounding at the crest of the wave.
        EXPECT_LE(std::fabs(point.position.y), 10.0f + 1e-4f);
        widest = std::max(widest, std::fabs(point.position.y));
    }
    EXPECT_GT(widest, 9.0f) << "the path wiggles to nearly its full size";
}

// Each pair of neighbouring points makes one quad of two triangles, and BuildVertices returns the
// triangle count: one point gives 0, two give 2 triangles or 6 vertices.
TEST_F(TailObjectTest, OnePointDrawsNothingAndTwoMakeATriangleTipAtTheNewestEnd) {
    EXPECT_EQ(WithPoints({{0, 0}}, "").BuildVertices(), 0);
    EXPECT_TRUE(TailObject::getVertices().empty());

    EXPECT_EQ(WithPoints({{0, 0}, {100, 0}}, "\"start_size\": 20, \"end_size\": 20").BuildVertices(), 2);
    // The tail built above was a temporary and is already destroyed; its vertices can still be
    // read because the list is static.
    const std::vector<StripVertex> strip = Strip();
    ASSERT_EQ(strip.size(), 6u);
    EXPECT_FLOAT_EQ(strip[0].position.y, 0.0f);
    EXPECT_FLOAT_EQ(strip[1].position.y, 0.0f) << "both corners at the newest point";
    EXPECT_FLOAT_EQ(std::fabs(strip[2].position.y - strip[5].position.y), 20.0f) << "full width at the end";
}

// Quad i fills vertices 6i to 6i + 5. Its corners 0 and 1 lie on the edge nearer the head, and 2
// and 5 on the far edge. Five points give four quads, so the tail's very end is at 18 + 2 = 20 and
// 18 + 5 = 23.
TEST_F(TailObjectTest, WidthAndColourRunFromTheHeadToTheVeryEnd) {
    // Five points along x, newest first; a taper from 20 to 2 and an opaque-to-clear red.
    const TailObject tail =
        WithPoints({{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}},
                   "\"start_size\": 20, \"end_size\": 2, \"start_color\": {\"r\": 255, \"g\": "
                   "0, \"b\": 0, \"a\": 255}, \"end_color\": {\"r\": 255, \"g\": 0, \"b\": 0, "
                   "\"a\": 0}");
    ASSERT_EQ(tail.BuildVertices(), 8);
    const std::vector<StripVertex> strip = Strip();
    ASSERT_EQ(strip.size(), 24u);
    EXPECT_FLOAT_EQ(strip[0].position.y - strip[1].position.y, 20.0f) << "20 wide at the head";
    EXPECT_EQ(strip[0].color, Color(255, 0, 0, 255));
    const StripVertex& c2 = strip[20];
    const StripVertex& c3 = strip[23];
    EXPECT_FLOAT_EQ(c2.position.x, 100.0f);
    EXPECT_FLOAT_EQ(std::fabs(c3.position.y - c2.position.y), 2.0f) << "2 wide at the end";
    EXPECT_EQ(c3.color, Color(255, 0, 0, 0)) << "the end colour at the end";
    // Joints are shared: each quad starts on the edge the one before ended on.
    EXPECT_FLOAT_EQ(strip[6].position.y, strip[5].position.y);
    EXPECT_FLOAT_EQ(strip[7].position.y, strip[2].position.y);
}

// Runs tails as components of entities, so that the transform, the mesh and the render pass take
// part.
class TailDrawTest : public EffectTest {
protected:
    std::shared_ptr<Entity> MakeTail(const std::string& mesh, const std::string& tailKeys,
                                     const Vector2& position = {0, 0}) {
        kept.push_back(MakeEntity(
            "tail", "{\"TransformComponent\": " + TransformJson(position, {1, 1}) +
                        ", \"TailRenderableComponent\": {\"RenderableComponent\": {\"mesh\": \"" + mesh +
                        "\", \"program\": \"Tail\", \"sprite_layer\": \"T_Layer\"}, "
                        "\"TailObject\": {" +
                        tailKeys + "}}}"));
        return kept.back();
    }
    static std::shared_ptr<TailRenderableComponent> TailOf(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<TailRenderableComponent>();
    }

    // Owns the entities until the test ends. Tests often keep only the component from TailOf, and
    // the entity behind it would otherwise lose this owner at once.
    std::vector<std::shared_ptr<Entity>> kept;
};

// 60 points make 59 quads, or 118 triangles. The first chunk is 100 triangles: 300 vertices of 32
// bytes, 9600 in all. The other 18 give 54 vertices and 1728 bytes, written at offset 0 again. The
// capacity check counts floats, 24 for each triangle.
TEST_F(TailDrawTest, SixtyPointsStreamInChunksOfTheMeshesHundredTriangles) {
    const auto tail = TailOf(MakeTail("TailNormal", "\"start_size\": 4, \"end_size\": 4"));
    for (int i = 0; i < 60; ++i)
        tail->tail.points.push_back({{static_cast<float>(i), 0}, 0.0f});
    Renderer::BeginFrame();
    GLRecorder recorder;
    tail->Draw(Matrix3{});
    EXPECT_EQ(GLRecorder::Calls("BufferSubData"),
              (std::vector<std::string>{"BufferSubData 34962 0 9600", "BufferSubData 34962 0 1728"}));
    EXPECT_EQ(GLRecorder::Calls("DrawArrays"),
              (std::vector<std::string>{"DrawArrays 4 0 300", "DrawArrays 4 0 54"}));
    EXPECT_TRUE(TailObject::getVertices().empty()) << "the shared list is emptied";
    EXPECT_GE(TailObject::getVertices().capacity(), 118u * 24u) << "and keeps its room";
}

TEST_F(TailDrawTest, WithoutATailMeshNothingIsDrawn) {
    for (const char* mesh : {"Quad", ""}) {
        const auto tail = TailOf(MakeTail(mesh, "\"start_size\": 4"));
        // Two points would be enough for two triangles, so the missing draw call comes from the
        // mesh and not from a tail that is too short.
        tail->tail.points = {{{0, 0}, 0.0f}, {{10, 0}, 0.0f}};
        // Leftover floats for one triangle show that Draw empties the shared list even when it
        // draws nothing.
        TailObject::getVertices().assign(24, 0.0f);
        GLRecorder recorder;
        tail->Draw(Matrix3{});
        EXPECT_TRUE(GLRecorder::Calls("DrawArrays").empty()) << mesh;
        EXPECT_TRUE(TailObject::getVertices().empty()) << mesh;
    }
}

// Each frame carries the transform's position to the head and adds one point. The loose entity has
// no position to give, so its update must not plot anything, not even at the origin.
TEST_F(TailDrawTest, TheRenderPassMovesTheHeadAndAnOwnerWithoutATransformAddsNothing) {
    const auto entity = MakeTail("TailNormal", "\"alive_time\": 10");
    RenderFrame(0.1f);
    entity->GetComponent<TransformComponent>()->transform.value.translation = {50, 0};
    RenderFrame(0.1f);
    const auto tail = TailOf(entity);
    EXPECT_FLOAT_EQ(tail->tail.head.x, 50.0f);
    EXPECT_EQ(tail->tail.points.size(), 2u);

    kept.push_back(MakeEntity("loose", "{\"TailRenderableComponent\": {\"RenderableComponent\": {\"mesh\": "
                                       "\"TailNormal\", \"sprite_layer\": \"T_Layer\"}, \"TailObject\": "
                                       "{\"alive_time\": 10}}}"));
    const auto loose = TailOf(kept.back());
    loose->Update(LogicUpdateEvent{0.1f, 0});
    EXPECT_TRUE(loose->tail.points.empty());
}

TEST_F(TailDrawTest, ATailMovedAcrossTheScreenShowsItsRibbon) {
    const auto entity =
        MakeTail("TailNormal",
                 "\"alive_time\": 10, \"start_size\": 40, \"end_size\": 40, \"start_color\": {\"r\": "
                 "255, \"g\": 255, \"b\": 255, \"a\": 255}, \"end_color\": {\"r\": 0, \"g\": 0, "
                 "\"b\": 255, \"a\": 255}",
                 {-300, 100});
    // A reference into the live transform: assigning to it moves the entity, and the frame that
    // follows picks the move up.
    Vector2& position = entity->GetComponent<TransformComponent>()->transform.value.translation;
    for (int x = -300; x <= 300; x += 20) {
        position = {static_cast<float>(x), 100};
        RenderFrame(1.0f / 60.0f);
    }
    // The last step runs from 280 to 300 and plots its start, so the ribbon ends short of 300. Its
    // half width of 20 around y = 100 covers 80 to 120, which leaves 70 and 130 black. Blue is 255
    // in both end colours, so it stays full in the middle as well.
    const Rgba head = At(260, 100);
    const Rgba end = At(-260, 100);
    EXPECT_GT(head[0], 220) << "near the head the start colour, white";
    EXPECT_GT(head[1], 220);
    EXPECT_LT(end[0], 40) << "near the end the end colour, blue";
    EXPECT_GT(end[2], 220);
    EXPECT_GE(At(0, 100)[2], 250);
    EXPECT_EQ(At(300, 100), (Rgba{0, 0, 0, 255})) << "the head is reached by the next update";
    EXPECT_EQ(At(0, 130), (Rgba{0, 0, 0, 255})) << "outside the 40 units of the ribbon";
    EXPECT_EQ(At(0, 70), (Rgba{0, 0, 0, 255}));
}

} // namespace
