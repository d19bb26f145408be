// The aim preview on the player fixture's map: the curve's steps, where walls and barriers stop
// it, and the straight dash line that only solid and deadly cells stop.
#include "game/player/AimTrajectory.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/TailRenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"
#include "physics/TileMapComponent.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace {

std::shared_ptr<Entity> Preview() {
    return PlayerDriver::Control()->aimFeedback.previewObject.lock();
}

std::vector<Vector2> Curve(const Vector2& start, const Vector2& velocity) {
    const std::shared_ptr<Entity> preview = Preview();
    preview->GetComponent<TransformComponent>()->transform.get().translation = start;
    const auto body = preview->GetComponent<PhysicsComponent>();
    body->SetActive(true);
    body->velocity = velocity;
    return SimulateTrajectory(*body, 50, 1.0f);
}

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
        inWall = Curve(Vector2(-1250.0f, 200.0f), Vector2(300.0f, 0.0f));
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
    EXPECT_NEAR(free.front().x, 2.0f, 1e-3f);
    // The curve falls back after its top.
    EXPECT_LT(free.back().y, free[10].y);

    ASSERT_GE(intoWall.size(), 2u);
    EXPECT_LT(intoWall.size(), 50u);
    EXPECT_EQ(columns[&intoWall].back(), 0);
    EXPECT_EQ(columns[&intoWall][intoWall.size() - 2], 1);

    EXPECT_EQ(inWall.size(), 1u);

    ASSERT_FALSE(acrossBarrier.empty());
    EXPECT_LT(acrossBarrier.size(), 50u);
    EXPECT_EQ(columns[&acrossBarrier].back(), barrierColumn);
    EXPECT_EQ(columns[&acrossBarrier][acrossBarrier.size() - 2], barrierColumn - 1);
    // The line has the hero's plot count of points unless a solid or deadly cell stops it.
    EXPECT_EQ(lineAcrossBarrier, plotCount);
    EXPECT_EQ(acrossDeadly.size(), acrossBarrier.size());
    EXPECT_LT(lineAcrossDeadly, plotCount);
}

} // namespace
