/*
 * Tests that a member callback calls the chosen method on the chosen object, and that shared
 * pointers govern its lifetime. The bound objects live on the stack and count their calls, so the
 * counters show which object and method were reached.
 */
#include "foundation/CallBack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Watcher {
    virtual ~Watcher() = default;
    void OnEnd() { ++ends; }
    void OnOther() { ++others; }
    int ends = 0;
    int others = 0;
};

struct Door : Watcher {};

TEST(MemberCallBack, CallsExactlyTheBoundMemberOnTheBoundObjectEveryTime) {
    Watcher first, second;
    std::shared_ptr<CallBack> callBack = MakeMemberCallBack<Watcher>(&first, &Watcher::OnEnd);
    callBack->Call();
    callBack->Call();
    callBack->Call();
    EXPECT_EQ(first.ends, 3);
    EXPECT_EQ(first.others, 0);
    EXPECT_EQ(second.ends, 0);
}

TEST(MemberCallBack, CallbacksMadeAlikeAreSeparateAndTheLastHolderFreesOne) {
    Door door;
    // A derived object binds a member of its base class.
    std::shared_ptr<CallBack> one = MakeMemberCallBack<Watcher>(&door, &Watcher::OnEnd);
    std::shared_ptr<CallBack> two = MakeMemberCallBack<Watcher>(&door, &Watcher::OnEnd);
    EXPECT_NE(one, two);

    std::vector<std::shared_ptr<CallBack>> registrant{one};
    // A weak pointer watches the callback without keeping it alive, so it expires once the vector
    // drops the last shared pointer.
    std::weak_ptr<CallBack> watch = one;
    one.reset();
    registrant.front()->Call();
    two->Call();
    EXPECT_EQ(door.ends, 2);

    registrant.clear();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(door.ends, 2);
}

} // namespace
