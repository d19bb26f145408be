// The aim preview on the player fixture's map: the curve's steps, where walls and barriers stop
// it, and the straight dash line that only solid and deadly cells stop.
#include "game/enemies/EnemyRoutines.h"
#include "game/level/MovingPlatformComponent.h"
#include "game/player/AimTrajectory.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/TailRenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/PhysicsComponent.h"
#include "physics/TileMapComponent.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace {

// Runs the aim curve and the dash line on the hero's own preview object in a running level and
// compares how far each gets. Curve and LinePoints drive that object and hand back points or a
// point count; FillColumn and Obstacle put something in their way at x 200. Both tests measure in
// frame 10 of the driver's script and store results in locals, which are checked once Run has
// returned. The previews share one object and obstacles stay until they are replaced or cleared,
// so the order of the measurements matters.
std::shared_ptr<Entity> Preview() {
    return PlayerDriver::Control()->aimFeedback.previewObject.lock();
}

// The preview's body is the input of SimulateTrajectory, so place, activity and velocity are all
// set anew for each call; the first test expects the body to be inactive once a simulation is
// over. Fewer than 50 points come back when something stops the curve.
std::vector<Vector2> Curve(const Vector2& start, const Vector2& velocity) {
    const std::shared_ptr<Entity> preview = Preview();
    preview->GetComponent<TransformComponent>()->transform.get().translation = start;
    const auto body = preview->GetComponent<PhysicsComponent>();
    body->SetActive(true);
    body->velocity = velocity;
    return SimulateTrajectory(*body, 50, 1.0f);
}

// ShowLine leaves its result in the preview's tail, so the length of the line is read as the
// number of tail points: fewer than plotCount means that something cut it short.
std::size_t LinePoints(const Vector2& start, const Vector2& end) {
    PlayerDriver::Control()->aimFeedback.ShowLine(start, end);
    return Preview()->GetComponent<TailRenderableComponent>()->tail.points.size();
}

std::shared_ptr<TileMapComponent> Tiles() {
    return Factory::FindObject("TileMap")->GetComponent<TileMapComponent>();
}

int ColumnOf(const Vector2& point) {
    int row = -1;
    int column = -1;
    Tiles()->getCellIndices(point, row, column);
    return column;
}

// Every empty cell of the column becomes `value`.
void FillColumn(int column, std::uint32_t value) {
    // Barrier cells are replaced as well as empty ones, so a second call can turn the barrier
    // column into a deadly one. Cells of other kinds, such as solid ones, keep their value.
    for (auto& row : Tiles()->collisionTiles)
        if (row[static_cast<std::size_t>(column)] == TileMapComponent::kEmpty ||
            row[static_cast<std::size_t>(column)] == TileMapComponent::kBarrier)
            row[static_cast<std::size_t>(column)] = value;
}

