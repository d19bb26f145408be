#pragma once
// The count of holders sharing one set of GL objects: a load starts it at 1, and the holder that
// releases the last use deletes them.
#include <memory>

// True when this was the last use (the count is dropped then); false without a count.
inline bool ReleaseLastUse(std::shared_ptr<unsigned>& useCount) {
    if (!useCount || --*useCount > 0)
        return false;
    useCount.reset();
    return true;
}
