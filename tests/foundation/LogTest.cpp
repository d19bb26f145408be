/*
 * Follows text from the global log stream through its buffer into Engine.log. Writing only fills
 * the buffer; a flush or a close moves it to the file when the log is open. The stream and file
 * are shared by all tests, so the fixture clears before and closes after each one.
 */
#include "foundation/Log.h"

#include "foundation/Utils.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Reads from disk through its own stream, so it sees only what has really been written out. A
// missing file also reads as empty text.
std::string LogFileText() {
    std::ifstream file(Utils::GetSaveFolder() + "Engine.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class LogTest : public testing::Test {
protected:
    void SetUp() override { ClearLog(); }
    void TearDown() override { CloseLog(); }
};

} // namespace

TEST_F(LogTest, LineWrittenBeforeOpeningReachesTheFileAtTheFirstFlush) {
    GetLogStream() << "early line" << std::endl;
    OpenLog();
    EXPECT_EQ(LogFileText(), "");
    FlushLog();
    CloseLog();
    EXPECT_EQ(LogFileText(), "early line\n");
    EXPECT_EQ(LogText(), "");
}

TEST_F(LogTest, EverySecondRunStartsAFreshFile) {
    OpenLog();
    GetLogStream() << "first run" << std::endl;
    CloseLog();
    // Opening again discards the file's earlier content. No flush is called here, so closing must
    // write the pending line itself.
    OpenLog();
    GetLogStream() << "second run" << std::endl;
    CloseLog();
    EXPECT_EQ(LogFileText(), "second run\n");
}

TEST_F(LogTest, FlushRecoversFromAFailedStreamState) {
    OpenLog();
    GetLogStream() << "kept" << std::endl;
    // A stream with failbit set ignores all further output, so "after" can arrive only if FlushLog
    // resets the state.
    GetLogStream().setstate(std::ios::failbit);
    FlushLog();
    GetLogStream() << "after" << std::endl;
    CloseLog();
    EXPECT_EQ(LogFileText(), "kept\nafter\n");
}

TEST_F(LogTest, FlushWhileClosedDiscardsTheBuffer) {
    OpenLog();
    CloseLog();
    GetLogStream() << "lost" << std::endl;
    // Text written while closed survives until the next open, as the early line does above, unless
    // a flush comes first and drops it.
    FlushLog();
    EXPECT_EQ(LogText(), "");
    OpenLog();
    CloseLog();
    EXPECT_EQ(LogFileText(), "");
}
