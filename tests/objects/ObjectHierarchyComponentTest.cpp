/*
 * Builds entity trees from nested JSON text, loads them as prototypes, mostly clones those into
 * live entities, and checks how a hierarchy component loads, links, searches, walks, reloads,
 * edits and saves its children. Leaf and Branch compose the text, while HierarchyOf and NamesOf
 * read the result back. The journal that Probe components write to is shared by the whole process.
 * Tests that judge hooks therefore clear it just before the call they measure.
 */
#include "objects/ObjectHierarchyComponent.h"

#include "ObjectTestSupport.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace objtest;

namespace {

using Names = std::vector<std::string>;

// The name serves as both entity name and Probe tag, so a journal line such as "A1:Reload" tells
// which entity got the hook. It is pasted in unescaped, so it must hold no quotes or backslashes.
std::string Leaf(const std::string& name) {
    return R"({"Entity": {"name": ")" + name + R"("}, "components": {"Probe": {"tag": ")" + name + R"("}}})";
}

// The childs are complete JSON texts made by Leaf or Branch, not names, which is what lets trees
// nest to any depth. A branch carries no Probe and so leaves no journal lines of its own. An empty
// list gives "childs": [].
std::string Branch(const std::string& name, const std::vector<std::string>& childs) {
    std::string list;
    for (const std::string& child : childs)
        list += (list.empty() ? "" : ", ") + child;
    return R"({"Entity": {"name": ")" + name +
           R"("}, "components": {"ObjectHierarchyComponent": {"childs": [)" + list + "]}}}";
}

// Callers dereference the result unchecked, so the entity must carry the component.
std::shared_ptr<ObjectHierarchyComponent> HierarchyOf(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<ObjectHierarchyComponent>();
}

Names NamesOf(const std::vector<std::shared_ptr<Entity>>& entities) {
    Names names;
    for (const auto& entity : entities)
        names.push_back(entity->getName());
    return names;
}

class ObjectHierarchyComponentTest : public ObjectsTest {};

TEST_F(ObjectHierarchyComponentTest, LoadedChildrenGetAHierarchyOfTheirOwn) {
    std::shared_ptr<Entity> prototype = MakePrototype(Branch("Menu", {Leaf("Play"), Leaf("Quit")}));
    auto hierarchy = HierarchyOf(prototype);
    EXPECT_EQ(NamesOf(hierarchy->children), (Names{"Play", "Quit"}));
    for (const auto& child : hierarchy->children) {
        // Leaf's JSON lists only a Probe, so a hierarchy component found here was added while the
        // parent loaded its children.
        EXPECT_NE(child->GetComponent<ObjectHierarchyComponent>(), nullptr) << child->getName();
        EXPECT_TRUE(child->isPrototype()) << "the whole tree is marked";
        EXPECT_EQ(child->getObjectId(), -1);
    }
    // Not set up until a live copy initialises.
    EXPECT_EQ(HierarchyOf(hierarchy->children[0])->getParent(), nullptr);
    EXPECT_EQ(HierarchyOf(hierarchy->children[0])->getOwner(), nullptr);
}

TEST_F(ObjectHierarchyComponentTest, InitialisingACloneSetsTheChildrenUpOnce) {
    // Instantiate sets the component owners and then registers and initialises the clone, after
    // which parent and owner links must exist on the children too.
    std::shared_ptr<Entity> menu = Instantiate(MakePrototype(Branch("Menu", {Leaf("Play"), Leaf("Quit")})));
    for (const auto& child : HierarchyOf(menu)->children) {
        EXPECT_EQ(HierarchyOf(child)->getParent(), menu);
        for (const Entity::ComponentRecord& record : child->getComponents())
            EXPECT_EQ(record.component->getOwner(), child) << record.type.getName();
    }
    // Drops the lines written by loading and by the first initialisation, so whatever is left
    // afterwards would come from the second call.
    Journal().clear();
    HierarchyOf(menu)->Initialize();
    EXPECT_TRUE(Journal().empty()) << "a second Initialize leaves the children alone";
}

TEST_F(ObjectHierarchyComponentTest, FindChildComparesEachLevelBeforeGoingDeeper) {
    // A(X, Y), B named X, C(Y): X resolves to the direct child B, Y to the one under A.
    std::shared_ptr<Entity> root =
        Instantiate(MakePrototype(Branch("Root", {Branch("A", {Leaf("X"), Leaf("Y")}), Branch("X", {}),
                                                  Branch("C", {Leaf("Y"), Leaf("Z")})})));
    // children[0] is A, children[1] the branch named X and children[2] is C. Both A and C hold a
    // Y, and A's is found because A is searched first.
    auto hierarchy = HierarchyOf(root);
    EXPECT_EQ(hierarchy->FindChild("X"), hierarchy->children[1]);
    EXPECT_EQ(hierarchy->FindChild("Y"), HierarchyOf(hierarchy->children[0])->children[1]);
    EXPECT_EQ(hierarchy->FindChild("Z"), HierarchyOf(hierarchy->children[2])->children[1]);
    // The search covers descendants only, so the root does not find itself. The next check shows
    // that names are case-sensitive.
    EXPECT_EQ(hierarchy->FindChild("Root"), nullptr);
    EXPECT_EQ(hierarchy->FindChild("x"), nullptr);
    // The child is looked up by name first, then the component on it. Either miss gives null: Z
    // exists but has no TransformComponent, and Nobody does not exist.
    EXPECT_EQ(hierarchy->GetChildComponent<Probe>("Z")->tag, "Z");
    EXPECT_EQ(hierarchy->GetChildComponent<TransformComponent>("Z"), nullptr);
    EXPECT_EQ(hierarchy->GetChildComponent<Probe>("Nobody"), nullptr);
}

