/*
 * These tests check how a SpriteLayer orders, picks, updates and draws its renderables, and how
 * the graphics system registers and loads layers. A sprite made with a layer's name joins that
 * layer, which keeps its list sorted on insertion and sorts it again in Render when needsSort is
 * set. Most tests build a layer first, then entities naming it, and compare the owners' names in
 * list order. CountingRenderable stands in for a sprite where the number of calls matters more
 * than the picture.
 */
#include "SpriteTestSupport.h"

#include "foundation/events/LogicUpdateEvent.h"

namespace {

// Counts what its layer asks of it.
class CountingRenderable : public RenderableComponent {
public:
    CountingRenderable() : RenderableComponent("CountingRenderable") {}
    // The live entity is a copy of a prototype. Cloning as this class keeps the counters in the
    // copy and lets GetComponent<CountingRenderable> find it.
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Update(const LogicUpdateEvent&) override { ++updates; }
    void Draw(const Matrix3&) override { ++draws; }
    // Counted for each instance, so a test must read the component of the live entity and not that
    // of its prototype.
    int updates = 0;
    int draws = 0;
};

class SpriteLayerTest : public SpriteTest {
protected:
    // The owners' names in draw order.
    static std::vector<std::string> Order(const SpriteLayer& layer) {
        // Reads the list front to back, which is bottom to top on screen. Each renderable's owner
        // is dereferenced, so the owners must still be alive.
        std::vector<std::string> names;
        for (const auto& renderable : layer.getRenderables())
            names.push_back(renderable->getOwner()->getName());
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(SpriteLayerTest, DrawOrderIsZOrderThenUntexturedThenTextureName) {
    const auto layer = AddLayer("T_layer", 0);
    AddTexture("T_a", {255, 0, 0, 255});
    AddTexture("T_b", {0, 255, 0, 255});
    // Made in the reverse of the expected order, so a layer that merely appended would fail. By z
    // order "two" comes last. Among the three at z 1 the one without a texture comes first, then
    // T_a, then T_b.
    const auto two = MakeSprite("two", "T_layer", {}, {1, 1}, "", 2);
    const auto second = MakeSprite("second", "T_layer", {}, {1, 1}, "T_b", 1);
    const auto first = MakeSprite("first", "T_layer", {}, {1, 1}, "T_a", 1);
    const auto bare = MakeSprite("bare", "T_layer", {}, {1, 1}, "", 1);
    EXPECT_EQ(Order(*layer), (Names{"bare", "first", "second", "two"}));

    // An equal newcomer goes before the ones it equals.
    const auto again = MakeSprite("again", "T_layer", {}, {1, 1}, "T_a", 1);
    EXPECT_EQ(Order(*layer), (Names{"bare", "again", "first", "second", "two"}));

    // A new z order takes effect at the next draw.
    RenderableOf(bare)->setZOrder(3);
    // The setter only marks the layer, and the list keeps its old order until Render sorts it and
    // clears the mark. At z 3, "bare" then ends up behind "two" at z 2.
    EXPECT_TRUE(layer->needsSort);
    layer->Render(LogicUpdateEvent{});
    EXPECT_FALSE(layer->needsSort);
    EXPECT_EQ(Order(*layer).back(), "bare");
}

TEST_F(SpriteLayerTest, RemoveFindsARenderableWhoseZOrderWasWrittenDirectly) {
    const auto layer = AddLayer("T_layer", 0);
    const auto a = MakeSprite("a", "T_layer", {}, {1, 1}, "", 1);
    const auto b = MakeSprite("b", "T_layer", {}, {1, 1}, "", 2);
    const auto c = MakeSprite("c", "T_layer", {}, {1, 1}, "", 3);
    // The list was sorted as 1, 2, 3 and now reads 9, 2, 3. A search that trusted the sorting
    // would miss the entry, so removal must find it by identity.
    RenderableOf(a)->z_order.value = 9; // no resort is asked for
    ClearLog();
    RenderableOf(a)->Unregister();
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(Order(*layer), (Names{"b", "c"}));
    // The second removal finds nothing. It may only log a warning and must leave the other entries
    // alone.
    RenderableOf(a)->Unregister();
    EXPECT_EQ(LogText(), "WARNING SpriteLayer::Remove: Unable to remove a component.\n");
    EXPECT_EQ(Order(*layer), (Names{"b", "c"}));
}

TEST_F(SpriteLayerTest, PickingWalksTopDownOnPickableLayersOnly) {
    const auto layer = AddLayer("T_layer", 0);
    const auto low = MakeSprite("low", "T_layer", {0, 0}, {100, 100}, "", 1);
    const auto high = MakeSprite("high", "T_layer", {10, 0}, {100, 100}, "", 2);
    const auto away = MakeSprite("away", "T_layer", {400, 0}, {100, 100}, "", 3);
    const auto shy = MakeSprite("shy", "T_layer", {0, 0}, {100, 100}, "", 4, ", \"pickable\": false");
    // The list starts with one entity to show that picking appends and that the result is the
    // total size, not the number of hits. Point (5, 5) lies in "low" (x from -50 to 50) and "high"
    // (x from -40 to 60), so 1 + 2 gives 3. "shy" is hit too but not pickable.
    std::vector<std::shared_ptr<Entity>> picked{away};
    EXPECT_EQ(layer->PickObjects({5, 5}, picked), 3u);
    EXPECT_EQ(picked, (std::vector<std::shared_ptr<Entity>>{away, high, low}));
    RenderableOf(high)->setVisible(false);
    // The same two hits are appended again, 3 + 2 = 5. Entities already in the list are not
    // filtered out.
    EXPECT_EQ(layer->PickObjects({5, 5}, picked), 5u) << "visibility is not tested";
    layer->pickable = false;
    // A layer that is not pickable adds nothing, so the size stays at 5.
    EXPECT_EQ(layer->PickObjects({5, 5}, picked), 5u);
}

TEST_F(SpriteLayerTest, LoadDefaultsAndSave) {
    SpriteLayer layer;
    // An empty record still sets every field checked here. Note that a layer is invisible unless
    // its record says otherwise, while it is pickable by default.
    layer.Load(ParseJsonText("{}"));
    EXPECT_FALSE(layer.visible);
    EXPECT_TRUE(layer.pickable);
    EXPECT_FALSE(layer.use_viewport);
    EXPECT_FALSE(layer.clear_bg);
    EXPECT_EQ(layer.z_order, 0);
    EXPECT_EQ(layer.clear_color, Color(255, 255, 255, 255));
    layer.Load(ParseJsonText("{\"name\": \"L\", \"camera_name\": \"C\", \"visible\": true, \"z_order\": 7, "
                             "\"pickable\": false, \"clear_color\": {\"r\": 1}}"));
    EXPECT_FALSE(layer.pickable);
    // Only red was given. Each channel absent from the record falls back to 255 on its own.
    EXPECT_EQ(layer.clear_color, Color(1, 255, 255, 255));
    const Json::Value saved = layer.Save();
    EXPECT_EQ(saved["name"].asString(), "L");
    EXPECT_EQ(saved["camera_name"].asString(), "C");
    EXPECT_EQ(saved["z_order"].asInt(), 7);
    EXPECT_TRUE(saved["visible"].asBool());
    // Save leaves pickable out, so loading the saved record gives the default of true even for
    // this layer, where it is false.
    EXPECT_FALSE(saved.isMember("pickable"));
}

TEST_F(SpriteLayerTest, AnInvisibleLayerNeitherUpdatesNorDraws) {
    const auto layer = AddLayer("T_layer", 0);
    // Must come before MakeEntity, which creates components by the key in their JSON text.
    Factory::RegisterCreator<CountingRenderable>("CountingRenderable");
    const auto entity =
        MakeEntity("counted", "{\"TransformComponent\": " + TransformJson({}, {1, 1}) +
                                  ", \"CountingRenderable\": {\"sprite_layer\": \"T_layer\"}}");
    const auto counted = entity->GetComponent<CountingRenderable>();
    layer->visible = false;
    layer->Render(LogicUpdateEvent{});
    // The counters only go up, so a sum of zero means that neither call was made.
    EXPECT_EQ(counted->updates + counted->draws, 0);
    layer->visible = true;
    // The renderable's own flags are separate: visible holds back Draw, active holds back Update.
    // Hidden but active gives one update and no draw. Shown but inactive then leaves updates at 1
    // and brings draws to 1.
    counted->setVisible(false);
    layer->Render(LogicUpdateEvent{});
    EXPECT_EQ(counted->updates, 1);
    EXPECT_EQ(counted->draws, 0);
    counted->setVisible(true);
    counted->active = false;
    layer->Render(LogicUpdateEvent{});
    EXPECT_EQ(counted->updates, 1);
    EXPECT_EQ(counted->draws, 1);
}

TEST_F(SpriteLayerTest, TheFirstLayerFileStaysAndDuplicatesAreWarnedAbout) {
    const std::string first = WriteFile(
        "layers.json",
        "{\"SpriteLayers\": {\"SpriteLayer\": [{\"name\": \"B\", \"z_order\": 5, \"visible\": true}, "
        "{\"name\": \"A\", \"z_order\": 1, \"visible\": true}], \"NoSuchLayer\": [{}]}}");
    // The unknown element costs a warning and nothing else, so both named layers are still loaded.
    graphics->LoadCamerasAndSpriteLayers(first);
    EXPECT_NE(LogText().find("WARNING ParseCollection<class SpriteLayer>: Could not create an object\n"),
              std::string::npos);
    const std::string second =
        WriteFile("other.json", "{\"SpriteLayers\": {\"SpriteLayer\": [{\"name\": \"C\", \"z_order\": 0}]}}");
    // Loaded while layers are already there, this file adds nothing: the count stays at 2 and "C"
    // cannot be found.
    graphics->LoadCamerasAndSpriteLayers(second);
    ASSERT_EQ(graphics->getSpriteLayers().size(), 2u);
    EXPECT_FALSE(graphics->getSpriteLayer("C"));
    // The render pass sorts them by z order.
    graphics->Update(LogicUpdateEvent{});
    EXPECT_EQ(graphics->getSpriteLayers().front()->getName(), "A");

    ClearLog();
    EXPECT_FALSE(graphics->RegisterSpriteLayer(nullptr));
    const std::shared_ptr<SpriteLayer> a = graphics->getSpriteLayer("A");
    // Registering the same object again gives two warnings, one for the object and one for its
    // name. The layer is added regardless, as the namesake is, so the count goes from 2 to 4.
    graphics->RegisterSpriteLayer(a);
    auto namesake = std::make_shared<SpriteLayer>();
    namesake->name = "B";
    graphics->RegisterSpriteLayer(namesake);
    EXPECT_EQ(LogText(),
              "WARNING GraphicsSystem::RegisterSpriteLayer: adding a nullptr layer\n"
              "WARNING GraphicsSystem::RegisterSpriteLayer: adding a duplicate of an SpriteLayer \"A\"\n"
              "WARNING GraphicsSystem::RegisterSpriteLayer: registering a sprite layer with a duplicated "
              "name \"A\"\n"
              "WARNING GraphicsSystem::RegisterSpriteLayer: registering a sprite layer with a duplicated "
              "name \"B\"\n");
    EXPECT_EQ(graphics->getSpriteLayers().size(), 4u);
    EXPECT_EQ(graphics->getSpriteLayer("B")->z_order, 5) << "the first of the name";
    // The test never sets this pointer itself, so registration must have done it.
    EXPECT_EQ(namesake->getSelf(), namesake);
}

} // namespace