TEST(AimPreviewTest, TheCurveStepsAFiftiethOfASecondAndStopsInTheFirstCellThatHoldsIt) {
    PlayerDriver driver;
    std::vector<Vector2> free;
    std::vector<Vector2> intoWall;
    std::vector<Vector2> inWall;
    bool previewAsleep = false;
    std::vector<Vector2> acrossBarrier;
    std::size_t lineAcrossBarrier = 0;
    std::size_t lineAcrossDeadly = 0;
    std::vector<Vector2> acrossDeadly;
    int barrierColumn = -1;
    unsigned plotCount = 0;
    // The map's column of each point, asked while the level runs.
    std::map<const std::vector<Vector2>*, std::vector<int>> columns;
    driver.script = [&](int frame) {
        if (frame != 10)
            return;
        free = Curve(Vector2(0.0f, 300.0f), Vector2(100.0f, 300.0f));
        previewAsleep = !Preview()->GetComponent<PhysicsComponent>()->isActive();
        // The map's leftmost column is solid.
        intoWall = Curve(Vector2(-1150.0f, 200.0f), Vector2(-1000.0f, 0.0f));
        // Starts inside the solid column. One step is 300 * 0.02 = 6 units, so the first point is
        // still in the wall and must also be the last.
        inWall = Curve(Vector2(-1250.0f, 200.0f), Vector2(300.0f, 0.0f));
        // x 200 is halfway along the dash line from 0 to 400 and ten steps of 20 units along the
        // curve, so both previews have to cross this column.
        barrierColumn = ColumnOf(Vector2(200.0f, 200.0f));
        FillColumn(barrierColumn, TileMapComponent::kBarrier);
        acrossBarrier = Curve(Vector2(0.0f, 200.0f), Vector2(1000.0f, 0.0f));
        plotCount = PlayerDriver::Control()->aimFeedback.plotCount;
        lineAcrossBarrier = LinePoints(Vector2(0.0f, 200.0f), Vector2(400.0f, 200.0f));
        FillColumn(barrierColumn, TileMapComponent::kDeadly);
        acrossDeadly = Curve(Vector2(0.0f, 200.0f), Vector2(1000.0f, 0.0f));
        lineAcrossDeadly = LinePoints(Vector2(0.0f, 200.0f), Vector2(400.0f, 200.0f));
        for (const std::vector<Vector2>* curve : {&intoWall, &acrossBarrier})
            for (const Vector2& point : *curve)
                columns[curve].push_back(ColumnOf(point));
        PlayerDriver::Quit();
    };
    driver.Run();

    ASSERT_EQ(free.size(), 50u);
    EXPECT_TRUE(previewAsleep);
    // 100 a second across, 0.02 s a step.
    for (std::size_t i = 1; i < free.size(); ++i)
        EXPECT_NEAR(free[i].x - free[i - 1].x, 2.0f, 1e-3f);
    // The first point is already one step away from the start at x 0, so the start itself is not
    // part of the curve.
    EXPECT_NEAR(free.front().x, 2.0f, 1e-3f);
    // The curve falls back after its top.
    EXPECT_LT(free.back().y, free[10].y);

    ASSERT_GE(intoWall.size(), 2u);
    EXPECT_LT(intoWall.size(), 50u);
    // The point that lands in the wall is kept as the last one, and the one before it is still in
    // the next column.
    EXPECT_EQ(columns[&intoWall].back(), 0);
    EXPECT_EQ(columns[&intoWall][intoWall.size() - 2], 1);

    EXPECT_EQ(inWall.size(), 1u);

    ASSERT_FALSE(acrossBarrier.empty());
    EXPECT_LT(acrossBarrier.size(), 50u);
    EXPECT_EQ(columns[&acrossBarrier].back(), barrierColumn);
    EXPECT_EQ(columns[&acrossBarrier][acrossBarrier.size() - 2], barrierColumn - 1);
    // The line has the hero's plot count of points unless a solid or deadly cell stops it.
    EXPECT_EQ(lineAcrossBarrier, plotCount);
    // Deadly cells stop the curve after as many steps as barriers do, while the line tells the two
    // apart.
    EXPECT_EQ(acrossDeadly.size(), acrossBarrier.size());
    EXPECT_LT(lineAcrossDeadly, plotCount);
}

// A platform of the level's moving obstacles across both previews, at x 200.
std::shared_ptr<Entity> Obstacle(bool hacky, bool ghost = false) {
    // The same archetype is used whatever the case and then has its flags set, so the cases differ
    // in nothing else. The entry in GetDynamicCollideObjects() is added by hand, and the caller
    // has to clear it.
    const std::shared_ptr<Entity> platform =
        Factory::CreateArchetypeAt("hacky_platform", Vector2(200.0f, 200.0f));
    platform->setName("moving_platform");
    platform->GetComponent<MovingPlatformComponent>()->hackyPlatform.value = hacky;
    platform->GetComponent<CollisionComponent>()->ghost.value = ghost;
    GetDynamicCollideObjects().push_back(platform);
    return platform;
}

