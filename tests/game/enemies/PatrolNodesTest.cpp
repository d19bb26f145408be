/*
 * Tallies many seeded picks to check which nodes PickPatrolNode favours and which it leaves out,
 * then checks exact answers for paths of fewer than three nodes.
 */
#include "game/enemies/PatrolNodes.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// How often each node comes out of a thousand picks.
std::map<unsigned, int> Picks(unsigned nodeCount, unsigned current) {
    // Seeding on each call makes a tally repeatable and independent of the order of the calls.
    platform::SeedRandom(17);
    std::map<unsigned, int> counts;
    for (int pick = 0; pick < 1000; ++pick)
        ++counts[PickPatrolNode(nodeCount, current)];
    return counts;
}

TEST(PatrolNodesTest, TheDrawAvoidsTheFirstNodeAndTheCurrentOne) {
    const std::map<unsigned, int> fourFromOne = Picks(4, 1);
    EXPECT_EQ(fourFromOne.count(0), 0u) << "the first node is never drawn";
    EXPECT_GT(fourFromOne.at(2), 990) << "the current node is drawn again";
    // The current node may be missing from the map, where at() would throw, so a missing entry
    // counts as 0.
    EXPECT_LT(fourFromOne.count(1) ? fourFromOne.at(1) : 0, 5);

    const std::map<unsigned, int> fourFromTwo = Picks(4, 2);
    EXPECT_GT(fourFromTwo.at(1), 990);

    // Three nodes: the middle one, whatever the current one, the last only at the range's top.
    const std::map<unsigned, int> threeFromOne = Picks(3, 1);
    EXPECT_GT(threeFromOne.at(1), 990);
    EXPECT_EQ(threeFromOne.count(0), 0u);
}

TEST(PatrolNodesTest, ShortPathsGiveTheirOwnNodesWithoutDividingByZero) {
    struct Case {
        unsigned nodeCount;
        unsigned current;
        unsigned node;
    };
    // The cases {1, 3, 0} and {2, 5, 0} pass a current node beyond the path's end and still expect
    // a node that exists.
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}, {2, 0, 1}, {2, 1, 0}, {2, 5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PickPatrolNode(c.nodeCount, c.current), c.node)
            << c.nodeCount << " nodes from " << c.current;
}

} // namespace
