/*
 * Checks two enemy helpers: the order in which ForEachDescendant visits a hierarchy, with and
 * without recursion, and how DamageCountdown lowers health and reports when it runs out.
 */
#include "game/enemies/EnemyRoutines.h"

#include "game/GameTestSupport.h"
#include "objects/ObjectHierarchyComponent.h"

#include <string>
#include <vector>

namespace {

class ForEachDescendantTest : public GameTest {};

TEST_F(ForEachDescendantTest, ParentsComeBeforeTheirChildrenAndTheNextSibling) {
    // Every node, leaves included, gets a hierarchy component, so any of them can take children.
    const auto make = [](const std::string& name) {
        return MakeEntity(name, "{\"ObjectHierarchyComponent\": {}}");
    };
    const auto root = make("root");
    const auto a = make("a");
    const auto b = make("b");
    const auto a1 = make("a1");
    const auto a1x = make("a1x");
    // Builds root with children a and b, a1 under a, and a1x under a1.
    a1->GetComponent<ObjectHierarchyComponent>()->AddChild(a1x);
    a->GetComponent<ObjectHierarchyComponent>()->AddChild(a1);
    root->GetComponent<ObjectHierarchyComponent>()->AddChild(a);
    root->GetComponent<ObjectHierarchyComponent>()->AddChild(b);

    for (const bool recursive : {true, false}) {
        std::vector<std::string> visited;
        ForEachDescendant(
            *root->GetComponent<ObjectHierarchyComponent>(),
            [&visited](const std::shared_ptr<Entity>& entity) { visited.push_back(entity->getName()); },
            recursive);
        // Depth first gives a, a1, a1x, b; going level by level would give a, b, a1, a1x.
        const std::vector<std::string> expected =
            recursive ? std::vector<std::string>{"a", "a1", "a1x", "b"} : std::vector<std::string>{"a", "b"};
        EXPECT_EQ(visited, expected) << (recursive ? "recursive" : "children only");
    }
}

TEST(DamageCountdownTest, HealthGoesDownAndStopsAtZero) {
    int health = 3;
    EXPECT_FALSE(DamageCountdown(health, 1));
    EXPECT_EQ(health, 2);
    EXPECT_TRUE(DamageCountdown(health, 2)) << "a damage equal to the health";
    EXPECT_EQ(health, 0);
    // A damage of 5 on a health of 1 would reach -4; it must stop at 0.
    health = 1;
    EXPECT_TRUE(DamageCountdown(health, 5));
    EXPECT_EQ(health, 0);
}

} // namespace
