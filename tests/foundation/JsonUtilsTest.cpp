/*
 * Pins the contract of the JSON load and save helpers for single values, vectors and maps. A
 * single value distinguishes a missing key, which leaves the target alone, from an explicit null,
 * which clears it. The container loaders treat both as nothing to add, and otherwise add to what
 * the target already holds. The savers work the same way in the other direction, writing into an
 * existing JSON value. The tests share one constant object and parse other inputs on the spot.
 */
#include "foundation/JsonUtils.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A missing key reads through the const access as the shared null value; a key present with
// the value null is a different object.
const Json::Value kObject =
    ParseJson(R"({"text": "abc", "none": null, "number": 5, "flag": true, "list": [1, 2]})");

TEST(LoadValueTest, MissingKeyKeepsAndPresentNullClears) {
    std::string text = "old";
    Utils::LoadValue(kObject["missing"], text);
    EXPECT_EQ(text, "old");
    Utils::LoadValue(kObject["none"], text);
    EXPECT_EQ(text, "");
    Utils::LoadValue(kObject["text"], text);
    EXPECT_EQ(text, "abc");

    unsigned number = 9;
    Utils::LoadValue(kObject["missing"], number);
    EXPECT_EQ(number, 9u);
    Utils::LoadValue(kObject["none"], number);
    EXPECT_EQ(number, 0u);

    bool flag = true;
    Utils::LoadValue(kObject["none"], flag);
    EXPECT_FALSE(flag);

    Vector2 point(3, 3);
    Utils::LoadValue(kObject["missing"], point);
    EXPECT_EQ(point, Vector2(3, 3));
    // An array loads into a vector by position, so [1, 2] becomes x = 1 and y = 2.
    Utils::LoadValue(kObject["list"], point);
    EXPECT_EQ(point, Vector2(1, 2));
}

TEST(LoadValueTest, FollowsTheLibraryConversions) {
    // Numbers and booleans turn into text; composites don't convert.
    std::string text;
    Utils::LoadValue(kObject["number"], text);
    EXPECT_EQ(text, "5");
    Utils::LoadValue(kObject["flag"], text);
    EXPECT_EQ(text, "true");
    text = "kept";
    // The conversion throws before the target is assigned, so a failed load leaves the old text in
    // place.
    EXPECT_THROW(Utils::LoadValue(kObject["list"], text), std::exception);
    EXPECT_EQ(text, "kept");

    unsigned number = 4;
    // -1 is a valid JSON integer but lies outside the unsigned range, so it throws instead of
    // wrapping to a huge number.
    EXPECT_THROW(Utils::LoadValue(ParseJson("-1"), number), std::exception);
    EXPECT_EQ(number, 4u);
}

TEST(SaveValueTest, WritesValuesOfTheirKind) {
    Json::Value out;
    Utils::SaveValue(out, true);
    EXPECT_EQ(out.type(), Json::booleanValue);
    Utils::SaveValue(out, 7u);
    // JsonCpp compares the type along with the number, so a 7 stored as a signed integer would not
    // equal one stored as unsigned.
    EXPECT_EQ(out.type(), Json::uintValue);
    Utils::SaveValue(out, std::string("name"));
    EXPECT_EQ(out, Json::Value("name"));
    // Each save replaces the whole value, whatever kind it held before; nothing is merged or
    // appended here.
    Utils::SaveValue(out, Vector2(1, 2));
    EXPECT_EQ(out, Vector2(1, 2).Save());
}

TEST(LoadVectorTest, AppendsAfterTheExistingElements) {
    std::vector<std::string> names{"x"};
    Utils::LoadVector(ParseJson(R"(["a", "b"])"), names);
    EXPECT_EQ(names, (std::vector<std::string>{"x", "a", "b"}));

    // A missing key, a null and a scalar give no elements.
    for (const Json::Value* input : {&kObject["missing"], &kObject["none"], &kObject["number"]}) {
        // The loop goes through pointers so that the missing key arrives as the shared null object
        // itself; a copy would be an ordinary null.
        Utils::LoadVector(*input, names);
    }
    EXPECT_EQ(names.size(), 3u);

    std::vector<unsigned> ids{1};
    Utils::LoadVector(ParseJson("[4, 2]"), ids);
    EXPECT_EQ(ids, (std::vector<unsigned>{1, 4, 2}));
}

