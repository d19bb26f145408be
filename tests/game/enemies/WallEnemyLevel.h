#pragma once
// The player fixture's crawler levels and a record of every crawler's moves, frame by frame.
#include "game/enemies/WallEnemyComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

#include "../player/PlayerDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Level states past 14 are screens without collisions, hence a number of 14 and a suffix.
// A block in open air, a closed chamber, a rail and a deadly cell (32 x 14 cells of 64, the floor's
// top at y -320).
inline constexpr const char* kCrawlLevel = "Level14crawl";
// Solid boxes on a flat floor between two walls (20 x 12 cells, the floor's top at y -256).
inline constexpr const char* kBodiesLevel = "Level14crawl_bodies";
// Two spawners, a destroyer and a crawler of another name on the same flat floor.
inline constexpr const char* kSpawnerLevel = "Level14crawl_spawn";

inline std::shared_ptr<WallEnemyComponent> CrawlerOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<WallEnemyComponent>() : nullptr;
}

inline Vector2 PositionOf(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<TransformComponent>()->transform.get().translation;
}

// One crawler at the start of a frame.
struct CrawlerSample {
    int frame = 0;
    std::string state;
    Vector2 position;
    int wallSide = 0;
    int dust = -1;
    // The emitting dust child's offset from the crawler.
    Vector2 dustOffset;
    float spin = 0.0f;
};

// A crawler's samples where its state changed: the first sample of every new state.
inline std::vector<CrawlerSample> StateChanges(const std::vector<CrawlerSample>& samples) {
    std::vector<CrawlerSample> changes;
    for (const CrawlerSample& sample : samples)
        if (changes.empty() || changes.back().state != sample.state)
            changes.push_back(sample);
    return changes;
}

inline CrawlerSample SampleOf(const std::shared_ptr<Entity>& entity, int frame) {
    const auto crawler = CrawlerOf(entity);
    CrawlerSample sample;
    sample.frame = frame;
    const auto state = crawler->getCurrentState();
    sample.state = state ? state->getName() : std::string();
    sample.position = PositionOf(entity);
    sample.wallSide = crawler->getWallSide();
    sample.dust = crawler->EmittingDust();
    const auto hierarchy = entity->GetComponent<ObjectHierarchyComponent>();
    if (sample.dust >= 0)
        if (const auto child = hierarchy->FindChild(WallEnemyComponent::kDustNames[sample.dust]))
            sample.dustOffset = child->GetComponent<TransformComponent>()->transform.get().translation;
    sample.spin = entity->GetComponent<RenderableComponent>()->getOffsetTransform().orientation;
    return sample;
}

// What a state change should look like: the state, the side its surface lies on and where it
// began, within `tolerance` units.
struct Turn {
    const char* state;
    int side;
    float x;
    float y;
    int dust = -1;
};

inline void ExpectTurn(const CrawlerSample& got, const Turn& want, float tolerance) {
    EXPECT_EQ(got.state, want.state);
    EXPECT_EQ(got.wallSide, want.side);
    EXPECT_NEAR(got.position.x, want.x, tolerance);
    EXPECT_NEAR(got.position.y, want.y, tolerance);
}