TEST(AimPreviewTest, AHackyPlatformStopsTheCurveButNotTheDashLine) {
    struct Case {
        const char* what;
        bool hacky;
        bool ghost;
        bool stopsCurve;
        bool stopsLine;
    };
    const std::vector<Case> cases = {
        {"a hacky platform", true, false, true, false},
        {"a plain platform", false, false, true, true},
        {"a ghost platform", false, true, false, false},
    };
    struct Seen {
        std::size_t curve = 0;
        float lastX = 0.0f;
        std::size_t line = 0;
        bool insideSkipping = false, insideAll = false, outside = true;
    };
    std::vector<Seen> seen;
    std::size_t freeCurve = 0, freeLine = 0;
    bool goneIgnored = false;
    std::weak_ptr<Entity> gone;
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame != 10)
            return;
        freeCurve = Curve(Vector2(0.0f, 200.0f), Vector2(1000.0f, 0.0f)).size();
        freeLine = LinePoints(Vector2(0.0f, 200.0f), Vector2(400.0f, 200.0f));
        for (const Case& c : cases) {
            const std::shared_ptr<Entity> platform = Obstacle(c.hacky, c.ghost);
            Seen s;
            const std::vector<Vector2> curve = Curve(Vector2(0.0f, 200.0f), Vector2(1000.0f, 0.0f));
            s.curve = curve.size();
            s.lastX = curve.empty() ? 0.0f : curve.back().x;
            s.line = LinePoints(Vector2(0.0f, 200.0f), Vector2(400.0f, 200.0f));
            // With true the query passes over hacky platforms, with false it counts them; a ghost
            // is not found either way.
            s.insideSkipping = IsPointInsideDynamicCollider(Vector2(200.0f, 200.0f), true);
            s.insideAll = IsPointInsideDynamicCollider(Vector2(200.0f, 200.0f), false);
            s.outside = IsPointInsideDynamicCollider(Vector2(200.0f, 260.0f), false);
            seen.push_back(s);
            // Destroyed and taken off the list before the next case, or the next platform would be
            // measured together with this one.
            platform->Destroy();
            GetDynamicCollideObjects().clear();
        }
        // An entry whose object is gone is passed over.
        const std::shared_ptr<Entity> platform = Obstacle(false);
        // The list entry is left in place on purpose. The local pointer ends with this call, and
        // gone then tells whether anything else still holds the object.
        platform->Destroy();
        gone = platform;
    };
    driver.drawn = [&](int frame) {
        if (frame != 12)
            return;
        // Two frames after Destroy the object must have expired while its entry is still listed,
        // or the query would not be tested on such an entry.
        goneIgnored = gone.expired() && !IsPointInsideDynamicCollider(Vector2(200.0f, 200.0f), false);
        GetDynamicCollideObjects().clear();
        PlayerDriver::Quit();
    };
    driver.Run();
    ASSERT_EQ(seen.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Seen& s = seen[i];
        if (cases[i].stopsCurve) {
            EXPECT_LT(s.curve, freeCurve);
            // Stopped at the first point inside the platform's box (x 72 to 328).
            EXPECT_GT(s.lastX, 72.0f);
            // At 1000 a second the points are 20 apart: 20, 40 and 60 lie before the box, and 80
            // is the first inside, under the bound of 93.
            EXPECT_LT(s.lastX, 72.0f + 1000.0f * 0.02f + 1.0f);
        } else {
            EXPECT_EQ(s.curve, freeCurve);
        }
        EXPECT_EQ(s.line < freeLine, cases[i].stopsLine);
        EXPECT_EQ(s.insideAll, !cases[i].ghost);
        EXPECT_EQ(s.insideSkipping, !cases[i].ghost && !cases[i].hacky);
        EXPECT_FALSE(s.outside);
    }
    EXPECT_TRUE(goneIgnored);
}

} // namespace
