#pragma once
// Which node of its path a patroler walks to next.

// A random node between the first and the last, drawn again (at most eleven times) while it is the
// current one: on four nodes mostly 1 or 2, the last very rarely, the first never. Short paths:
// none or one node give 0, two alternate between 0 and 1.
unsigned PickPatrolNode(unsigned nodeCount, unsigned current);
