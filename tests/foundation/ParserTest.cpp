/*
 * Exercises reading and writing JSON files in two forms: plain .json text and scrambled .ldata.
 * ParseFile picks the form from the path and from which files exist, unscrambles if needed and
 * parses, throwing on failure. SaveToFile takes the form as a flag and only logs when it fails.
 * The tests work on real files in one folder and read them back raw to check the bytes.
 */
#include "foundation/Parser.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Files live under HOME, which must be set. SetUp creates the folder but leaves files already in
// it, so every test uses names of its own; a leftover .ldata would win over a .json of the same
// name.
class ParserTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(std::getenv("HOME")) / "parser";
        std::filesystem::create_directories(folder_);
        ClearLog();
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    // Binary mode keeps scrambled bytes unchanged. The temporary stream closes at the end of the
    // statement, so the file is complete before anything parses it.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream file(Path(name), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Returns the message so that tests can compare it exactly. A successful parse gives "no
    // error", which matches none of the expected texts.
    std::string ParseError(const std::string& name) const {
        try {
            Parser::ParseFile(Path(name));
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "no error";
    }

    std::filesystem::path folder_;
};

// Mixes nesting, a fraction, a negative number, characters that need escaping and a two-byte UTF-8
// letter, so a round trip covers each of them.
Json::Value Sample() {
    Json::Value value;
    value["name"] = "Level1";
    value["scale"].append(1.5);
    value["scale"].append(-2);
    value["flags"]["visible"] = true;
    value["text"] = "tab\tquote\" slash\\ \xc3\xa9";
    return value;
}

} // namespace

TEST_F(ParserTest, PrefersTheScrambledFileOfTheSameName) {
    struct Case {
        const char* description;
        std::vector<std::pair<std::string, std::string>>
            files; // name, plain text (".ldata" written scrambled)
        std::string asked;
        int expected;
    };
    const Case cases[] = {
        {"both forms: the .ldata wins", {{"x.json", "1"}, {"x.ldata", "2"}}, "x.json", 2},
        {"only the .json", {{"y.json", "3"}}, "y.json", 3},
        {"missing .ldata falls back to .json", {{"Slot_1.json", "4"}}, "Slot_1.ldata", 4},
        {"a suffix after .json is dropped", {{"a.ldata", "5"}, {"a.json", "6"}}, "a.json.bak", 5},
        {"a suffix after .json, only plain", {{"b.json", "7"}}, "b.json.bak", 7},
        {"no known extension is read scrambled", {{"plainname", "8"}}, "plainname", 8},
    };
    for (const Case& c : cases) {
        for (const auto& [name, text] : c.files)
            Write(name, name.find(".json") != std::string::npos ? text : Parser::Scramble(text));
        // Anything after ".json" is cut off first, then the .ldata of that name is tried, then the
        // .json. So "a.json.bak" finds a.ldata and gives 5, while "b.json.bak" has only b.json and
        // gives 7.
        EXPECT_EQ(Parser::ParseFile(Path(c.asked)).asInt(), c.expected) << c.description;
    }
}

TEST_F(ParserTest, ErrorTextsNameTheFileAndEndWithALineBreak) {
    // Even when the .ldata was asked for, the message names the .json, because that is the last
    // candidate tried.
    EXPECT_EQ(ParseError("missing.ldata"),
              "ERROR Parser::ParseFile: Unable to open the file \"" + Path("missing.json") + "\"\n");
    EXPECT_EQ(ParseError("missing.json"),
              "ERROR Parser::ParseFile: Unable to open the file \"" + Path("missing.json") + "\"\n");
    Write("broken.json", "{ \"a\": ");
    EXPECT_EQ(ParseError("broken.json"), "ERROR Parser::ParseFile: Unable to parse the file \"" +
                                             Path("broken.json") + "\" correctly\n");
    Write("empty.json", "");
    EXPECT_NE(ParseError("empty.json").find("Unable to parse"), std::string::npos);
    Write("empty2.ldata", "");
    // An empty file opens but does not parse. The message names the file that was actually read,
    // here the .ldata, although the .json was requested.
    EXPECT_EQ(ParseError("empty2.json"), "ERROR Parser::ParseFile: Unable to parse the file \"" +
                                             Path("empty2.ldata") + "\" correctly\n");
    Write("shifted.ldata", "{\"a\":1}\n"); // plain text where scrambled is expected
    EXPECT_NE(ParseError("shifted.ldata").find("Unable to parse"), std::string::npos);
}

