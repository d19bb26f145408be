/*
 * Checks the triangle drawn for an enemy's view, first through its vertices and then through
 * rendered pixels. Setting a view cone rebuilds the three vertices from the offset, alert state
 * and laser points held at that moment, so those have to be set first. The eye is the opaque
 * middle vertex and the two far ones are clear, which gives the fade. A texture with differently
 * coloured halves shows which part is used for each direction, and a last test saves and reloads
 * the component.
 */
#include "game/enemies/EnemyViewRenderableComponent.h"

#include "game/GameTestSupport.h"
#include "game/enemies/ViewCone.h"

#include <cmath>
#include <vector>

namespace {

class EnemyViewTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AddLayer("T_Layer", 0);
        // Left half red, right half green.
        std::vector<Rgba> pixels;
        // All rows are alike, so the colour depends on the column alone: 0 to 31 are red and 32 to
        // 63 green.
        for (int row = 0; row < 64; ++row)
            for (int column = 0; column < 64; ++column)
                pixels.push_back(column < 32 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255});
        AddTexture("T_view", pixels, 64, 64);
        AddTexture("T_white", {255, 255, 255, 255});
    }

    // Drawn with the mesh every sprite uses, as the data gives it.
    std::shared_ptr<EnemyViewRenderableComponent> MakeView() {
        kept.push_back(MakeEntity("view", "{\"TransformComponent\": " + TransformText({0, 0}) +
                                              ", \"EnemyViewRenderableComponent\": {" +
                                              SpriteText("T_Layer", "T_view") + "}}"));
        return kept.back()->GetComponent<EnemyViewRenderableComponent>();
    }

    // A 90-degree cone 300 long from the eye.
    static ViewCone Cone(const Vector2& eye, float rotation) {
        Transform transform;
        transform.translation = eye;
        return ComputeViewCone(transform, 90, 300, {0, 0}, rotation, {});
    }

    // Holds the entities until the fixture ends, so those made earlier stay in the scene while
    // later ones are added and drawn.
    std::vector<std::shared_ptr<Entity>> kept;
};

void ExpectVertex(const TriangleMesh::Vertex& vertex, const Vector2& position, const Vector2& uv,
                  const std::string& what) {
    EXPECT_NEAR(vertex.x, position.x, 1e-3f) << what;
    EXPECT_NEAR(vertex.y, position.y, 1e-3f) << what;
    EXPECT_NEAR(vertex.u, uv.x, 1e-5f) << what;
    EXPECT_NEAR(vertex.v, uv.y, 1e-5f) << what;
}

TEST_F(EnemyViewTest, TheTriangleRunsFromTheEyeToTheCornersOrInAlertToTheLaserPoints) {
    const auto cone = MakeView();
    // The alphas are there before a cone has been set. Index 1 is the eye.
    EXPECT_FLOAT_EQ(cone->getVertices()[0].a, 0.0f);
    EXPECT_FLOAT_EQ(cone->getVertices()[1].a, 1.0f);
    EXPECT_FLOAT_EQ(cone->getVertices()[2].a, 0.0f);

    // The corners lie 45 degrees to either side of the axis, so they are equally far along it and
    // across it: 300 * cos 45 = 212.1. From the eye at (100, 50) facing right they are near
    // (312.1, 262.1) and (312.1, -162.1).
    const float reach = 300 * std::cos(3.1415927f / 4);
    // Here upper and lower mean vertices 0 and 2, not heights: the corners turn with the cone, so
    // facing left vertex 0 has the smaller y.
    struct Case {
        const char* what;
        float direction;
        bool alert;
        Vector2 offset;
        Vector2 upper;
        Vector2 eye;
        Vector2 lower;
        Vector2 upperUv;
        Vector2 lowerUv;
    };
    // The texture coordinates turn along with the corners around the fixed middle (0.5, 0.5).
    // Facing left, vertex 0 gets v 0 because its y is now the smaller one, so v still grows with y
    // and the picture is not flipped.
    const Case cases[] = {
        {"right: the texture's right half",
         0,
         false,
         {},
         {100 + reach, 50 + reach},
         {100, 50},
         {100 + reach, 50 - reach},
         {1, 1},
         {1, 0}},
        {"left: its left half, never mirrored",
         180,
         false,
         {},
         {100 - reach, 50 - reach},
         {100, 50},
         {100 - reach, 50 + reach},
         {0, 0},
         {0, 1}},
        {"an offset moves the cone",
         0,
         false,
         {5, -5},
         {105 + reach, 45 + reach},
         {105, 45},
         {105 + reach, 45 - reach},
         {1, 1},
         {1, 0}},
        {"alert: a beam to the laser points, the offset on the eye only",
         0,
         true,
         {5, -5},
         {400, 60},
         {105, 45},
         {400, 40},
         {1, 1},
         {1, 0}},
    };
    for (const Case& c : cases) {
        // All of this comes before the cone is set, because that call builds the vertices. The
        // laser points are given in the cases without alert too, which shows that they are ignored
        // there.
        cone->drawing_offset = c.offset;
        cone->SetAlert(c.alert);
        cone->SetLaserPoints({400, 60}, {400, 40});
        cone->SetViewCone(Cone({100, 50}, c.direction), c.direction);
        ExpectVertex(cone->getVertices()[0], c.upper, c.upperUv, c.what);
        ExpectVertex(cone->getVertices()[1], c.eye, {0.5f, 0.5f}, c.what);
        ExpectVertex(cone->getVertices()[2], c.lower, c.lowerUv, c.what);
    }
    // Laser points set after the cone show from the next one on.
    cone->SetLaserPoints({0, 0}, {0, 0});
    EXPECT_NEAR(cone->getVertices()[0].x, 400, 1e-3f);
}

