/*
 * Builds paths from JSON node text and checks the nodes' positions, data, logging, write-back and
 * lifetime. The fixture's set-up registers the path_node archetype that the nodes are made from,
 * so it has to run before a path is read. Reading the text makes a child entity for each usable
 * node in the path's ObjectHierarchyComponent, and the tests reach the node entities there.
 * PathComponent gives the count and works out world positions from the path's current transform.
 */
#include "game/level/PathComponent.h"

#include "PathFixture.h"
#include "game/enemies/PathNodeComponent.h"
#include "objects/ObjectHierarchyComponent.h"

namespace {

// A path as the scenes write it: the object's properties hold the nodes.
class PathTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AddArchetype("path_node", "{\"TransformComponent\": " + TransformText({}) +
                                      ", \"PathNodeComponent\": {}, \"ObjectHierarchyComponent\": {}}");
    }

    static std::string Node(const Vector2& at, const std::string& data = "") {
        return PathNodeText(at, data);
    }
    static std::shared_ptr<Entity> MakePath(const std::string& nodes, const Vector2& at = {},
                                            const Vector2& scale = {1, 1}) {
        return MakePathEntity(nodes, at, scale);
    }

    static std::shared_ptr<PathComponent> PathOf(const std::shared_ptr<Entity>& path) {
        return path->GetComponent<PathComponent>();
    }
};

TEST_F(PathTest, NodesGiveWorldPositionsUnderAMovedScaledPathAndCarryTheirValue) {
    const auto path = MakePath("[" + Node({10, 0}, "250") + ", " + Node({0, -5}) + "]", {100, 50}, {2, 3});
    const auto component = PathOf(path);
    ASSERT_EQ(component->GetNodeCount(), 2u);
    // The node's translation is scaled per axis and added to the path's: x is 100 + 2 * 10 = 120
    // and y is 50 + 3 * 0 = 50. For the second node y is 50 + 3 * -5 = 35.
    EXPECT_EQ(component->GetNodePosition(0), Vector2(120, 50));
    EXPECT_EQ(component->GetNodePosition(1), Vector2(100, 35));
    EXPECT_EQ(component->GetNodePosition(2), Vector2()) << "past the end";

    // Computed anew: moving the path moves its nodes.
    path->GetComponent<TransformComponent>()->transform.value.translation = Vector2(0, 0);
    EXPECT_EQ(component->GetNodePosition(0), Vector2(20, 0));

    const auto& nodes = path->GetComponent<ObjectHierarchyComponent>()->children;
    EXPECT_FLOAT_EQ(nodes[0]->GetComponent<PathNodeComponent>()->data.value, 250.0f);
    EXPECT_FLOAT_EQ(nodes[1]->GetComponent<PathNodeComponent>()->data.value, 0.0f) << "absent label";
    EXPECT_EQ(nodes[1]->GetComponent<ObjectHierarchyComponent>()->getParent(), path);
}

TEST_F(PathTest, EmptyMissingOrMalformedNodesGiveNoNodes) {
    // Each text is spliced in as the value of "nodes". Null, a number and a bare string are not
    // arrays, so they must read like an empty list.
    for (const char* nodes : {"[]", "null", "7", "\"path_node\""}) {
        const auto component = PathOf(MakePath(nodes));
        EXPECT_EQ(component->GetNodeCount(), 0u) << nodes;
        EXPECT_EQ(component->GetNodePosition(0), Vector2()) << nodes;
    }
}

TEST_F(PathTest, WithoutTheNodeArchetypeEachNodeIsLoggedByItsWrittenName) {
    // Drops the archetype that SetUp added, so that no node can be created.
    ResourceManager::getInstance().Free<Factory::Archetype>();
    ClearLog();
    const auto component = PathOf(
        MakePath("[{\"archetype\": \"path_node\"}, {\"archetype\": \"waypoint\"}, {\"archetype\": 4}, 5]"));
    EXPECT_EQ(component->GetNodeCount(), 0u);
    const std::string log = LogText();
    // A numeric archetype is logged as its text, "4", and the element 5, which is not an object,
    // gives an empty name.
    for (const char* name : {"path_node", "waypoint", "4", ""})
        EXPECT_NE(log.find(std::string("WARNING DronePathComponent::LoadProperties: Could not create a \"") +
                           name + "\".\n"),
                  std::string::npos)
            << log;
}

