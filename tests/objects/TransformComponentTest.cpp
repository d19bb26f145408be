/*
 * Checks how a transform combines with those of its parents, which corners it derives from its
 * box, and how it is loaded, saved, overridden and cloned. Tests that need parents nest entity
 * text with Node and build a prototype from it; instantiating that prototype is what binds
 * children to their parents. The others use a bare component without an entity.
 */
#include "objects/TransformComponent.h"

#include "ObjectTestSupport.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"

#include <gtest/gtest.h>

#include <memory>

using namespace objtest;

namespace {

// The tolerance is needed because a rotation by 90 degrees in float can leave a tiny remainder
// where exact arithmetic gives 0.
void ExpectNear(const Vector2& actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}

// An entity file with a transform and, optionally, a hierarchy of its own.
std::string Node(const std::string& name, const std::string& transform, const std::string& childs = "") {
    // The pieces are joined without escaping, so name, transform and childs must already be valid
    // JSON text, and several children need commas between them.
    std::string components = R"("TransformComponent": )" + transform;
    if (!childs.empty())
        components += R"(, "ObjectHierarchyComponent": {"childs": [)" + childs + "]}";
    return R"({"Entity": {"name": ")" + name + R"("}, "components": {)" + components + "}}";
}

class TransformComponentTest : public ObjectsTest {};

TEST_F(TransformComponentTest, WorldTransformComposesAlongTheParents) {
    const std::string child = Node("Child", R"({"translation": [1, 0], "scale": [2, 2], "orientation": 10})");
    const std::string parent =
        Node("Parent", R"({"translation": [10, 5], "scale": [2, 3], "orientation": 90})", child);
    const std::string grandparent =
        Node("Grandparent", R"({"translation": [100, 0], "scale": [1, 1], "orientation": 0})", parent);
    std::shared_ptr<Entity> root = Instantiate(MakePrototype(grandparent));
    auto hierarchy = root->GetComponent<ObjectHierarchyComponent>();

    // The parent's scale first, then its rotation, then its translation: (100, 0) + (10, 5) +
    // R(90) (2 * 1, 3 * 0).
    const Transform world =
        hierarchy->FindChild("Child")->GetComponent<TransformComponent>()->getWorldTransform();
    // R(90) turns (2, 0) into (0, 2), giving x = 100 + 10 + 0 and y = 0 + 5 + 2. Rotating before
    // scaling would give (0, 3) instead and a y of 8.
    ExpectNear(world.translation, 110.0f, 7.0f);
    // Scales multiply per axis, 2 * 2 * 1 = 4 and 2 * 3 * 1 = 6, while orientations add up, 10 +
    // 90 + 0 = 100.
    ExpectNear(world.scale, 4.0f, 6.0f);
    EXPECT_FLOAT_EQ(world.orientation, 100.0f);

    const Transform rootWorld = root->GetComponent<TransformComponent>()->getWorldTransform();
    ExpectNear(rootWorld.translation, 100.0f, 0.0f);
}

TEST_F(TransformComponentTest, WithoutAUsableParentTheWorldIsTheLocalTransform) {
    const char* const local = R"({"translation": [1, 2], "scale": [3, 4], "orientation": 5})";
    // Before Initialize the hierarchy is not bound yet.
    std::shared_ptr<Entity> prototype = MakePrototype(Node(
        "Parent", R"({"translation": [50, 50], "scale": [1, 1], "orientation": 0})", Node("Child", local)));
    auto unbound = prototype->GetComponent<ObjectHierarchyComponent>()->FindChild("Child");
    // With the parent applied this would be (51, 52).
    ExpectNear(unbound->GetComponent<TransformComponent>()->getWorldTransform().translation, 1.0f, 2.0f);

    // A parent that carries no transform counts as no parent.
    std::shared_ptr<Entity> bare = Instantiate(MakePrototype(
        R"({"Entity": {"name": "Bare"}, "components": {"ObjectHierarchyComponent": {"childs": [)" +
        Node("Child", local) + "]}}}"));
    auto child = bare->GetComponent<ObjectHierarchyComponent>()->FindChild("Child");
    // Proves that the link to the parent exists, so the local result below comes from the parent's
    // missing transform and not from a missing parent.
    ASSERT_EQ(child->GetComponent<ObjectHierarchyComponent>()->getParent(), bare);
    const Transform world = child->GetComponent<TransformComponent>()->getWorldTransform();
    ExpectNear(world.translation, 1.0f, 2.0f);
    ExpectNear(world.scale, 3.0f, 4.0f);
    EXPECT_FLOAT_EQ(world.orientation, 5.0f);
}

TEST_F(TransformComponentTest, CornersComeFromTheLocalBoxAlone) {
    TransformComponent component;
    component.transform.get() = Transform(Vector2(0, 0), Vector2(2, 4), 33.0f);
    const std::array<Vector2, 4> corners = component.getCorners();
    // Half the scale to each side of the centre, 2 / 2 = 1 and 4 / 2 = 2, going counter-clockwise
    // from (-1, 2) with y up. The 33 degrees leave no mark on the result.
    ExpectNear(corners[0], -1.0f, 2.0f);
    ExpectNear(corners[1], -1.0f, -2.0f);
    ExpectNear(corners[2], 1.0f, -2.0f);
    ExpectNear(corners[3], 1.0f, 2.0f);
}

TEST_F(TransformComponentTest, LoadSaveAndEditorOverrides) {
    TransformComponent component;
    component.Load(
        ParseJson(R"({"translation": [1, 2], "scale": [3, 4], "orientation": 5, "active": false})"));
    EXPECT_TRUE(component.active) << "\"active\" is not read";
    const Json::Value saved = component.Save();
    EXPECT_FALSE(saved.isMember("active"));
    EXPECT_FLOAT_EQ(saved["orientation"].asFloat(), 5.0f);
    EXPECT_FLOAT_EQ(saved["scale"][1].asFloat(), 4.0f);

    // An override changes only what it names, and the component answers false regardless.
    EXPECT_FALSE(component.ReadEditable(ParseJson(R"({"Transform": {"translation": [7, 8]}})")));
    ExpectNear(component.transform.get().translation, 7.0f, 8.0f);
    ExpectNear(component.transform.get().scale, 3.0f, 4.0f);
    EXPECT_FLOAT_EQ(component.transform.get().orientation, 5.0f);

    // A clone keeps the configuration and points its self reference at itself.
    auto copy = std::dynamic_pointer_cast<TransformComponent>(component.Clone());
    ASSERT_NE(copy, nullptr);
    // The source never had a self reference set by this test, so the copy's must have been set by
    // Clone.
    EXPECT_EQ(copy->getSelf(), copy);
    // Cloned after the override, so the copy holds (7, 8) and not the loaded (1, 2).
    ExpectNear(copy->transform.get().translation, 7.0f, 8.0f);
}

} // namespace