TEST_F(ParserTest, FoldersAreNotFiles) {
    // A folder named like the scrambled form does not shadow the plain file.
    std::filesystem::create_directories(Path("shadow.ldata"));
    Write("shadow.json", "11");
    EXPECT_EQ(Parser::ParseFile(Path("shadow.json")).asInt(), 11);
    // A path that names a folder cannot be opened.
    std::filesystem::create_directories(Path("folder.ldata"));
    std::filesystem::create_directories(Path("folder.json"));
    // With both candidates being folders, the failure is reported as one of opening, not of
    // parsing.
    EXPECT_EQ(ParseError("folder.json"),
              "ERROR Parser::ParseFile: Unable to open the file \"" + Path("folder.json") + "\"\n");
    // Nor can a folder be written over.
    Parser::SaveToFile(Path("folder.json"), Sample(), false);
    EXPECT_EQ(LogText(), "namespace Parser - SaveToFile: Could not open the file for writing \"" +
                             Path("folder.json") + "\"\n");
}

TEST_F(ParserTest, ADocumentNestedTooDeeplyIsAParseError) {
    // The brackets balance, so depth alone causes the rejection. JsonCpp throws an exception of
    // its own at its nesting limit, and callers must still see the usual parse message.
    Write("deep.json", std::string(5000, '[') + std::string(5000, ']'));
    EXPECT_EQ(ParseError("deep.json"),
              "ERROR Parser::ParseFile: Unable to parse the file \"" + Path("deep.json") + "\" correctly\n");
}

TEST_F(ParserTest, ScrambledRoundTripKeepsTheCompactLength) {
    const Json::Value value = Sample();
    Parser::SaveToFile(Path("save.ldata"), value, true);
    EXPECT_EQ(Parser::ParseFile(Path("save.ldata")), value);
    // Scrambling maps each byte to exactly one byte, so the file is as long as the compact text,
    // including the line break FastWriter adds.
    EXPECT_EQ(Read("save.ldata").size(), Json::FastWriter().write(value).size());
    EXPECT_EQ(Parser::Unscramble(Read("save.ldata")), Json::FastWriter().write(value));
}

TEST_F(ParserTest, PlainSaveIsIndentedTextWithAFinalLineBreak) {
    const Json::Value value = Sample();
    Parser::SaveToFile(Path("plain.json"), value, false);
    const std::string text = Read("plain.json");
    EXPECT_EQ(text, Json::StyledWriter().write(value));
    EXPECT_EQ(text.back(), '\n');
    // A line break followed by spaces shows that nested members are indented; the compact form has
    // none.
    EXPECT_NE(text.find("\n   "), std::string::npos);
    EXPECT_EQ(Parser::ParseFile(Path("plain.json")), value);
}

TEST_F(ParserTest, SavingIntoAMissingFolderLogsAndWritesNothing) {
    const std::string path = Path("no/such/folder/file.json");
    // SaveToFile does not create missing parent folders, and the failure does not reach the caller
    // as an exception.
    Parser::SaveToFile(path, Sample(), false);
    EXPECT_EQ(LogText(),
              "namespace Parser - SaveToFile: Could not open the file for writing \"" + path + "\"\n");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ParserTest, ScrambleIsAnExactInverseAndNeverMakesTheEndOfFileByte) {
    // All 256 byte values take part, including those JSON text never contains, so the inverse
    // holds for any input.
    std::string every(256, '\0');
    for (int b = 0; b < 256; ++b)
        every[b] = static_cast<char>(b);
    EXPECT_EQ(Parser::Unscramble(Parser::Scramble(every)), every);
    for (int b = 0; b < 256; ++b) {
        // The end-of-file check is limited to bytes that can appear raw in JSON text: printable
        // ASCII, tab, line breaks and the bytes from 0x80 up that UTF-8 uses. Other control
        // characters are written as escapes.
        const bool jsonText = (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\r' || b == '\n' || b >= 0x80;
        if (jsonText) {
            EXPECT_NE(static_cast<unsigned char>(Parser::Scramble(std::string(1, char(b)))[0]), 0x1A) << b;
        }
    }
}

TEST_F(ParserTest, BackslashDataPathsOpen) {
    Write("nested.json", "{\"ok\": true}");
    std::string path = Path("nested.json");
    // Every separator is replaced, including those of the folder part. On POSIX systems a
    // backslash is an ordinary name character, so the file opens only if ParseFile converts them
    // back.
    for (char& c : path)
        if (c == '/')
            c = '\\';
    EXPECT_TRUE(Parser::ParseFile(path)["ok"].asBool());
}
