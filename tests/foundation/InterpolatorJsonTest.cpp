/*
 * Covers how an interpolator and its key frames are loaded from JSON and saved again. Loading
 * works on top of the present state: most absent settings keep their value, frames are appended,
 * and a missing function index goes back to linear. The tests therefore often load twice or preset
 * a value, to tell a kept setting from a default one. The last test covers SetFirstFrame, which
 * edits the frame list directly.
 */
#include "foundation/Interpolator.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

namespace {

TEST(InterpolatorJson, ReadsTheSettingsAndKeepsThoseThatAreMissing) {
    Interpolator<float> interpolator;
    interpolator.Load(
        ParseJson(R"({"first_frame": 2, "cuadratic_factor": 2.5, "active": false, "loop": true})"));
    EXPECT_EQ(interpolator.currentFrame, 2);
    EXPECT_FALSE(interpolator.active);
    EXPECT_TRUE(interpolator.loop);
    // The factor is checked through the saved form, which uses the same key spelling as the loaded
    // one.
    EXPECT_FLOAT_EQ(interpolator.Save()["cuadratic_factor"].asFloat(), 2.5f);

    interpolator.Load(ParseJson("{}"));
    EXPECT_EQ(interpolator.currentFrame, 2);
    EXPECT_FALSE(interpolator.active);
    EXPECT_TRUE(interpolator.loop);
    EXPECT_FLOAT_EQ(interpolator.Save()["cuadratic_factor"].asFloat(), 2.5f);
}

TEST(InterpolatorJson, TakesTheFunctionIndexOnlyWhenItsLowByteIsBelowSix) {
    struct Case {
        const char* json;
        unsigned char expected;
    };
    // Only the low byte counts: 262 - 256 = 6 is out of range and leaves the old index, while 261
    // - 256 = 5 is accepted.
    const Case cases[] = {
        {"{}", 0}, // missing selects linear
        {R"({"interp_function": 4})", 4},
        {R"({"interp_function": 9})", 3},
        {R"({"interp_function": 262})", 3},
        {R"({"interp_function": 261})", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Interpolator<float> interpolator;
        // Preset to 3 so that a refused index, which leaves 3, differs from a missing one, which
        // gives 0.
        interpolator.setInterpFunction(3);
        interpolator.Load(ParseJson(c.json));
        EXPECT_EQ(interpolator.getInterpFunction(), c.expected);
    }
    Interpolator<float> interpolator;
    interpolator.setInterpFunction(6);
    EXPECT_EQ(interpolator.getInterpFunction(), 0);
}

TEST(InterpolatorJson, AppendsFramesAndAppliesASharedTimeToAllOfThem) {
    Interpolator<float> interpolator;
    const Json::Value twoFrames =
        ParseJson(R"({"frames": [{"start": 1, "end": 2, "time": 1}, {"time": 3}]})");
    interpolator.Load(twoFrames);
    // The second load adds to the list instead of replacing it, so index 2 is again the first
    // frame of the JSON.
    interpolator.Load(twoFrames);
    ASSERT_EQ(interpolator.frames.size(), 4u);
    EXPECT_FLOAT_EQ(interpolator.frames[2].start, 1.0f);
    EXPECT_FLOAT_EQ(interpolator.frames[3].time, 3.0f);

    // A null entry still adds a frame with default values, and the shared time overwrites the
    // times of the four older frames too.
    interpolator.Load(ParseJson(R"({"frames": [null], "all_same_time": 2})"));
    ASSERT_EQ(interpolator.frames.size(), 5u);
    for (const auto& frame : interpolator.frames) {
        EXPECT_FLOAT_EQ(frame.time, 2.0f);
    }
    EXPECT_FLOAT_EQ(interpolator.frames[4].start, 0.0f);
    EXPECT_FLOAT_EQ(interpolator.frames[4].end, 0.0f);
}

TEST(InterpolatorJson, KeyFramesReadOnlyTheValuesThatArePresent) {
    Interpolator<float>::KeyFrame number;
    number.Load(ParseJson(R"({"start": 5})"));
    EXPECT_FLOAT_EQ(number.start, 5.0f);
    EXPECT_FLOAT_EQ(number.end, 0.0f);
    EXPECT_FLOAT_EQ(number.time, 0.0f);

    Interpolator<Color>::KeyFrame color;
    // Only alpha is given, so the other channels of the start colour keep the white default.
    color.Load(ParseJson(R"({"start": {"a": 0}, "time": 2})"));
    EXPECT_EQ(color.start, Color(255, 255, 255, 0));
    EXPECT_EQ(color.end, Color());
    EXPECT_FLOAT_EQ(color.time, 2.0f);

    Interpolator<unsigned char>::KeyFrame byte;
    // A byte value wraps instead of being refused: 300 - 256 = 44.
    byte.Load(ParseJson(R"({"start": 300, "end": 7})"));
    EXPECT_EQ(byte.start, 44);
    EXPECT_EQ(byte.end, 7);

    Interpolator<Vector2>::KeyFrame point;
    point.Load(ParseJson(R"({"end": [1, 2], "time": 0.5})"));
    EXPECT_EQ(point.start, Vector2());
    EXPECT_EQ(point.end, Vector2(1.0f, 2.0f));
    EXPECT_FLOAT_EQ(point.time, 0.5f);
}

TEST(InterpolatorJson, SavesAFormThatLoadsBackTheSame) {
    Interpolator<unsigned char> original;
    original.Load(ParseJson(R"({"first_frame": 1, "cuadratic_factor": 3, "active": false, "loop": true,
                                "interp_function": 2, "all_same_time": 4,
                                "frames": [{"start": 10, "end": 250}, {"start": 3}]})"));
    const Json::Value saved = original.Save();
    // The shared time has no key of its own in the saved form; it lives on in the time of the
    // frames. JsonCpp returns member names sorted, so the expected list is alphabetical.
    EXPECT_EQ(saved.getMemberNames(), (std::vector<std::string>{"active", "cuadratic_factor", "first_frame",
                                                                "frames", "interp_function", "loop"}));
    // Comparing text ignores whether a number is stored as signed or unsigned, which Json::Value
    // equality does not.
    EXPECT_EQ(saved["frames"][0].toStyledString(),
              ParseJson(R"({"start": 10, "end": 250, "time": 4.0})").toStyledString());
    EXPECT_TRUE(saved["frames"][0]["start"].isIntegral());

    Interpolator<unsigned char> copy;
    copy.Load(saved);
    EXPECT_EQ(copy.Save(), saved);

    // No frames still saves a list.
    EXPECT_TRUE(Interpolator<float>().Save()["frames"].isArray());
}

TEST(InterpolatorJson, AValueOfTheWrongKindThrowsAndKeepsWhatWasRead) {
    Interpolator<float> interpolator;
    // The loop value throws after the first frame index was read and before the frame list is
    // reached, so a failed load leaves a partial state.
    EXPECT_THROW(interpolator.Load(ParseJson(R"({"first_frame": 1, "loop": "yes", "frames": [{}]})")),
                 std::exception);
    EXPECT_EQ(interpolator.currentFrame, 1);
    EXPECT_TRUE(interpolator.frames.empty());
}

TEST(InterpolatorJson, SetFirstFrameRewritesFrameZeroOrAppendsWhenAsked) {
    Interpolator<float> numbers;
    numbers.AddKeyFrame(0.0f, 1.0f, 3.0f);
    numbers.AddKeyFrame(1.0f, 2.0f, 3.0f);
    // A negative time keeps the existing 3 seconds. The last argument allows appending, but with
    // frames present frame 0 is rewritten and the count stays at 2.
    numbers.SetFirstFrame(5.0f, 6.0f, -1.0f, true);
    ASSERT_EQ(numbers.frames.size(), 2u);
    EXPECT_FLOAT_EQ(numbers.frames[0].start, 5.0f);
    EXPECT_FLOAT_EQ(numbers.frames[0].end, 6.0f);
    EXPECT_FLOAT_EQ(numbers.frames[0].time, 3.0f);
    numbers.SetFirstFrame(5.0f, 6.0f, 0.5f, false);
    EXPECT_FLOAT_EQ(numbers.frames[0].time, 0.5f);

    Interpolator<Vector2> points;
    // With no frame to take a time from, the negative time becomes 0 in the appended frame.
    points.SetFirstFrame(Vector2(1.0f, 1.0f), Vector2(2.0f, 2.0f), -1.0f, true);
    ASSERT_EQ(points.frames.size(), 1u);
    EXPECT_FLOAT_EQ(points.frames[0].time, 0.0f);
    EXPECT_EQ(points.frames[0].end, Vector2(2.0f, 2.0f));

    Interpolator<Color> colors;
    // An empty list without permission to append stays empty.
    colors.SetFirstFrame(Color(), Color(), 1.0f, false);
    EXPECT_TRUE(colors.frames.empty());
}

} // namespace