TEST(LoadVectorTest, RecordsStartFromTheirDefault) {
    std::vector<Color> colors;
    // Each element starts as a default Color, whose channels are all 255, and only the members
    // present are overwritten. A null element is not skipped: it yields a plain default, so three
    // inputs give three colors.
    Utils::LoadVectorItems(ParseJson(R"([{"r": 1}, null, {"a": 0}])"), colors);
    EXPECT_EQ(colors, (std::vector<Color>{Color(1, 255, 255, 255), Color(), Color(255, 255, 255, 0)}));

    std::vector<Vector2> points{Vector2(9, 9)};
    // A lone number fills both coordinates, so [3] becomes (3, 3). The (9, 9) already in the
    // vector stays in front.
    Utils::LoadVectorItems(ParseJson("[[1, 2], [3]]"), points);
    EXPECT_EQ(points, (std::vector<Vector2>{Vector2(9, 9), Vector2(1, 2), Vector2(3, 3)}));
}

TEST(LoadVectorTest, AnObjectWhereAnArrayBelongsThrows) {
    std::vector<std::string> names;
    EXPECT_THROW(Utils::LoadVector(ParseJson(R"({"a": "b"})"), names), std::exception);
}

TEST(SaveVectorTest, AppendsInOrderAndLeavesNullForAnEmptyVector) {
    Json::Value out;
    Utils::SaveVector(out, std::vector<std::string>{});
    // An empty vector leaves null, not "[]". Loading still round-trips, because a null gives no
    // elements.
    EXPECT_TRUE(out.isNull());

    Utils::SaveVector(out, std::vector<unsigned>{3, 1});
    EXPECT_EQ(Compact(out), "[3,1]");
    EXPECT_EQ(out[0].type(), Json::uintValue);
    // A second save into the same value continues the array, so a caller that wants a fresh list
    // must pass a fresh value.
    Utils::SaveVector(out, std::vector<unsigned>{2});
    EXPECT_EQ(Compact(out), "[3,1,2]");

    std::vector<std::string> back;
    Json::Value names;
    Utils::SaveVector(names, std::vector<std::string>{"b", "a"});
    Utils::LoadVector(names, back);
    EXPECT_EQ(back, (std::vector<std::string>{"b", "a"}));
}

// Remembers the order in which the entries were loaded.
struct Visit : IPersistable {
    // LoadMap creates the entries itself, so the visits are recorded in one static list that
    // outlives them. It must be cleared before each use.
    static inline std::vector<std::string> order;
    void Load(const Json::Value& value) override { order.push_back(value.asString()); }
    Json::Value Save() const override { return {}; }
};

TEST(LoadMapTest, VisitsMembersInByteOrderAndKeepsOtherEntries) {
    std::map<std::string, bool> flags{{"c", true}};
    Utils::LoadMap(ParseJson(R"({"b": true, "a": false})"), flags);
    EXPECT_EQ(flags, (std::map<std::string, bool>{{"a", false}, {"b", true}, {"c", true}}));

    Visit::order.clear();
    std::map<std::string, Visit> visits;
    // Each value repeats its key because Load sees only the value. The input order b, a, B, aa
    // becomes B, a, aa, b: 'B' is 0x42 and sorts before 'a' at 0x61, and "a" precedes the longer
    // "aa".
    Utils::LoadMap(ParseJson(R"({"b": "b", "a": "a", "B": "B", "aa": "aa"})"), visits);
    EXPECT_EQ(Visit::order, (std::vector<std::string>{"B", "a", "aa", "b"}));

    std::map<std::string, Vector2> points{{"Idle", Vector2(1, 1)}};
    Utils::LoadMap(ParseJson(R"({"Walk": [2, 3]})"), points);
    EXPECT_EQ(points["Idle"], Vector2(1, 1));
    EXPECT_EQ(points["Walk"], Vector2(2, 3));
}

TEST(LoadMapTest, NothingForNullAndAThrowForAnArray) {
    std::map<std::string, bool> flags{{"a", true}};
    Utils::LoadMap(kObject["missing"], flags);
    Utils::LoadMap(kObject["none"], flags);
    EXPECT_EQ(flags.size(), 1u);
    EXPECT_THROW(Utils::LoadMap(ParseJson("[true]"), flags), std::exception);
}

TEST(SaveMapTest, SetsOneMemberPerEntryKeepingOthers) {
    Json::Value out = ParseJson(R"({"a": 1, "z": "kept"})");
    // The number under "a" is replaced by a boolean, "b" is added, and "z" survives because the
    // map has no such entry.
    Utils::SaveMap(out, std::map<std::string, bool>{{"a", true}, {"b", false}});
    EXPECT_EQ(out, ParseJson(R"({"a": true, "b": false, "z": "kept"})"));
}

} // namespace
