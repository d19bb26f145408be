// A save replaces its file only once the new content is whole on disk: a write that fails half
// way, or a folder that cannot be written, leaves the previous file as it was.
#include "foundation/Parser.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SafeSaveTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(std::getenv("HOME")) / "safe_save";
        fs::remove_all(folder);
        fs::create_directories(folder);
        ClearLog();
    }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    static std::string Read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Every file of the folder but the one named.
    std::vector<std::string> Others(const std::string& name) const {
        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != name)
                others.push_back(entry.path().filename().string());
        return others;
    }
    static Json::Value Big() {
        Json::Value value(Json::arrayValue);
        for (int i = 0; i < 2000; ++i)
            value.append(i);
        return value;
    }

    fs::path folder;
};

TEST_F(SafeSaveTest, AWriteThatFailsHalfWayKeepsThePreviousFileAndLeavesNoTemporary) {
    const std::string path = Path("Slot_1.ldata");
    Json::Value old(Json::objectValue);
    old["bullseyes_taken"] = 3;
    Parser::SaveToFile(path, old, true);
    const std::string before = Read(path);
    ASSERT_FALSE(before.empty());

    // The file-size limit stops the write of the bigger value part-way.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 256;
    setrlimit(RLIMIT_FSIZE, &small);
    Parser::SaveToFile(path, Big(), true);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(Parser::ParseFile(path), old);
    EXPECT_TRUE(Others("Slot_1.ldata").empty());
    EXPECT_NE(LogText().find("Could not write the file \"" + path + "\""), std::string::npos) << LogText();

    // Once the disk takes it, the new value replaces the old one.
    Parser::SaveToFile(path, Big(), true);
    EXPECT_EQ(Parser::ParseFile(path), Big());
    EXPECT_TRUE(Others("Slot_1.ldata").empty());
}

TEST_F(SafeSaveTest, AFolderThatCannotBeWrittenLogsTheLineAndKeepsTheOldFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    const std::string path = Path("checkpoint_saved.ldata");
    Parser::SaveToFile(path, Json::Value("old"), true);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    ClearLog();
    Parser::SaveToFile(path, Json::Value("new"), true);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(Parser::ParseFile(path), Json::Value("old"));
    EXPECT_NE(
        LogText().find("namespace Parser - SaveToFile: Could not open the file for writing \"" + path + "\""),
        std::string::npos)
        << LogText();
    EXPECT_TRUE(Others("checkpoint_saved.ldata").empty());
}

} // namespace
