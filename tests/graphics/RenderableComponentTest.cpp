/*
 * Checks how a renderable component loads and saves its JSON record, draws itself, moves between
 * sprite layers, takes textures and answers point tests. Most tests build entities and layers with
 * the sprite fixture's helpers and then read back the component's state. The drawing test compares
 * the GL calls noted by a recorder, which is created after the frame has begun so that the frame's
 * own calls stay out of the count. Log checks compare the whole text, so the log is cleared just
 * before the step under test.
 */
#include "GLRecorder.h"
#include "SpriteTestSupport.h"

#include "graphics/Mesh.h"
#include "graphics/Program.h"
#include "graphics/Renderer.h"
#include "objects/ObjectHierarchyComponent.h"

namespace {

using RenderableComponentTest = SpriteTest;
using Calls = std::vector<std::string>;

TEST_F(RenderableComponentTest, LoadingAnEmptyRecordGivesTheDefaults) {
    RenderableComponent renderable;
    // This name holds only until Load: a record without a layer leaves it empty, as the last
    // checks show.
    EXPECT_EQ(renderable.layer_name.value, "Layer0");
    renderable.Load(ParseJsonText("{}"));
    EXPECT_TRUE(renderable.visible.value);
    EXPECT_TRUE(renderable.pickable);
    EXPECT_TRUE(renderable.isActive());
    EXPECT_EQ(renderable.z_order.value, 0);
    EXPECT_EQ(renderable.getBlendMode(), 0);
    EXPECT_EQ(renderable.flip_axis.value, 0);
    EXPECT_EQ(renderable.color.value, Color(255, 255, 255, 255));
    EXPECT_EQ(renderable.getOffsetTransform().scale, Vector2(1, 1));
    EXPECT_EQ(renderable.texture_name.value, "");
    EXPECT_EQ(renderable.layer_name.value, "");
    EXPECT_FALSE(renderable.getMesh());
}

// A colour record is merged channel by channel: only g is given, so 255, 255, 255, 255 becomes
// 255, 10, 255, 255. Mesh and program are resolved by name during Load, while the texture stays a
// bare name until something looks it up.
TEST_F(RenderableComponentTest, LoadingAPartialRecordKeepsWhatItDoesNotName) {
    RenderableComponent renderable;
    renderable.Load(
        ParseJsonText("{\"Component\": {\"active\": false}, \"color\": {\"g\": 10}, \"visible\": false, "
                      "\"z_order\": 4, \"flip_texture\": 3, \"transform\": {}, \"texture\": \"x\", "
                      "\"mesh\": \"Quad\", \"program\": \"Screen\", \"blend_mode\": 2}"));
    EXPECT_FALSE(renderable.isActive());
    EXPECT_EQ(renderable.color.value, Color(255, 10, 255, 255));
    EXPECT_FALSE(renderable.visible.value);
    EXPECT_EQ(renderable.z_order.value, 4);
    EXPECT_EQ(renderable.flip_axis.value, 3);
    EXPECT_EQ(renderable.getOffsetTransform().scale, Vector2(1, 1)) << "an empty transform changes nothing";
    EXPECT_EQ(renderable.texture_name.value, "x");
    EXPECT_FALSE(renderable.getTexture()) << "Load does not look the texture up";
    EXPECT_EQ(renderable.getMesh(), GraphicsSystem::getMesh("Quad"));
    EXPECT_EQ(renderable.getProgram(), GraphicsSystem::getProgram("Screen"));
    EXPECT_EQ(renderable.getBlendMode(), 2);
    const Json::Value saved = renderable.Save();
    EXPECT_EQ(saved["mesh"].asString(), "Quad");
    // Save writes the name of the texture object held, not texture_name, which is still "x" here.
    // Saving before the lookup therefore loses the name.
    EXPECT_EQ(saved["texture"].asString(), "") << "nothing is held";
    EXPECT_EQ(saved["blend_mode"].asInt(), 2);
    EXPECT_FALSE(saved.isMember("Component"));

    ClearLog();
    // The mode was 2 before this second Load. An out-of-range 3 does not keep it but falls back to
    // 0 and logs an error, and the rest of the record, here the transform, is still applied.
    renderable.Load(
        ParseJsonText("{\"blend_mode\": 3, \"transform\": " + TransformJson({1, 2}, {3, 4}) + "}"));
    EXPECT_EQ(renderable.getBlendMode(), 0);
    EXPECT_EQ(
        LogText(),
        "ERROR Renderer::getBlendMode: Invalid BlendMode value. Value is 3 and the maximun valid is 2\n");
    EXPECT_EQ(renderable.getOffsetTransform().scale, Vector2(3, 4));
}

// The state cache must spare every GL call whose value is already current. Sprite "a" uses blend
// mode 0, which BeginFrame has set, so it needs no BlendFunc, and "b" reuses the quad that "a"
// bound.
TEST_F(RenderableComponentTest, DrawingCostsOnlyWhatChanged) {
    AddLayer("T_layer", 0);
    const auto away = MakeSprite("away", "T_layer", {2000, 0}, {100, 100});
    const auto a = MakeSprite("a", "T_layer", {0, 0}, {100, 100});
    const auto b = MakeSprite("b", "T_layer", {10, 0}, {100, 100}, "", 0, ", \"blend_mode\": 2");
    Renderer::BeginFrame();
    GLRecorder recorder;
    // At x 2000 and 100 wide, its left edge is at 1950, far beyond the right screen edge at 640.
    // Draw must give up before it touches any GL state, so not even a uniform may be recorded.
    RenderableOf(away)->Draw(Matrix3{});
    EXPECT_TRUE(GLRecorder::calls.empty()) << GLRecorder::calls.front();

    RenderableOf(a)->Draw(Matrix3{});
    RenderableOf(b)->Draw(Matrix3{});
    const std::shared_ptr<Mesh> quad = GraphicsSystem::getMesh("Quad");
    EXPECT_EQ(GLRecorder::Calls("BindVertexArray"),
              Calls{"BindVertexArray " + std::to_string(quad->getVertexArray())});
    EXPECT_EQ(GLRecorder::Calls("DrawArrays"), (Calls{"DrawArrays 4 0 6", "DrawArrays 4 0 6"}));
    EXPECT_TRUE(GLRecorder::Calls("UseProgram").empty()) << "\"Simple\" is the frame's program already";
    // Both calls belong to "b": 774 0 sets its mode 2, and 770 771 puts mode 0 back after its
    // draw. Without that second call the next sprite would inherit the multiplying mode.
    EXPECT_EQ(GLRecorder::Calls("BlendFunc"), (Calls{"BlendFunc 774 0", "BlendFunc 770 771"}));
    EXPECT_EQ(Renderer::getCurrentBlendMode(), 0);
    const int flip = GraphicsSystem::getProgram("Simple")->getUniformLocation("flip_texture");
    // Two draws, each setting flip_texture and resetting it, make four calls. The reset keeps a
    // flip from leaking into the next thing drawn with the same program.
    EXPECT_EQ(GLRecorder::Calls("Uniform1i " + std::to_string(flip)).size(), 4u) << "set and reset per draw";
}

// Moving the parent has to take its children along, and each one enters the new layer at the place
// its own z_order gives it. The child has 0, the resident 1 and the parent 2, so the resident ends
// up between the two and the family does not stay together in the list.
TEST_F(RenderableComponentTest, AnotherLayerTakesTheWholeHierarchyToItsSortedPlaces) {
    const auto from = AddLayer("T_from", 0);
    const auto to = AddLayer("T_to", 1);
    const auto resident = MakeSprite("resident", "T_to", {}, {1, 1}, "", 1);
    const std::string child = "{\"Entity\": {\"name\": \"child\"}, \"components\": " +
                              SpriteComponents("T_from", {}, {1, 1}, "", 0) + "}";
    const auto parent = MakeEntity(
        "parent",
        "{\"TransformComponent\": " + TransformJson({}, {1, 1}) +
            ", \"RenderableComponent\": {\"mesh\": \"Quad\", \"sprite_layer\": \"T_from\", \"z_order\": 2}, "
            "\"ObjectHierarchyComponent\": {\"childs\": [" +
            child + "]}}");
    // Both must have joined the first layer on creation, or the check below that it is empty would
    // prove nothing.
    ASSERT_EQ(from->getRenderables().size(), 2u);

    ClearLog();
    RenderableOf(parent)->SetSpriteLayer(to);
    EXPECT_EQ(LogText(), "");
    EXPECT_TRUE(from->getRenderables().empty());
    std::vector<std::string> names;
    for (const auto& renderable : to->getRenderables())
        names.push_back(renderable->getOwner()->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"child", "resident", "parent"}));
    const auto childEntity = parent->GetComponent<ObjectHierarchyComponent>()->FindChild("child");
    EXPECT_EQ(RenderableOf(childEntity)->layer_name.value, "T_to");

    // The held layer again: neither leaves nor joins.
    RenderableOf(parent)->SetSpriteLayer("T_to");
    // A second join would make this four, and a failed leave would show up in the log.
    EXPECT_EQ(to->getRenderables().size(), 3u);
    EXPECT_EQ(LogText(), "");
}

