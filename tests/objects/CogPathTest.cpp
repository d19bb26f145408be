/*
 * Checks a reference that stores a name and an id and can point at an entity: how it loads and
 * saves as JSON, what copying and assignment carry over, and when it is on the scene context's
 * pending list. That list holds raw addresses, so a reference must take its own address out when
 * it dies. Loading fills in name and id but finds no entity; setEntity or assignment supplies the
 * target, which the reference does not keep alive.
 */
#include "objects/CogPath.h"
#include "objects/Entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Compares addresses and never reads through the pointer, so it also works for a reference that
// has already been destroyed.
bool IsPending(const Factory::CogPath* reference) {
    const auto& pending = Factory::getSceneContext()->pending;
    return std::find(pending.begin(), pending.end(), reference) != pending.end();
}

Json::Value Parse(const char* text) {
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

TEST(CogPathTest, LoadReadsTheSceneIdAsUnsigned) {
    struct Case {
        const char* json;
        std::int32_t id;
        const char* name;
    } cases[] = {
        {R"({"name": "Door", "id": 12})", 12, "Door"},
        {R"({"name": "Door"})", 0, "Door"},
        {R"({"id": 4294967295})", -1, ""},
        {R"({})", 0, ""},
    };
    for (const Case& c : cases) {
        Factory::CogPath reference;
        reference.Load(Parse(c.json));
        EXPECT_EQ(reference.getId(), c.id) << c.json;
        EXPECT_EQ(reference.getName(), c.name) << c.json;
        EXPECT_EQ(reference.getEntity(), nullptr) << c.json;
    }
    Factory::CogPath reference;
    // A negative number cannot be read as unsigned and throws, so the id -1 has to be written as
    // 4294967295, which is 2^32 - 1.
    EXPECT_THROW(reference.Load(Parse(R"({"id": -2})")), std::exception);
}

TEST(CogPathTest, SaveWritesTheTargetOrTheNullForm) {
    Factory::CogPath reference;
    reference.Load(Parse(R"({"name": "Door", "id": 12})"));
    const Json::Value unresolved = Parse(R"({"name": "null", "id": 4294967295})");
    EXPECT_EQ(reference.Save(), unresolved);

    auto door = std::make_shared<Entity>();
    door->setName("Gate");
    door->setObjectId(31);
    reference.setEntity(door);
    EXPECT_EQ(reference.getEntity(), door);
    const Json::Value saved = reference.Save();
    EXPECT_EQ(saved["name"], "Gate");
    // asUInt would also accept a signed 31, so the stored type needs its own check.
    EXPECT_EQ(saved["id"].type(), Json::uintValue);
    EXPECT_EQ(saved["id"].asUInt(), 31u);

    // Gone targets save as unresolved although the id field keeps the old id.
    door.reset();
    EXPECT_EQ(reference.getId(), 31);
    EXPECT_EQ(reference.Save(), unresolved);
}

TEST(CogPathTest, CopiesStartUnresolvedAndAssignmentTakesTheTarget) {
    auto door = std::make_shared<Entity>();
    door->setObjectId(4);
    Factory::CogPath source;
    source.setEntity(door);

    Factory::CogPath copy(source);
    EXPECT_EQ(copy.getId(), -1);
    EXPECT_EQ(copy.getEntity(), nullptr);
    EXPECT_EQ(source.getEntity(), door);
    EXPECT_TRUE(IsPending(&copy));

    copy = source;
    EXPECT_EQ(copy.getEntity(), door);
    EXPECT_EQ(copy.getId(), 4);
    EXPECT_TRUE(IsPending(&copy));
}

TEST(CogPathTest, DestroyedReferencesLeaveThePendingList) {
    // Each check runs right after the release, before anything could reuse the addresses.
    std::vector<const Factory::CogPath*> released;
    auto ExpectNoneLeft = [&] {
        for (const Factory::CogPath* reference : released)
            EXPECT_FALSE(IsPending(reference));
        released.clear();
    };
    {
        std::vector<Factory::CogPath> growing;
        for (int i = 0; i < 50; ++i) {
            // At full capacity emplace_back rebuilds the elements in new storage and destroys the
            // old ones, so their addresses are noted beforehand.
            const bool grows = growing.size() == growing.capacity();
            if (grows)
                for (const Factory::CogPath& reference : growing)
                    released.push_back(&reference);
            growing.emplace_back();
            if (grows)
                ExpectNoneLeft();
        }
        for (const Factory::CogPath& reference : growing) {
            EXPECT_TRUE(IsPending(&reference));
            released.push_back(&reference);
        }
    }
    ExpectNoneLeft();
}

} // namespace
