/*
 * Plays interpolators step by step and checks what they write to their target, which is a pointer
 * to a variable owned by the test. An update advances the time, writes the blended value, and at
 * the end of a frame moves on, loops or finishes; finishing turns the interpolator inactive and
 * calls the callback. The tests cover both directions, the six blend functions, the value types,
 * and the odd cases of no frames, no target and a bad index. Log output is captured to count
 * warnings, so those tests clear it first.
 */
#include "foundation/Interpolator.h"

#include "ValueTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FinishCounter {
    void OnFinish() { ++calls; }
    int calls = 0;
};

// The search resumes one character after the last hit, so overlapping matches count too: "aa"
// occurs twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// Holds the whole log line with its level and line break, because one test compares it with the
// complete log.
const std::string kOutOfBound =
    "WARNING Interpolator<T>::getCurrFrame: mCurrentFrame out of bound, returning Dummy (empty) frame.\n";

TEST(Interpolator, StepsOneFrameToItsEndThenFinishesOrLoops) {
    struct Case {
        bool loop;
        std::vector<float> values; // the target after each step of 0.25 s
        bool finished;
        int callbacks;
    };
    const Case cases[] = {
        {false, {2.5f, 5.0f, 7.5f, 10.0f, 10.0f}, true, 1},
        // The fourth step writes 10, restarts the frame and writes its value at progress 0.
        {true, {2.5f, 5.0f, 7.5f, 0.0f, 2.5f}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop ? "looping" : "not looping");
        // Starts at a value that no step writes, so an update that failed to write would be
        // noticed.
        float value = -1.0f;
        FinishCounter counter;
        Interpolator<float> interpolator;
        interpolator.AddKeyFrame(0.0f, 10.0f, 1.0f);
        interpolator.loop = c.loop;
        interpolator.setTarget(&value);
        interpolator.setCallBack(MakeMemberCallBack<FinishCounter>(&counter, &FinishCounter::OnFinish));

        std::vector<float> seen;
        // Runs one step beyond the end of the frame, which shows whether the interpolator rests or
        // plays on.
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            interpolator.Update(0.25f);
            seen.push_back(value);
        }
        // Exact comparison works because quarter steps and the values they give have exact binary
        // forms.
        EXPECT_EQ(seen, c.values);
        EXPECT_EQ(interpolator.isFinished(), c.finished);
        EXPECT_EQ(interpolator.active, !c.finished);
        EXPECT_EQ(interpolator.currentFrame, 0);
        EXPECT_EQ(counter.calls, c.callbacks);
    }
}