TEST_F(PathTest, ANodeArchetypeWithoutAHierarchyStillLinksToItsPath) {
    AddArchetype("path_node",
                 "{\"TransformComponent\": " + TransformText({}) + ", \"PathNodeComponent\": {}}");
    const auto path = MakePath("[" + Node({1, 2}) + "]", {10, 10});
    const auto& nodes = path->GetComponent<ObjectHierarchyComponent>()->children;
    ASSERT_EQ(nodes.size(), 1u);
    // The archetype registered above has no hierarchy, so this component was added while the path
    // was being made.
    const auto hierarchy = nodes[0]->GetComponent<ObjectHierarchyComponent>();
    ASSERT_TRUE(hierarchy);
    EXPECT_EQ(hierarchy->getParent(), path);
    EXPECT_EQ(hierarchy->getOwner(), nodes[0]) << "set up along with the path";
    EXPECT_EQ(PathOf(path)->GetNodePosition(0), Vector2(11, 12));
}

TEST_F(PathTest, ReadingTwiceAppendsAndWritingGivesTheNodesBack) {
    const auto path = MakePath("[" + Node({1, 2}, "3") + "]");
    const auto component = PathOf(path);
    // The first node came from MakePath's own read; this second read on the live component must
    // add to it, not replace it.
    component->ReadEditable(JsonText("{\"nodes\": [" + Node({4, 5}) + "]}"));
    ASSERT_EQ(component->GetNodeCount(), 2u);

    Json::Value written;
    component->WriteEditable(written);
    ASSERT_EQ(written["nodes"].size(), 2u);
    EXPECT_EQ(written["nodes"][0]["archetype"].asString(), "path_node");
    EXPECT_FLOAT_EQ(
        written["nodes"][0]["properties"]["class PathNodeComponent"]["Data for the user of the node"]
            .asFloat(),
        3.0f);

    // The written array becomes text again and makes a second path, at the origin with scale 1, so
    // its world positions equal the written translations.
    const auto copy = MakePath(Json::FastWriter().write(written["nodes"]));
    ASSERT_EQ(PathOf(copy)->GetNodeCount(), 2u);
    EXPECT_EQ(PathOf(copy)->GetNodePosition(0), Vector2(1, 2));
    EXPECT_EQ(PathOf(copy)->GetNodePosition(1), Vector2(4, 5));
    EXPECT_FLOAT_EQ(copy->GetComponent<ObjectHierarchyComponent>()
                        ->children[0]
                        ->GetComponent<PathNodeComponent>()
                        ->data.value,
                    3.0f);
}

TEST_F(PathTest, NodesGoWithTheirPath) {
    auto path = MakePath("[" + Node({1, 2}) + ", " + Node({3, 4}) + "]");
    // Weak pointers, so that the test itself does not keep the nodes alive.
    std::vector<std::weak_ptr<Entity>> nodes;
    for (const auto& node : path->GetComponent<ObjectHierarchyComponent>()->children)
        nodes.push_back(node);
    std::weak_ptr<Entity> held = path;
    path->Destroy(false);
    // The node is dead at once but must still exist here, or lock() would give null. The expiry
    // checks below hold only after ReleaseDestroyed has run and the local pointer to the path is
    // reset.
    EXPECT_FALSE(nodes[0].lock()->isAlive());
    Factory::ReleaseDestroyed();
    path.reset();
    EXPECT_TRUE(held.expired());
    for (const auto& node : nodes)
        EXPECT_TRUE(node.expired());
}

} // namespace
