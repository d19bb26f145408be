/*
 * Covers the helper functions for save folders, files, time, text formatting and random picks,
 * together with the platform layer below them. Several tests change state of the whole process,
 * such as environment variables, the time counter or the random seed. Those that replace a
 * variable or the counter put it back, so that later tests do not depend on it.
 */
#include "foundation/Utils.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// Restores one environment variable when the test ends.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        // The value is copied because the pointer from getenv may not survive a later change to
        // the environment. The flag tells a variable that was unset from one that was empty.
        if (const char* value = std::getenv(name))
            saved_ = value, had_ = true;
    }
    ~ScopedEnv() { had_ ? setenv(name_, saved_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

} // namespace

TEST(SaveFolderTest, IsMadeUnderTheDataHomeAndStable) {
    // XDG_DATA_HOME has to be set before this test runs, since a string cannot be built from a
    // null pointer.
    const std::string dataHome = std::getenv("XDG_DATA_HOME");
    const std::string folder = Utils::GetSaveFolder();
    EXPECT_EQ(folder, dataHome + "/Quellon/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(Utils::GetSaveFolder(), folder);
}

TEST(SaveFolderTest, FallsBackToTheHomeFolder) {
    // The guard has to be created before the variable is unset, or it would have nothing to
    // restore.
    ScopedEnv keepDataHome("XDG_DATA_HOME");
    unsetenv("XDG_DATA_HOME");
    const std::string folder = Utils::GetSaveFolder();
    EXPECT_EQ(folder, std::string(std::getenv("HOME")) + "/.local/share/Quellon/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(SaveFolderTest, FileExistsAndRemoveFileReachSaveFiles) {
    const std::string path = Utils::GetSaveFolder() + "Slot_1.ldata";
    EXPECT_FALSE(Utils::FileExists(path));
    std::ofstream(path) << "x";
    EXPECT_TRUE(Utils::FileExists(path));
    EXPECT_TRUE(Utils::FileExists(Utils::GetSaveFolder()));
    Utils::RemoveFile(path);
    EXPECT_FALSE(Utils::FileExists(path));
    Utils::RemoveFile(path); // a missing file is no error

    // Only files are deleted: an empty folder of that name stays.
    const std::string folder = Utils::GetSaveFolder() + "Slot_2.ldata";
    std::filesystem::create_directory(folder);
    Utils::RemoveFile(folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::filesystem::remove(folder);
}

TEST(FilesTest, BackslashPathsBecomeNative) {
    EXPECT_EQ(platform::NativePath("data\\load\\Application.json"), "data/load/Application.json");
    EXPECT_EQ(platform::NativePath("data/load/x.json"), "data/load/x.json");
}

namespace {
std::uint64_t fakeCounter = 0;
std::uint64_t FakeCounter() {
    return fakeCounter;
}
} // namespace

TEST(GetTimeTest, SplitsTheCounterIntoWholeSecondsAndTheRest) {
    // At 1000 counts a second, 3500 is 3 whole seconds and a rest of 500, giving 3.5.
    platform::SetCounterForTesting(&FakeCounter, 1000);
    fakeCounter = 3500;
    EXPECT_DOUBLE_EQ(Utils::GetTime(), 3.5);
    fakeCounter = 3501;
    EXPECT_DOUBLE_EQ(Utils::GetTime(), 3.501);
    platform::SetCounterForTesting(nullptr, 0);
    const double before = Utils::GetTime();
    EXPECT_LE(before, Utils::GetTime());
}

TEST(FormatTest, WritesIntoOneBoundedBuffer) {
    const char* first = Utils::Format("%u", 42u);
    EXPECT_STREQ(first, "42");
    const char* second = Utils::Format("%s-%d", "walk", 7);
    // Both calls return the same address, so the second overwrites the text of the first. A caller
    // that needs a result for longer must copy it before formatting again. Output is cut to 1023
    // characters, as the 5000 below show.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "walk-7");
    const std::string longText(5000, 'x');
    EXPECT_EQ(std::string(Utils::Format("%s", longText.c_str())), std::string(1023, 'x'));
}

TEST(RandomTest, StaysWithinTheRangeAndRepeatsWithASeed) {
    platform::SeedRandom(1234);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        const int r = platform::Random();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, platform::kRandomMax);
        first.push_back(r);
    }
    platform::SeedRandom(1234);
    for (int expected : first)
        ASSERT_EQ(platform::Random(), expected);
}

TEST(GetRandomElementTest, BucketsSplitTheRangeEvenly) {
    std::vector<std::string> two = {"first", "second"};
    std::set<int> seenBoundary;
    for (std::uint32_t seed = 0; seed < 200000; ++seed) {
        platform::SeedRandom(seed);
        const int r = platform::Random();
        // Seeding again with the same value makes the pick use the draw just seen, so the expected
        // bucket is known.
        platform::SeedRandom(seed);
        const std::string& picked = Utils::GetRandomElement(two);
        // 32767 / 2 = 16383 per bucket: 0..16382 first, 16383.. second (32766 and 32767 past the end).
        ASSERT_EQ(picked, r <= 16382 ? "first" : "second") << r;
        if (r == 16382 || r == 16383 || r == 32767)
            seenBoundary.insert(r);
    }
    // Makes sure the seeds really reached both sides of the bucket boundary and the highest draw;
    // otherwise the loop could pass without testing them.
    EXPECT_EQ(seenBoundary, (std::set<int>{16382, 16383, 32767}));
}

TEST(GetRandomElementTest, SingleEmptyAndHugeLists) {
    std::vector<int> one = {7};
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Utils::GetRandomElement(one), 7);

    std::vector<int> empty;
    EXPECT_THROW(Utils::GetRandomElement(empty), std::out_of_range);

    std::vector<int> huge(40000);
    // Each element equals its index, so the picked value shows the index used. With 40000 elements
    // the list is longer than the range of draws, and no index above the highest draw may come
    // out.
    for (int i = 0; i < 40000; ++i)
        huge[i] = i;
    for (int i = 0; i < 1000; ++i)
        EXPECT_LE(Utils::GetRandomElement(huge), platform::kRandomMax);
}
