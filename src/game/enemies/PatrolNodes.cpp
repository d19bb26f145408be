#include "game/enemies/PatrolNodes.h"

#include "platform/Random.h"

namespace {

constexpr int kRedraws = 11;

unsigned Draw(unsigned nodeCount) {
    // Whole-number divisions: the top of the random range reaches one node further.
    return static_cast<unsigned>(platform::Random()) /
               (static_cast<unsigned>(platform::kRandomMax) / (nodeCount - 2)) +
           1;
}

} // namespace

unsigned PickPatrolNode(unsigned nodeCount, unsigned current) {
    // Below three nodes the draw would divide by zero.
    if (nodeCount < 2)
        return 0;
    if (nodeCount == 2)
        return current == 0 ? 1 : 0;
    unsigned index = Draw(nodeCount);
    for (int redraw = 0; redraw < kRedraws && index == current; ++redraw)
        index = Draw(nodeCount);
    return index < nodeCount ? index : 0;
}