TEST(Interpolator, CrossesFrameBoundariesAndRestarts) {
    float value = 0.0f;
    Interpolator<float> interpolator;
    interpolator.AddKeyFrame(0.0f, 10.0f, 0.5f);
    interpolator.AddKeyFrame(100.0f, 200.0f, 0.5f);
    interpolator.setTarget(&value);

    interpolator.Update(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    // The surplus time is dropped: the next frame starts at progress 0, with its start value.
    interpolator.Update(0.4f);
    // The time reached 0.25 + 0.4 = 0.65 s in a frame of 0.5 s; the extra 0.15 s is not carried
    // into frame 1.
    EXPECT_EQ(interpolator.currentFrame, 1);
    EXPECT_FLOAT_EQ(interpolator.time, 0.0f);
    EXPECT_FLOAT_EQ(value, 100.0f);
    interpolator.Update(0.25f);
    EXPECT_FLOAT_EQ(value, 150.0f);
    interpolator.Update(0.25f);
    EXPECT_FLOAT_EQ(value, 200.0f);
    EXPECT_TRUE(interpolator.isFinished());
    EXPECT_EQ(interpolator.currentFrame, 1) << "ends on the last frame";

    // Finished and inactive: updates change nothing until a restart.
    interpolator.Update(0.25f);
    EXPECT_FLOAT_EQ(value, 200.0f);
    // Restart also makes the interpolator active again, as the next update moves the value without
    // a call to setActive.
    interpolator.Restart();
    EXPECT_EQ(interpolator.currentFrame, 0);
    EXPECT_FALSE(interpolator.isFinished());
    interpolator.Update(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);

    // Paused by the owner, then resumed where it stood.
    interpolator.setActive(false);
    interpolator.Update(0.1f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    interpolator.setActive(true);
    // Time resumes from 0.25 s: 0.375 of 0.5 s is three quarters of the way from 0 to 10.
    interpolator.Update(0.125f);
    EXPECT_FLOAT_EQ(value, 7.5f);
}

TEST(Interpolator, EachFunctionAtAQuarterAndAtHalfway) {
    struct Case {
        unsigned char function;
        float atQuarter;
        float atHalf;
    };
    // From 2 to 10 in 1 s; the approach starts from a target holding 6 with a factor of 1.
    const Case cases[] = {
        {0, 4.0f, 6.0f},
        {1, 7.0f, 8.0f},
        {2, 2.0f + 8.0f * 0.38268343f, 2.0f + 8.0f * 0.70710677f},
        {3, 2.0f + 8.0f * 0.07612047f, 2.0f + 8.0f * 0.29289322f},
        {4, 3.25f, 6.0f},
        {5, 2.828125f, 6.0f},
    };
    // With progress t, the expected rows fit 2 + 8f, where f is t for index 0, the sine of t
    // quarter turns for 2, one minus the cosine for 3, 3t² - 2t³ for 4 and 6t⁵ - 15t⁴ + 10t³ for
    // 5. Index 1 works from the target instead: 6 + (10 - 6) x 0.25 = 7.
    for (const Case& c : cases) {
        SCOPED_TRACE("function " + std::to_string(c.function));
        for (float dt : {0.25f, 0.5f}) {
            float value = 6.0f;
            // A new interpolator and target for each step size, since index 1 depends on what the
            // target already holds.
            Interpolator<float> interpolator;
            Json::Value settings;
            settings["cuadratic_factor"] = 1.0;
            settings["interp_function"] = c.function;
            interpolator.Load(settings);
            interpolator.AddKeyFrame(2.0f, 10.0f, 1.0f);
            interpolator.setTarget(&value);
            interpolator.Update(dt);
            // The frame lasts one second, so progress equals the time step.
            EXPECT_FLOAT_EQ(interpolator.getProgress(), dt);
            EXPECT_NEAR(value, dt == 0.25f ? c.atQuarter : c.atHalf, 1e-5f);
        }
    }
}

TEST(Interpolator, ApproachClosesAFractionOfTheDistancePerUpdate) {
    {
        float value = 0.0f;
        Interpolator<float> interpolator;
        interpolator.setInterpFunction(1);
        interpolator.AddKeyFrame(0.0f, 10.0f, 5.0f);
        interpolator.setTarget(&value);
        // The default factor times the step gives a fraction of 0.8: first 0 to 8, then 0.8 of the
        // remaining 2, which makes 9.6.
        interpolator.Update(0.1f);
        EXPECT_FLOAT_EQ(value, 8.0f);
        interpolator.Update(0.1f);
        EXPECT_FLOAT_EQ(value, 9.6f);
    }
    {
        unsigned char value = 200;
        Interpolator<unsigned char> interpolator;
        interpolator.setInterpFunction(1);
        // The target's own value is the starting point, not the frame's start: 200 loses 160 and
        // leaves 40, then 40 loses 32 and leaves 8.
        interpolator.AddKeyFrame(0, 0, 5.0f);
        interpolator.setTarget(&value);
        interpolator.Update(0.1f);
        EXPECT_EQ(value, 40);
        interpolator.Update(0.1f);
        EXPECT_EQ(value, 8);
    }
    {
        // Per channel, in both directions; a steady channel stays.
        Color value(200, 0, 100, 255);
        Interpolator<Color> interpolator;
        interpolator.setInterpFunction(1);
        // The white start plays no part in the result. Alpha goes from 255 towards 0 by 0.8 x 255
        // = 204, leaving 51.
        interpolator.AddKeyFrame(Color(), Color(0, 200, 100, 0), 5.0f);
        interpolator.setTarget(&value);
        interpolator.Update(0.1f);
        EXPECT_EQ(value, Color(40, 160, 100, 51));
    }
    {
        Vector2 value(0.0f, 10.0f);
        Interpolator<Vector2> interpolator;
        interpolator.setInterpFunction(1);
        interpolator.AddKeyFrame(Vector2(), Vector2(10.0f, 0.0f), 5.0f);
        interpolator.setTarget(&value);
        interpolator.Update(0.1f);
        EXPECT_FLOAT_EQ(value.x, 8.0f);
        EXPECT_FLOAT_EQ(value.y, 2.0f);
    }
}

TEST(Interpolator, BlendsBytesColoursAndVectors) {
    unsigned char byte = 0;
    Interpolator<unsigned char> bytes;
    bytes.AddKeyFrame(10, 255, 1.0f);
    bytes.setTarget(&byte);
    bytes.Update(0.5f);
    EXPECT_EQ(byte, 132) << "132.5 truncated";

    Color color;
    Interpolator<Color> colors;
    // Halfway between 0 and 255 is 127.5, cut to 127 in each channel.
    colors.AddKeyFrame(Color(0, 0, 0, 0), Color(), 1.0f);
    colors.setTarget(&color);
    colors.Update(0.5f);
    EXPECT_EQ(color, Color(127, 127, 127, 127));

    Vector2 point;
    Interpolator<Vector2> points;
    points.AddKeyFrame(Vector2(-4.0f, 2.0f), Vector2(4.0f, 6.0f), 1.0f);
    points.setTarget(&point);
    // A quarter of the way: x is -4 + 8 x 0.25 = -2 and y is 2 + 4 x 0.25 = 3.
    points.Update(0.25f);
    EXPECT_FLOAT_EQ(point.x, -2.0f);
    EXPECT_FLOAT_EQ(point.y, 3.0f);
}

TEST(Interpolator, WithoutFramesItWritesTheDummyEndOnceAndEnds) {
    ClearLog();
    float number = 5.0f;
    Interpolator<float> numbers;
    numbers.setTarget(&number);
    numbers.Update(0.1f);
    EXPECT_EQ(number, 0.0f);
    EXPECT_EQ(numbers.currentFrame, -1);
    EXPECT_TRUE(numbers.isFinished());
    EXPECT_FALSE(numbers.active);
    // Already inactive, so this update logs nothing; the log still equals a single warning.
    numbers.Update(0.1f);
    EXPECT_EQ(LogText(), kOutOfBound);

    ClearLog();
    Color color(1, 2, 3, 4);
    Interpolator<Color> colors;
    colors.setTarget(&color);
    colors.Update(0.1f);
    // The dummy frame's end is a default colour, so the target turns opaque white and not
    // transparent black.
    EXPECT_EQ(color, Color());
    EXPECT_TRUE(colors.isFinished());
    EXPECT_EQ(Occurrences(LogText(), kOutOfBound), 1u);
}

TEST(Interpolator, OutOfRangeStartIndexStandsInTheDummyFrame) {
    ClearLog();
    float value = 7.0f;
    Interpolator<float> interpolator;
    interpolator.AddKeyFrame(3.0f, 5.0f, 1.0f);
    // Set by hand to an index before the first frame, although the list does hold a frame.
    interpolator.currentFrame = -1;
    interpolator.setTarget(&value);
    interpolator.Update(0.5f);
    // The dummy's end first, then frame 0 from its start.
    EXPECT_EQ(interpolator.currentFrame, 0);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(Occurrences(LogText(), kOutOfBound), 1u);
}

TEST(Interpolator, WithoutATargetOnlyTimePasses) {
    Interpolator<float> interpolator;
    interpolator.AddKeyFrame(0.0f, 10.0f, 0.5f);
    interpolator.Update(0.25f);
    interpolator.Update(0.5f);
    // The time runs past the frame's 0.5 s without ending it, so an interpolator with no target
    // does not finish here.
    EXPECT_FLOAT_EQ(interpolator.time, 0.75f);
    EXPECT_EQ(interpolator.currentFrame, 0);
    EXPECT_FALSE(interpolator.isFinished());
}

TEST(Interpolator, PlaysBackwardsWhenNotForward) {
    struct Case {
        bool loop;
        std::vector<float> values;
        int endFrame;
        bool finished;
    };
    // Frames 0 -> 10 and 10 -> 20, one second each, reversed halfway through the second frame.
    const Case cases[] = {
        {false, {12.5f, 10.0f, 7.5f, 5.0f, 2.5f, 0.0f, 0.0f}, 0, true},
        // Back past frame 0 it enters the last frame at its full time.
        {true, {12.5f, 10.0f, 7.5f, 5.0f, 2.5f, 20.0f, 17.5f}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop ? "looping" : "not looping");
        float value = 0.0f;
        FinishCounter counter;
        Interpolator<float> interpolator;
        interpolator.AddKeyFrame(0.0f, 10.0f, 1.0f);
        interpolator.AddKeyFrame(10.0f, 20.0f, 1.0f);
        interpolator.loop = c.loop;
        interpolator.setTarget(&value);
        interpolator.setCallBack(MakeMemberCallBack<FinishCounter>(&counter, &FinishCounter::OnFinish));
        // The first update ends frame 0 exactly, and the second goes halfway into frame 1, which
        // gives 10 + 10 x 0.5 = 15.
        interpolator.Update(1.0f);
        interpolator.Update(0.5f);
        ASSERT_FLOAT_EQ(value, 15.0f);

        interpolator.forward = false;
        std::vector<float> seen;
        // The first two steps back return to the start of frame 1. Four more cross frame 0, and
        // the seventh shows a rest at 0 or, when looping, the second value in the last frame.
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            interpolator.Update(0.25f);
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.values);
        EXPECT_EQ(interpolator.currentFrame, c.endFrame);
        EXPECT_EQ(interpolator.isFinished(), c.finished);
        EXPECT_EQ(counter.calls, c.finished ? 1 : 0);
    }
}

// A finish callback that hands the interpolator a new callback while it runs.
struct Chainer {
    void OnFinish() {
        ++calls;
        // Releases the stored callback while its own Call is still running. The test keeps no
        // other pointer to it, so this covers the lifetime of a callback that replaces itself.
        interpolator->setCallBack(nullptr);
    }
    // Not owned; the test points it at the interpolator that will call back.
    Interpolator<float>* interpolator;
    int calls = 0;
};

TEST(Interpolator, FinishCallbackMayReplaceItself) {
    float value = 0.0f;
    Interpolator<float> interpolator;
    Chainer chainer{&interpolator};
    // A frame of zero length ends on the first update, whatever the step.
    interpolator.AddKeyFrame(0.0f, 1.0f, 0.0f);
    interpolator.setTarget(&value);
    interpolator.setCallBack(MakeMemberCallBack<Chainer>(&chainer, &Chainer::OnFinish));
    interpolator.Update(0.1f);
    // The second run finishes as well, but the callback was removed during the first, so the count
    // stays at 1.
    interpolator.Restart();
    interpolator.Update(0.1f);
    EXPECT_EQ(chainer.calls, 1);
    EXPECT_TRUE(interpolator.isFinished());
}

} // namespace
