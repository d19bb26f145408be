/*
 * Checks how cameras turn view points into world points, how viewports are stored and applied, how
 * the graphics system keeps its table of cameras, and in what order a frame uses them. Cameras are
 * built from JSON and then read through their component or through the table. The frame-order test
 * replaces camera updates and draws with versions that write into one shared journal.
 */
#include "GLRecorder.h"
#include "SpriteTestSupport.h"

#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/Renderer.h"

namespace {

// Static, so entries would carry over from one test to the next if the fixture's SetUp did not
// clear them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A camera that notes its updates.
class JournalCamera : public Camera {
public:
    JournalCamera() : Camera("JournalCamera") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Update(const LogicUpdateEvent&) override { Journal().push_back("camera " + getName()); }
};

// A renderable that notes its draws.
class JournalRenderable : public RenderableComponent {
public:
    JournalRenderable() : RenderableComponent("JournalRenderable") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Draw(const Matrix3&) override { Journal().push_back("draw"); }
};

class CameraTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        Journal().clear();
    }
};

// The tolerance absorbs float rounding, such as a sine or cosine of 90 degrees that is not exactly
// 1 or 0.
void ExpectNear(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// With a 1280 x 720 view and zoom 2, the camera sees 640 * 2 = 1280 units to each side and 360 * 2
// = 720 up and down. Around (100, 50) that puts the left edge at -1180 and the top at 770, as
// world y grows upwards.
TEST_F(CameraTest, MapsBetweenViewAndWorld) {
    const auto entity = MakeCamera("T_cam", {100, 50}, 2);
    const auto camera = entity->GetComponent<Camera>();
    ExpectNear(camera->getTopLeftCorner(), {-1180, 770});
    ExpectNear(camera->getBottomRightCorner(), {1380, -670});
    ExpectNear(camera->WorldToView({100, 50}), {0, 0});
    ExpectNear(camera->ViewToWorld({10, 10}), {120, 70});
    EXPECT_FLOAT_EQ(camera->getZoom(), 2.0f);
    camera->setPosition({5, 6});
    camera->setRotation(90);
    EXPECT_EQ(entity->GetComponent<TransformComponent>()->transform.value.translation, Vector2(5, 6));
    // The view point is scaled, turned and then moved: (10, 0) becomes (20, 0), then (0, 20), then
    // (5, 26).
    ExpectNear(camera->ViewToWorld({10, 0}), {5, 26});
}

// The x scale wins: (2, 3) becomes (2, 2). An x of zero is not copied, so (0, 3) stays. The start
// transform holds the corrected scale, not the loaded one.
TEST_F(CameraTest, InitialisingMakesTheZoomUniformUnlessTheScaleIsZero) {
    const struct {
        Vector2 scale;
        Vector2 expected;
    } cases[] = {{{2, 3}, {2, 2}}, {{0, 3}, {0, 3}}};
    for (const auto& c : cases) {
        const auto entity = MakeEntity("T_cam", "{\"TransformComponent\": " + TransformJson({7, 8}, c.scale) +
                                                    ", \"Camera\": {\"name\": \"T_cam\"}}");
        const auto camera = entity->GetComponent<Camera>();
        EXPECT_EQ(entity->GetComponent<TransformComponent>()->transform.value.scale, c.expected);
        EXPECT_EQ(camera->getStartTransform().scale, c.expected);
        EXPECT_EQ(camera->getStartTransform().translation, Vector2(7, 8));
        // Without "viewport" the view is 0 x 0.
        EXPECT_EQ(camera->viewport.width, 0);
        // Empties the camera table, so the second T_cam does not meet the first under the same
        // name.
        graphics->EndState();
    }
}

TEST_F(CameraTest, ACentredViewportStoresItsLowerLeftCorner) {
    Viewport viewport;
    viewport.Load(ParseJsonText("{\"x\": 640, \"y\": 360, \"width\": 1280, \"height\": 720, "
                                "\"position_centered\": true}"));
    EXPECT_EQ(viewport.x, 0);
    EXPECT_EQ(viewport.y, 0);
    const Json::Value saved = viewport.Save();
    EXPECT_EQ(saved["x"].asInt(), 0);
    EXPECT_EQ(saved["y"].asInt(), 0);
    EXPECT_TRUE(saved["position_centered"].asBool());
    viewport.Load(
        ParseJsonText("{\"x\": 10, \"y\": 10, \"width\": 5, \"height\": 3, \"position_centered\": true}"));
    // Half the size is taken in whole pixels: 10 - 5 / 2 = 8 and 10 - 3 / 2 = 9.
    EXPECT_EQ(viewport.x, 8);
    EXPECT_EQ(viewport.y, 9);
}

// An origin of (100, 100) with the size unchanged sends no call, while 640 x 360 reaches GL and is
// then what the renderer reports.
TEST_F(CameraTest, ApplyingAViewportOfTheCurrentSizeChangesNothing) {
    GLRecorder recorder;
    Viewport(100, 100, 1280, 720, false).Apply();
    EXPECT_TRUE(GLRecorder::Calls("Viewport").empty());
    Viewport(0, 0, 640, 360, false).Apply();
    EXPECT_EQ(GLRecorder::Calls("Viewport"), std::vector<std::string>{"Viewport 0 0 640 360"});
    EXPECT_EQ(Renderer::getViewport().width, 640);
}

TEST_F(CameraTest, TheTableReplacesRefusesAndForgets) {
    const auto first = MakeCamera("T_cam", {});
    const auto firstCamera = first->GetComponent<Camera>();
    EXPECT_EQ(graphics->getCamera("T_cam"), firstCamera);
    ClearLog();
    graphics->RegisterCamera(firstCamera);
    EXPECT_EQ(LogText(), "WARNING GraphicsSystem::RegisterCamera: trying to add a duplicated camera\n");
    ClearLog();
    // A different camera under a used name also brings a warning, yet it takes over the entry.
    const auto second = MakeCamera("T_cam", {});
    EXPECT_EQ(
        LogText(),
        "WARNING GraphicsSystem::RegisterCamera: registering a camera with a duplicated name \"T_cam\"\n");
    EXPECT_EQ(graphics->getCamera("T_cam"), second->GetComponent<Camera>());
    // The replaced camera leaving does not take its successor along.
    firstCamera->Unregister();
    EXPECT_EQ(graphics->getCamera("T_cam"), second->GetComponent<Camera>());
    EXPECT_FALSE(graphics->RegisterCamera(nullptr));
    second->GetComponent<Camera>()->Unregister();
    EXPECT_FALSE(graphics->getCamera("T_cam"));
    MakeCamera("T_other", {});
    graphics->EndState();
    EXPECT_TRUE(graphics->getCameras().empty());
}

TEST_F(CameraTest, TheMainCameraMovesOnceAndFirstEveryFrame) {
    Factory::RegisterCreator<JournalCamera>("JournalCamera");
    Factory::RegisterCreator<JournalRenderable>("JournalRenderable");
    AddLayer("T_layer", 0);
    std::vector<std::shared_ptr<Entity>> entities;
    for (const char* name : {"Alpha", "MainCamera", "Zed"})
        entities.push_back(MakeEntity(name, "{\"TransformComponent\": " + TransformJson({}, {1, 1}) +
                                                ", \"JournalCamera\": {\"name\": \"" + name + "\"}}"));
    entities.push_back(MakeEntity("drawn", "{\"TransformComponent\": " + TransformJson({}, {1, 1}) +
                                               ", \"JournalRenderable\": {\"sprite_layer\": \"T_layer\"}}"));
    // An inactive camera is skipped, so Alpha leaves no entry. MainCamera appears once, which
    // shows that the pass over the other cameras does not update it again.
    entities[0]->GetComponent<Camera>()->active = false;
    graphics->Update(LogicUpdateEvent{});
    EXPECT_EQ(Journal(), (std::vector<std::string>{"camera MainCamera", "camera Zed", "draw"}));
}

} // namespace