TEST_F(EnemyViewTest, TheConeFadesFromTheEyeAndLeavesTheSharedQuadWhole) {
    const auto cone = MakeView();
    // A 40 by 40 white square centred on (-300, 200). The points sampled later are 15 from its
    // centre on each axis, 5 inside the edges.
    kept.push_back(
        MakeEntity("after", "{\"TransformComponent\": " + TransformText({-300, 200}, {40, 40}) +
                                ", \"RenderableComponent\": {\"mesh\": \"Quad\", \"program\": "
                                "\"Simple\", \"sprite_layer\": \"T_Layer\", \"texture\": \"T_white\", "
                                "\"z_order\": 1}}"));
    graphics->Update(LogicUpdateEvent{});
    // Taken before a cone is set. World (0, 0) is at pixel (640, 360), so this point is at (-40,
    // -310), clear of both the cone and the square.
    const Rgba background = Pixel(600, 50);

    cone->SetViewCone(Cone({0, 0}, 0), 0);
    graphics->Update(LogicUpdateEvent{});
    // Alpha falls evenly from 1 at the eye to 0 at the far side, 212.1 away. At 40 it is about
    // 0.81, giving a green near 207; at 205 it is about 0.03, which adds less than 9 to the
    // background.
    const Rgba nearEye = Pixel(640 + 40, 360);
    EXPECT_GT(nearEye[1], 180) << "green, nearly opaque";
    EXPECT_LT(nearEye[0], 40);
    const Rgba farEdge = Pixel(640 + 205, 360);
    EXPECT_NEAR(farEdge[1], background[1], 20) << "nearly clear";
    // Drawn after the cone: its corners would be gone had the cone rewritten the quad.
    for (const Vector2& corner :
         {Vector2(-315, 185), Vector2(-285, 185), Vector2(-315, 215), Vector2(-285, 215)})
        EXPECT_EQ(Pixel(640 + static_cast<int>(corner.x), 360 + static_cast<int>(corner.y)),
                  (Rgba{255, 255, 255, 255}))
            << corner.x << ", " << corner.y;

    // At 40 to the left, u is 0.5 - 0.5 * 40 / 212.1, about 0.41. That is column 26, in the red
    // half.
    cone->SetViewCone(Cone({0, 0}, 180), 180);
    graphics->Update(LogicUpdateEvent{});
    const Rgba facingLeft = Pixel(640 - 40, 360);
    EXPECT_GT(facingLeft[0], 180) << "the texture's left half, red";
    EXPECT_LT(facingLeft[1], 40);
}

TEST_F(EnemyViewTest, ASavedViewLoadsBackTheSameRenderable) {
    const auto cone = MakeView();
    const Json::Value saved = cone->Save();
    ASSERT_TRUE(saved.isMember("RenderableComponent"));
    EXPECT_EQ(saved["RenderableComponent"]["texture"], "T_view");
    // The saved object is used unchanged as the new component's data, so saving has to produce the
    // very layout that loading reads.
    kept.push_back(MakeEntity("loaded", "{\"TransformComponent\": " + TransformText({0, 0}) +
                                            ", \"EnemyViewRenderableComponent\": " + saved.toStyledString() +
                                            "}"));
    EXPECT_EQ(kept.back()->GetComponent<EnemyViewRenderableComponent>()->Save(), saved);
}

} // namespace