TEST_F(ObjectHierarchyComponentTest, ForEachChildWalksDepthFirstInPreOrder) {
    std::shared_ptr<Entity> root =
        Instantiate(MakePrototype(Branch("Root", {Branch("A", {Leaf("A1"), Leaf("A2")}), Leaf("B")})));
    Names visited;
    // With true as the last argument each child is visited before its own children, so A1 and A2
    // come between A and B. With false the walk stops at the direct children.
    HierarchyOf(root)->ForEachChild(
        [&visited](const std::shared_ptr<Entity>& child) { visited.push_back(child->getName()); }, true);
    EXPECT_EQ(visited, (Names{"A", "A1", "A2", "B"}));
    visited.clear();
    HierarchyOf(root)->ForEachChild(
        [&visited](const std::shared_ptr<Entity>& child) { visited.push_back(child->getName()); }, false);
    EXPECT_EQ(visited, (Names{"A", "B"}));
}

TEST_F(ObjectHierarchyComponentTest, ReloadingResourcesReachesTheWholeTree) {
    std::shared_ptr<Entity> root =
        Instantiate(MakePrototype(Branch("Root", {Branch("A", {Leaf("A1")}), Leaf("B")})));
    Journal().clear();
    root->ReloadResources();
    // Root and A have no Probe and stay silent, but A1's line proves that the call passed through
    // A to the level below.
    EXPECT_EQ(Journal(), (Names{"A1:Reload", "B:Reload"}));
}

TEST_F(ObjectHierarchyComponentTest, ChildDataGoesToTheChildItNames) {
    const std::string child = R"({"Entity": {"name": "NAME"}, "components": {
      "TransformComponent": {"translation": [0, 0], "scale": [1, 1], "orientation": 0}}})";
    // Copies the template text before replacing, because replace changes the string in place and
    // the template is needed for all three children.
    auto named = [&child](const std::string& name) {
        std::string text = child;
        return text.replace(text.find("NAME"), 4, name);
    };
    std::shared_ptr<Entity> root =
        Instantiate(MakePrototype(Branch("Root", {named("First"), named("Second"), named("Third")})));
    auto hierarchy = HierarchyOf(root);

    // Elements in another order than the children; only the first n (here 2) children are served.
    EXPECT_FALSE(hierarchy->ReadEditable(ParseJson(R"({"child_data": [
      {"CogPath": {"name": "Third"}, "class TransformComponent": {"Transform": {"orientation": 3}}},
      {"CogPath": {"name": "Second"}, "class TransformComponent": {"Transform": {"orientation": 2}}}]})")));
    auto orientation = [&hierarchy](std::size_t i) {
        return hierarchy->children[i]->GetComponent<TransformComponent>()->transform.get().orientation;
    };
    // Two elements mean that only children 0 and 1 are served, each by the element bearing its
    // name. First has no element and stays 0, Second gets 2, and Third stays 0 although an element
    // names it, because its index is 2. The call returned false even though Second changed.
    EXPECT_FLOAT_EQ(orientation(0), 0.0f);
    EXPECT_FLOAT_EQ(orientation(1), 2.0f);
    EXPECT_FLOAT_EQ(orientation(2), 0.0f);

    // Data without "child_data" also returns false and leaves earlier edits in place.
    EXPECT_FALSE(hierarchy->ReadEditable(ParseJson(R"({"other": 1})")));
    EXPECT_FLOAT_EQ(orientation(1), 2.0f);
}

TEST_F(ObjectHierarchyComponentTest, SavedChildrenLoadBack) {
    std::shared_ptr<Entity> prototype =
        MakePrototype(Branch("Menu", {Leaf("Play"), Branch("More", {Leaf("Deep")})}));
    const Json::Value saved = HierarchyOf(prototype)->Save();
    ASSERT_EQ(saved["childs"].size(), 2u);
    EXPECT_EQ(saved["childs"][1]["Entity"]["name"].asString(), "More");

    // This component belongs to no entity, so Load and FindChild have to work without an owner.
    // Finding Deep shows that the level below More was saved and loaded as well.
    ObjectHierarchyComponent reloaded;
    reloaded.Load(saved);
    EXPECT_EQ(NamesOf(reloaded.children), (Names{"Play", "More"}));
    EXPECT_EQ(reloaded.FindChild("Deep")->getName(), "Deep");

    ObjectHierarchyComponent empty;
    empty.Load(ParseJson(R"({"childs": null})"));
    EXPECT_TRUE(empty.children.empty());
    // A null list loads as no children, yet it is saved as an empty array rather than as null.
    EXPECT_EQ(empty.Save()["childs"], Json::Value(Json::arrayValue));
}

TEST_F(ObjectHierarchyComponentTest, AddChildLinksTheParentOnly) {
    std::shared_ptr<Entity> parent = Instantiate(MakePrototype(Branch("Parent", {})));
    std::shared_ptr<Entity> loose = MakePrototype(Branch("Loose", {}));
    Journal().clear();
    // The parent link is set on the child's own hierarchy component and the child goes to the end
    // of the list, with no further Initialize call on the parent.
    HierarchyOf(parent)->AddChild(loose);
    EXPECT_EQ(HierarchyOf(loose)->getParent(), parent);
    EXPECT_EQ(HierarchyOf(parent)->children.back(), loose);
    EXPECT_EQ(HierarchyOf(parent)->FindChild("Loose"), loose);
    EXPECT_TRUE(Journal().empty());
}

} // namespace