TEST_F(RenderableComponentTest, TexturesAreSetByNameOrObject) {
    const auto texture = AddTexture("T_tex", {1, 2, 3, 255});
    RenderableComponent renderable;
    renderable.SetTexture("T_tex");
    EXPECT_EQ(renderable.getTexture(), texture);
    ClearLog();
    // A null texture also clears the name, so no stale "T_tex" is left to be saved or looked up
    // later.
    renderable.SetTexture(std::shared_ptr<Texture>());
    EXPECT_EQ(renderable.texture_name.value, "");
    renderable.SetTexture(texture);
    EXPECT_EQ(renderable.texture_name.value, "T_tex");
}

// The box is 100 by 50 around the origin, so its half sizes are 50 and 25. A point exactly on an
// edge counts as outside: 49.9 is in, 50 is out.
TEST_F(RenderableComponentTest, PointsInsideAreStrictlyInsideTheOwnersBox) {
    AddLayer("T_plain", 0);
    AddLayer("T_turned", 1, "T_cam");
    const auto box = MakeSprite("box", "T_plain", {0, 0}, {100, 50});
    const struct {
        Vector2 point;
        bool inside;
    } edges[] = {
        {{49.9f, 0}, true}, {{50, 0}, false}, {{-50, 0}, false}, {{0, 24.9f}, true}, {{0, -25}, false}};
    for (const auto& c : edges)
        EXPECT_EQ(RenderableOf(box)->IsPointInside(c.point), c.inside) << c.point.x << ", " << c.point.y;

    // A rotated owner is tested in its own frame.
    const auto turned =
        MakeEntity("turned", "{\"TransformComponent\": " + TransformJson({0, 0}, {100, 20}, 90) +
                                 ", \"RenderableComponent\": {\"sprite_layer\": \"T_plain\"}}");
    // Turned by 90 degrees, the 100 by 20 box stands upright. The point (0, 45) lies 45 along its
    // long side, within 50, while (45, 0) lies 45 across its short side, beyond 10.
    EXPECT_TRUE(RenderableOf(turned)->IsPointInside({0, 45}));
    EXPECT_FALSE(RenderableOf(turned)->IsPointInside({45, 0}));

    // Through a turned camera: the point turns with it, then moves by its translation alone.
    const auto camera = MakeCamera("T_cam", {100, 0}, 1, 90);
    // The point (10, 0) turns by 90 degrees to (0, 10) and moves by (100, 0) to (100, 10), the
    // centre of this sprite. Without the turn it would land on (110, 0), where the other sprite
    // sits to catch that mistake.
    const auto seen = MakeSprite("seen", "T_turned", {100, 10}, {4, 4});
    const auto missed = MakeSprite("missed", "T_turned", {110, 0}, {4, 4});
    EXPECT_TRUE(RenderableOf(seen)->IsPointInside({10, 0}));
    EXPECT_FALSE(RenderableOf(missed)->IsPointInside({10, 0}));
    EXPECT_FLOAT_EQ(camera->GetComponent<Camera>()->getTransform().orientation, 90.0f);
}

} // namespace
