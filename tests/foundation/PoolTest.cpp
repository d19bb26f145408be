/*
 * Exercises a slot pool of fixed size through its live count, its iterators and the result of
 * releasing an index. Allocation hands out slots until none is left and then gives the end
 * iterator. The second test walks the pool while releasing from it, which works only if the loop
 * goes on from the iterator that the release returns.
 */
#include "foundation/Pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Slot {
    int id = 0;
    bool dead = false;
    int steps = 0;
};

TEST(PoolTest, AFullPoolGivesNoSlotAndReleaseActsOnLiveIndicesOnly) {
    Utils::Pool<Slot> pool(3);
    EXPECT_EQ(pool.begin(), pool.end()) << "nothing is live in a new pool";
    for (int i = 0; i < 3; ++i) {
        const auto slot = pool.Allocate();
        ASSERT_NE(slot, pool.end());
        EXPECT_EQ(slot.getIndex(), static_cast<std::size_t>(i));
    }
    EXPECT_EQ(pool.Allocate(), pool.end());
    EXPECT_EQ(pool.getLiveCount(), 3u);

    pool.Release(0);
    EXPECT_EQ(pool.getLiveCount(), 2u);
    EXPECT_EQ(pool.Release(2), pool.end()) << "slot 2 is no longer live";
    EXPECT_EQ(pool.Release(7), pool.end());
    EXPECT_EQ(pool.getLiveCount(), 2u);

    // Growing keeps the live slots; a live count above the slots is lowered to them.
    pool.Resize(5);
    EXPECT_EQ(pool.getLiveCount(), 2u);
    EXPECT_EQ(pool.getSlotCount(), 5u);
    pool.setLiveCount(9);
    EXPECT_EQ(pool.getLiveCount(), 5u);
}

TEST(PoolTest, APassThatReleasesNeighbouringDeadSlotsStepsEveryLiveOneOnce) {
    // Dead neighbours at the front, in the middle and at the very end.
    const std::vector<bool> dead = {true, true, false, true, true, false, false, true};
    Utils::Pool<Slot> pool(dead.size());
    for (std::size_t i = 0; i < dead.size(); ++i)
        *pool.Allocate() = Slot{static_cast<int>(i), dead[i], 0};

    // After a release the loop tests the returned iterator without advancing, because that
    // position may hold another dead slot. Skipping ahead there could miss a neighbour or leave a
    // live slot unstepped.
    for (auto it = pool.begin(); it != pool.end();) {
        if (it->dead) {
            it = pool.Release(it.getIndex());
            continue;
        }
        ++it->steps;
        ++it;
    }

    ASSERT_EQ(pool.getLiveCount(), 3u);
    std::vector<int> ids;
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        EXPECT_FALSE(it->dead);
        EXPECT_EQ(it->steps, 1) << "slot " << it->id;
        ids.push_back(it->id);
    }
    // Ids are sorted first, so the test does not tie the pool to any order of survivors.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{2, 5, 6}));
}

} // namespace
