/*
 * Checks a camera that trails a reference camera by a fraction per axis and can centre its height
 * on the tile map. The tests build the map and the reference first, then the parallax cameras,
 * because the map's height is already in place before the first step. They then write straight
 * into the live transforms and step the cameras by hand, so the expected positions can be worked
 * out on paper. The last test leaves the stepping to the graphics update and reads pixels back
 * instead.
 */
#include "game/ambient/CameraParalaxComponent.h"

#include "game/GameTestSupport.h"
#include "graphics/RendererCulling.h"

namespace {

// Half of this, 960, is written out by hand in the expected heights below, so a change here must
// be carried into those numbers.
constexpr float kMapHeight = 1920.0f;

class CameraParalaxTest : public GameTest {
protected:
    // A parallax camera as the data writes it, after "TileMap" (when there is one) and the reference.
    std::shared_ptr<CameraParalaxComponent> MakeParalax(const std::string& name, const Vector2& percentage,
                                                        bool track = true,
                                                        const std::string& reference = "Ref",
                                                        const Vector2& at = {}) {
        // One name serves both the entity and its inner Camera. The layers of the drawing test
        // find their camera by it, and the save test reads it back.
        const auto entity = MakeEntity(
            name, "{\"TransformComponent\": " + TransformText(at) +
                      ", \"CameraParalaxComponent\": {\"CameraController\": {\"Camera\": {\"name\": \"" +
                      name +
                      "\", \"viewport\": {\"x\": 0, \"y\": 0, \"width\": 1280, \"height\": 720}}}, "
                      "\"reference_camera\": \"" +
                      reference + "\", \"move_percentage\": [" + std::to_string(percentage.x) + ", " +
                      std::to_string(percentage.y) +
                      "], \"track_tilemap_size\": " + (track ? "true" : "false") + "}}");
        return entity->GetComponent<CameraParalaxComponent>();
    }
    // The map is a bare transform without a tile map component; its second pair is the size, and
    // the tracked height comes from there.
    static void MakeMap() {
        MakeEntity("TileMap", "{\"TransformComponent\": " + TransformText({0, 0}, {3200, kMapHeight}) + "}");
    }
    // Steps a single camera outside any pass, so a test decides exactly how many frames late a
    // value may arrive.
    static void Step(CameraParalaxComponent& camera) { camera.Update(LogicUpdateEvent(1.0f / 60.0f, 0)); }
    // Returns a reference into the entity's own transform: a write takes effect at once and is
    // seen by the next step.
    static Transform& Placement(const std::shared_ptr<Entity>& camera) {
        return camera->GetComponent<TransformComponent>()->transform.value;
    }
};

TEST_F(CameraParalaxTest, FollowsByItsFractionAndKeepsTheMapsMiddleInView) {
    MakeMap();
    const auto reference = MakeCamera("Ref", {});
    const auto fixed = MakeParalax("Fixed", {0, 0});
    const auto whole = MakeParalax("Whole", {1, 1});
    const auto far = MakeParalax("Far", {0.25f, 0.5f});
    const auto free = MakeParalax("Free", {0.25f, 0.5f}, false);
    // Checked before any step, which pins down that the height is taken while the camera is set up
    // and not during its update.
    EXPECT_FLOAT_EQ(whole->tilemap_height, kMapHeight);
    EXPECT_FLOAT_EQ(free->tilemap_height, 0.0f) << "not tracking: the map is not read";

    // The reference moves after the four cameras exist, so their new places can only come from the
    // step.
    Placement(reference).translation = Vector2(800, 200);
    for (const auto& camera : {fixed, whole, far, free})
        Step(*camera);
    // The bottom of the reference's view is at -160 and half its height 360: the map's middle
    // (960) sits where the reference would show it.
    EXPECT_EQ(fixed->getPosition(), Vector2(0, 0)) << "(0, 0): fixed on screen";
    // -160 + 960 - 360 = 440. The far camera then takes its fractions of the tracked point: 800 *
    // 0.25 = 200 and 440 * 0.5 = 220.
    EXPECT_EQ(whole->getPosition(), Vector2(800, 440)) << "y is tracked, not the reference's";
    EXPECT_EQ(far->getPosition(), Vector2(200, 220));
    EXPECT_EQ(free->getPosition(), Vector2(200, 200)) << "one to one, without the fraction";
}

// The height is worked out with this camera's zoom from before the step, and the reference's zoom
// is copied afterwards. The first step therefore subtracts 720 / 1 and gives -480, the second 720
// / 2 and gives -120.
TEST_F(CameraParalaxTest, CopiesTheReferenceZoomAFrameLateForItsHeight) {
    MakeMap();
    const auto reference = MakeCamera("Ref", {0, 0}, 2);
    const auto camera = MakeParalax("Whole", {1, 1});
    Step(*camera);
    // Zoom 2 on the reference: bottom -720, half height 720; this camera's zoom is still 1.
    EXPECT_FLOAT_EQ(camera->getPosition().y, -720 + 960 - 720);
    EXPECT_FLOAT_EQ(camera->getZoom(), 2.0f);
    Step(*camera);
    EXPECT_FLOAT_EQ(camera->getPosition().y, -720 + 960 - 360);

    // A reference zoom of 0 leaves this zoom as it was.
    Placement(reference).scale = Vector2(0, 0);
    // Not tracking the map keeps the height rule out of this part, and its own zoom of 1.5 differs
    // from both 0 and 1, so a copied or reset zoom would show.
    const auto frozen = MakeParalax("Frozen", {1, 1}, false);
    Placement(frozen->getOwner()).scale = Vector2(1.5f, 1.5f);
    Step(*frozen);
    EXPECT_FLOAT_EQ(frozen->getZoom(), 1.5f);
}

// A zoom of 0 gives no usable view height, so y must stay as it was while x goes on following.
TEST_F(CameraParalaxTest, AZeroOwnZoomKeepsThePreviousHeight) {
    MakeMap();
    const auto reference = MakeCamera("Ref", {0, 100});
    const auto camera = MakeParalax("Whole", {1, 1});
    Step(*camera);
    // 100 - 360 + 960 - 360 = 340, the height that must survive the next step.
    const float tracked = camera->getPosition().y;
    Placement(camera->getOwner()).scale = Vector2(0, 0);
    Placement(reference).translation = Vector2(50, 300);
    // With the reference's zoom at 0 as well, the step has no usable zoom to copy.
    Placement(reference).scale = Vector2(0, 0);
    Step(*camera);
    // x has moved to the reference's 50, which shows that the step ran and held back y alone.
    EXPECT_EQ(camera->getPosition(), Vector2(50, tracked));
}

TEST_F(CameraParalaxTest, WithoutItsReferenceItStaysAndWithoutAMapItsHeightIsZero) {
    // A reference exists at (500, 500) but neither camera names it; falling back to it would pull
    // them away from (7, 8).
    MakeCamera("Ref", {500, 500});
    const auto unnamed = MakeParalax("Unnamed", {1, 1}, true, "", {7, 8});
    const auto unknown = MakeParalax("Unknown", {1, 1}, true, "Nobody", {7, 8});
    for (const auto& camera : {unnamed, unknown}) {
        Step(*camera);
        EXPECT_EQ(camera->getPosition(), Vector2(7, 8));
        EXPECT_FLOAT_EQ(camera->tilemap_height, 0.0f);
    }
}

TEST_F(CameraParalaxTest, SaveWritesEveryKeySoAFalseTrackLoadsAsFalse) {
    const auto camera = MakeParalax("Free", {0.25f, 0.5f}, false);
    const Json::Value saved = camera->Save();
    EXPECT_EQ(saved["CameraController"]["Camera"]["name"].asString(), "Free");
    EXPECT_EQ(saved["reference_camera"].asString(), "Ref");
    EXPECT_FLOAT_EQ(saved["move_percentage"][1].asFloat(), 0.5f);
    // A fresh component without an entity: what it holds after Load comes from the saved text or
    // from its own defaults, so a key left out of the save could not be covered by the old object.
    CameraParalaxComponent loaded;
    loaded.Load(saved);
    EXPECT_FALSE(loaded.track_tilemap_size);
    EXPECT_EQ(loaded.move_percentage, Vector2(0.25f, 0.5f));
    EXPECT_EQ(loaded.getName(), "Free");
}

// Two layers, each seen by its own parallax camera of "MainCamera", drawn by the render pass.
TEST_F(CameraParalaxTest, TwoLayersMoveByTheirFractionsWithTheMainCamera) {
    Renderer::setCullingEnabled(true);
    AddTexture("P_red", {255, 0, 0, 255});
    AddTexture("P_green", {0, 255, 0, 255});
    AddLayer("P_Far", 0, "P_FarCamera");
    AddLayer("P_Near", 1, "P_NearCamera");
    // The main camera is made before the two that name it as their reference.
    const auto main = MakeCamera("MainCamera", {});
    MakeParalax("P_FarCamera", {0.25f, 1}, false, "MainCamera");
    MakeParalax("P_NearCamera", {0.75f, 1}, false, "MainCamera");
    // Red in the far layer at x 100, green in the near one at x 500; 40 units square.
    MakeEntity("far_sprite", "{\"TransformComponent\": " + TransformText({100, 0}, {40, 40}) + ", " +
                                 SpriteText("P_Far", "P_red") + "}");
    MakeEntity("near_sprite", "{\"TransformComponent\": " + TransformText({500, 0}, {40, 40}) + ", " +
                                  SpriteText("P_Near", "P_green") + "}");
    const std::array<unsigned char, 4> red{255, 0, 0, 255};
    const std::array<unsigned char, 4> green{0, 255, 0, 255};

    // No camera is stepped by hand here; this one call has to move the parallax cameras and draw
    // both layers through them.
    graphics->Update(LogicUpdateEvent{});
    EXPECT_EQ(Pixel(640 + 100, 360), red);
    // With the cameras at 0 a sprite shows at 640 plus its x, the middle of the 1280 wide view.
    EXPECT_EQ(Pixel(640 + 500, 360), green);

    // The main camera moves 400 to the right: the far layer by 100, the near one by 300.
    Placement(main).translation = Vector2(400, 0);
    graphics->Update(LogicUpdateEvent{});
    // The far camera is now at 400 * 0.25 = 100, so red is seen at 100 - 100 = 0, the middle. The
    // near one is at 400 * 0.75 = 300, which puts green at 500 - 300 = 200.
    EXPECT_EQ(Pixel(640, 360), red);
    EXPECT_EQ(Pixel(640 + 200, 360), green);
    // Red would still be here if its layer had stayed put.
    EXPECT_NE(Pixel(640 + 100, 360), red);
    EXPECT_NE(Pixel(640 + 100, 360), green) << "a layer following one to one would show here";
}

} // namespace
