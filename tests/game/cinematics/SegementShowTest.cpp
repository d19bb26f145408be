// The look-out point in the real game: "show_segment" (F) at the sign with the hero at rest zooms
// out to the segment with the foreground and the mana bar hidden; the next press brings it back.
// One run walks through the cases in turn.
#include "objects/Entity.h"
#include "objects/Factory.h"

#include "CinematicRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>

namespace {

constexpr std::uint64_t kKeyF = 'F';
constexpr int kSlack = 2;
const Vector2 kAtSign(CinematicDriver::kLookout, CinematicDriver::kStandY);
const Vector2 kAway(-1200.0f, CinematicDriver::kStandY);
// The foreground crate's centre.
const Vector2 kCrate(800.0f, -250.0f);

// Presses seen by the game in frame `at` (a key reaches the game at the next frame's poll).
struct Press {
    int at;
    int releaseAt;
};

// What each case does in its frame: place the hero, in a state, touching the sign or not.
struct Placing {
    int at;
    Vector2 where;
    const char* state;
};

bool ShowedBetween(const CinematicDriver& driver, int from, int to) {
    for (int frame = from; frame <= to; ++frame)
        if (driver.Rec(frame).show == "ShowSegment" || driver.Rec(frame).showing)
            return true;
    return false;
}

bool Near(const std::array<unsigned char, 4>& a, const std::array<unsigned char, 4>& b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 12)
            return false;
    return true;
}

std::array<unsigned char, 4> CratePixel(const CinematicFrameRecord& record) {
    return PlayerDriver::PixelAt((kCrate - record.camera) * (1.0f / record.zoom));
}

TEST(SegementShowTest, ShowsTheSegmentFromRestAtTheSignAndBringsItBack) {
    CinematicDriver driver;
    const std::vector<Press> presses = {{10, 12},   {40, 42},   {60, 62},   {80, 82},
                                        {100, 140}, {200, 202}, {211, 213}, {300, 302}};
    const std::vector<Placing> placings = {
        {2, kAway, "Idle"},    {20, kAtSign, "Idle"}, {40, kAtSign, "Move"}, {45, kAtSign, "Idle"},
        {60, kAtSign, "Jump"}, {65, kAtSign, "Idle"}, {80, kAtSign, "Aim"},  {85, kAtSign, "Idle"},
        {265, kAway, "Idle"},  {275, kAtSign, "Idle"}};
    std::map<int, std::array<unsigned char, 4>> crate;
    bool destroyed = false;
    driver.script = [&](int frame) {
        for (const Press& press : presses) {
            if (frame == press.at - 1)
                PlayerDriver::Press(kKeyF);
            if (frame == press.releaseAt)
                PlayerDriver::Release(kKeyF);
        }
        for (const Placing& placing : placings)
            if (frame == placing.at)
                PlayerDriver::Place(placing.where, placing.state);
        // From here on a time of 0 keeps the durations of the last zoom and glide (the way back's).
        if (frame == 290)
            CinematicDriver::Show()->interpTime.value = 0.0f;
        if (frame == 400) {
            Factory::FindObject("segment_show")->Destroy();
            destroyed = true;
        }
        if (frame == 410)
            PlayerDriver::Quit();
    };
    driver.afterRecord = [&](int frame) {
        if (frame == 95 || frame == 190 || frame == 260)
            crate[frame] = CratePixel(driver.records.back());
    };
    driver.Run();
    ASSERT_TRUE(destroyed);

    // Not touching, or touching while walking, jumping or aiming: nothing.
    EXPECT_FALSE(ShowedBetween(driver, 10, 99));
    EXPECT_EQ(driver.Rec(40).player, "Move");
    EXPECT_EQ(driver.Rec(60).player, "Jump");
    EXPECT_EQ(driver.Rec(80).player, "Aim");
    EXPECT_EQ(driver.Rec(15).signFrame, 0);
    EXPECT_EQ(driver.Rec(30).signFrame, 1);

    // At rest at the sign: the show (asked for in the frame of the press, entered at the next),
    // once however long the key is held.
    const CinematicFrameRecord& shown = driver.Rec(101);
    EXPECT_TRUE(shown.showing);
    EXPECT_FALSE(shown.foregroundVisible);
    EXPECT_FALSE(shown.following);
    EXPECT_FALSE(shown.manaShown);
    EXPECT_EQ(shown.player, "Inactive");
    EXPECT_NEAR(driver.Rec(100 + 42).zoom, 1.2f, 0.02f);
    EXPECT_NEAR(driver.Rec(100 + 84 + kSlack).zoom, 1.4f, 0.001f);
    EXPECT_NEAR(driver.Rec(100 + 84 + kSlack).camera.x, 0.0f, 0.01f);
    EXPECT_NEAR(driver.Rec(100 + 84 + kSlack).camera.y, 0.0f, 0.01f);
    for (int frame = 101; frame <= 200; ++frame) {
        EXPECT_TRUE(driver.Rec(frame).showing) << frame;
        EXPECT_NE(driver.Rec(frame).show, "BackFromSegment") << frame;
    }

    // The next press: back in 0.84 s; a press on the way is ignored.
    EXPECT_EQ(driver.Rec(201).show, "BackFromSegment");
    const int settled = 201 + 50 + kSlack;
    EXPECT_NEAR(driver.Rec(200 + 25).zoom, 1.2f, 0.03f);
    EXPECT_NEAR(driver.Rec(settled).zoom, 1.0f, 0.001f);
    EXPECT_FALSE(driver.Rec(settled - 2 * kSlack).following);
    const CinematicFrameRecord& back = driver.Rec(settled);
    EXPECT_EQ(back.show, "Idle");
    EXPECT_FALSE(back.showing);
    EXPECT_TRUE(back.following);
    EXPECT_TRUE(back.foregroundVisible);
    EXPECT_TRUE(back.manaShown);
    EXPECT_EQ(back.player, "Idle");
    EXPECT_FALSE(ShowedBetween(driver, settled, 299));

    // Leaving the sign dims it; coming back lights it.
    EXPECT_EQ(driver.Rec(270).signFrame, 0);
    EXPECT_EQ(driver.Rec(280).signFrame, 1);

    // "camera_interp_time" 0: the zoom keeps the way back's 0.84 s.
    EXPECT_TRUE(driver.Rec(301).showing);
    EXPECT_NEAR(driver.Rec(299 + 25).zoom, 1.2f, 0.03f);
    EXPECT_NEAR(driver.Rec(299 + 50 + kSlack).zoom, 1.4f, 0.001f);

    // Destroyed while showing: the foreground comes back, the hero stays held, the camera stays.
    const CinematicFrameRecord& gone = driver.Rec(402);
    EXPECT_TRUE(gone.foregroundVisible);
    EXPECT_EQ(gone.player, "Inactive");
    EXPECT_FALSE(gone.following);

    // Read back: the foreground crate is gone while the segment shows, and returns.
    EXPECT_FALSE(Near(crate[190], crate[95]));
    EXPECT_TRUE(Near(crate[260], crate[95]));
}

} // namespace
