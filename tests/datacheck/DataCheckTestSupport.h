#pragma once
// The data check's tests: a copy of the bundled data to break, and a table of broken data whose
// faults the check must report, each with its file and key, and nothing else.
#include "DataCheck.h"

#include "foundation/Parser.h"
#include "support/headless/Headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

inline void Edit(const std::string& path, const std::function<void(Json::Value&)>& change) {
    Json::Value value = Parser::ParseFile(path);
    change(value);
    std::ofstream(path) << Json::StyledWriter().write(value);
}

inline Json::Value Pair(const std::string& name, const std::string& path) {
    Json::Value pair(Json::arrayValue);
    pair.append(name);
    pair.append(path);
    return pair;
}

struct BrokenData {
    const char* fault;
    std::function<void()> breakIt;
    // What the report must say: the file, the key (JSON path) and a part of the message.
    std::vector<datacheck::Fault> expected;
};

inline std::string Describe(const datacheck::Fault& fault) {
    return fault.file + ": " + fault.key + ": " + fault.what;
}

inline bool Matches(const datacheck::Fault& found, const datacheck::Fault& expected) {
    return found.file == expected.file && found.key == expected.key &&
           found.what.find(expected.what) != std::string::npos;
}

// Breaks the data as each case says, runs the check once and compares both ways.
inline void ExpectExactlyTheseFaults(const std::vector<BrokenData>& cases) {
    std::vector<datacheck::Fault> expected;
    for (const BrokenData& broken : cases) {
        broken.breakIt();
        expected.insert(expected.end(), broken.expected.begin(), broken.expected.end());
    }
    const std::vector<datacheck::Fault> faults = datacheck::Run();
    std::string report;
    for (const datacheck::Fault& fault : faults)
        report += Describe(fault) + "\n";
    for (const datacheck::Fault& want : expected) {
        bool found = false;
        for (const datacheck::Fault& fault : faults)
            found = found || Matches(fault, want);
        EXPECT_TRUE(found) << "not reported: " << Describe(want) << "\nreport:\n" << report;
    }
    for (const datacheck::Fault& fault : faults) {
        bool wanted = false;
        for (const datacheck::Fault& want : expected)
            wanted = wanted || Matches(fault, want);
        EXPECT_TRUE(wanted) << "unexpected: " << Describe(fault);
    }
}

// A copy of the bundled data folder, removed after the test.
class DataCopyTest : public testing::Test {
protected:
    void SetUp() override {
        copy = MakeTemporaryFolder("quellon-datacheck-");
        ASSERT_FALSE(copy.empty());
        std::filesystem::copy(std::filesystem::path(QUELLON_SOURCE_DIR) / "data",
                              std::filesystem::path(copy) / "data", std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(copy, ignored);
    }

    std::string copy;
};
