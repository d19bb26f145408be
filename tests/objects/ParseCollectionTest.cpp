/*
 * Checks how a JSON object that maps class names to one value or an array of values is turned into
 * registered resources. Each element is created through the Factory, loaded, handed to a method of
 * an owner object and then reported as progress. GemCase plays the owner and records the order of
 * calls, while the real ResourceManager stores the gems. Factory and manager are process-wide, so
 * the fixture shuts both down before and after each test.
 */
#include "objects/ParseCollection.h"
#include "objects/ResourceManager.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A resource kind of the tests, its subclass, and a creatable class that is not one.
class GemResource : public IPersistable, public IResource {
public:
    // A gem is a plain JSON string that becomes its name. The value "cracked" throws before the
    // name is set, which gives the tests a load that fails partway through a collection.
    void Load(const Json::Value& value) override {
        if (value.isString() && value.asString() == "cracked")
            throw std::runtime_error("cracked gem");
        name = value.asString();
    }
    Json::Value Save() const override { return name; }
    const std::string& GetName() const override { return name; }
    std::string name;
};
class BigGemResource : public GemResource {};
// The Factory can create this class, but it is no GemResource, so it reaches the case where the
// object is made and then rejected for its type.
class PebbleThing : public IPersistable {
public:
    void Load(const Json::Value&) override {}
    Json::Value Save() const override { return {}; }
};

namespace {

// Registers what it is given and notes every call, progress included.
struct GemCase {
    // Notes the call before registering and returns the same pointer, which a test later finds
    // both in the result and in the manager.
    std::shared_ptr<GemResource> AddGem(std::shared_ptr<GemResource> gem) {
        calls.push_back("add " + gem->name);
        ResourceManager::getInstance().Add<GemResource>(gem);
        return gem;
    }
    std::vector<std::string> calls;
};
// NoteProgress is a plain function without arguments, so it reaches the running test's owner
// through this pointer. It is null outside SetUp and TearDown, and NoteProgress must not be called
// then.
GemCase* currentCase = nullptr;
void NoteProgress() {
    currentCase->calls.push_back("progress");
}

Json::Value Parse(const char* text) {
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

class ParseCollectionTest : public testing::Test {
protected:
    void SetUp() override {
        Factory::Shutdown();
        ResourceManager::getInstance().Shutdown();
        Factory::RegisterCreator<GemResource>("Gem");
        Factory::RegisterCreator<BigGemResource>("BigGem");
        Factory::RegisterCreator<PebbleThing>("Pebble");
        currentCase = &owner;
        ClearLog();
    }
    void TearDown() override {
        currentCase = nullptr;
        Factory::Shutdown();
        ResourceManager::getInstance().Shutdown();
    }
    std::vector<std::shared_ptr<GemResource>> Run(const Json::Value& collection) {
        return ParseCollection<GemResource>(collection, &owner, &GemCase::AddGem, NoteProgress);
    }
    GemCase owner;
};

TEST_F(ParseCollectionTest, CreatesByClassNameInMemberOrderAndRegistersBeforeProgress) {
    // "BigGem" sorts before "Gem", whatever the order in the text.
    auto result = Run(Parse(R"({"Gem": ["ruby", "opal"], "BigGem": "diamond"})"));
    // The single value "diamond" counts as one element beside the two of the array, making three.
    ASSERT_EQ(result.size(), 3u);
    EXPECT_NE(std::dynamic_pointer_cast<BigGemResource>(result[0]), nullptr);
    EXPECT_EQ(result[0]->name, "diamond");
    EXPECT_EQ(result[1]->name, "ruby");
    EXPECT_EQ(result[2]->name, "opal");
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"add diamond", "progress", "add ruby", "progress",
                                                     "add opal", "progress"}));
    EXPECT_EQ(ResourceManager::getInstance().getResource<GemResource>("opal"), result[2]);
}

TEST_F(ParseCollectionTest, ElementsThatCannotBeMadeWarnOnceEachAndStillReportProgress) {
    // The warning names the requested resource type, not the class name in the JSON, so one text
    // fits all the cases.
    const std::string warning = "WARNING ParseCollection<class GemResource>: Could not create an object\n";
    struct Case {
        const char* json;
        int warnings;
        int progress;
    } cases[] = {
        {R"({"Nothing": ["a", "b"]})", 2, 2}, // no creator under that name
        {R"({"gem": "a"})", 1, 1},            // names are exact
        {R"({"Pebble": {}})", 1, 1},          // made, but not a gem
        {R"({"Gem": []})", 0, 0},
        {R"(null)", 0, 0},
        {R"(7)", 0, 0},
    };
    for (const Case& c : cases) {
        ClearLog();
        owner.calls.clear();
        // For "Nothing" with two elements the result is empty, with two warnings and two progress
        // calls but no add. An empty array, null or a bare number has no elements and stays
        // silent.
        EXPECT_TRUE(Run(Parse(c.json)).empty()) << c.json;
        std::string expected;
        for (int i = 0; i < c.warnings; ++i)
            expected += warning;
        EXPECT_EQ(LogText(), expected) << c.json;
        EXPECT_EQ(owner.calls, std::vector<std::string>(c.progress, "progress")) << c.json;
    }
}

TEST_F(ParseCollectionTest, FailuresTravelToTheCallerAndKeepWhatWasRegistered) {
    // A collection given as an array has no class names.
    EXPECT_THROW(Run(Parse(R"(["Gem"])")), std::exception);

    // Ruby is added and reported, cracked throws in Load before the owner sees it, and opal is
    // never reached. Nothing is rolled back, so the manager still holds one gem.
    EXPECT_THROW(Run(Parse(R"({"Gem": ["ruby", "cracked", "opal"]})")), std::runtime_error);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"add ruby", "progress"}));
    EXPECT_EQ(ResourceManager::getInstance().getResourceCount<GemResource>(), 1u);

    // Without a progress callback only the owner hears of the objects.
    owner.calls.clear();
    auto result = ParseCollection<GemResource>(Parse(R"({"Gem": "jade"})"), &owner, &GemCase::AddGem);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"add jade"}));
}

} // namespace
