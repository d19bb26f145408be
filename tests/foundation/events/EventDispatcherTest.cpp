/*
 * Drives the one shared EventDispatcher with small recording listeners and checks who is called,
 * in what order, and which registrations are left. A Probe writes its name into a Trace when an
 * event reaches it, then runs the action the test gave it; that is where tests send again,
 * subscribe or destroy probes in the middle of a send. Because the dispatcher outlives a test,
 * probes withdraw themselves on destruction, so a later test starts without stale pointers.
 */
#include "foundation/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dispatcher_test {

struct PingEvent : kesh::Event {
    std::vector<std::string> visits;
};
struct PongEvent : kesh::Event {};
struct BaseEvent : kesh::Event {};
struct DerivedEvent : BaseEvent {};

using Trace = std::vector<std::string>;

// A bare listener that records its name and can run an extra action; it withdraws every
// registration it made when it goes.
class Probe : public kesh::Listener {
public:
    Probe(std::string name, Trace& trace) : name(std::move(name)), trace(trace) {}
    // Withdrawal may repeat: a probe that a test already removed by hand still has the type in its
    // list, and removing an absent registration changes nothing.
    ~Probe() override {
        for (const TypeInfo* type : types) {
            kesh::EventDispatcher::getInstance().RemoveListener(this, *type);
        }
    }

    template <class E> void Listen() {
        types.push_back(&TypeInfo::get<E>());
        kesh::EventDispatcher::getInstance().AddListener(this, TypeInfo::get<E>());
    }

    // Records first and acts last: names from a nested send land after this probe's own, and no
    // member is touched once the action has run.
    void HandleEvent(kesh::Event& event) override {
        trace.push_back(name);
        if (auto* ping = dynamic_cast<PingEvent*>(&event)) {
            ping->visits.push_back(name);
        }
        // A copy: the action may destroy this probe.
        if (auto act = action) {
            act(event);
        }
    }
    std::string GetName() const override { return name; }

    std::string name;
    Trace& trace;
    std::function<void(kesh::Event&)> action;
    std::vector<const TypeInfo*> types;
};

kesh::EventDispatcher& Dispatcher() {
    return kesh::EventDispatcher::getInstance();
}

TEST(EventDispatcher, CallsListenersInRegistrationOrderAndForgetsRemovedOnes) {
    Trace trace;
    Probe a("A", trace), b("B", trace), c("C", trace);
    a.Listen<PingEvent>();
    b.Listen<PingEvent>();
    c.Listen<PingEvent>();

    PingEvent first;
    Dispatcher().SendEvent(first);
    EXPECT_EQ(trace, (Trace{"A", "B", "C"}));

    Dispatcher().RemoveListener(&b, TypeInfo::get<PingEvent>());
    // Withdrawing what was never registered changes nothing.
    Dispatcher().RemoveListener(&b, TypeInfo::get<PingEvent>());
    // This probe does listen, but for another event type; removal goes by the pair of listener and
    // type, so its PingEvent registration stays.
    Dispatcher().RemoveListener(&a, TypeInfo::get<PongEvent>());
    trace.clear();
    PingEvent second;
    Dispatcher().SendEvent(second);
    EXPECT_EQ(trace, (Trace{"A", "C"}));
    EXPECT_EQ(Dispatcher().GetListeners(TypeInfo::get<PingEvent>()), (std::vector<kesh::Listener*>{&a, &c}));
}

TEST(EventDispatcher, ReceiversWriteIntoTheEventForLaterReceiversAndTheSender) {
    Trace trace;
    Probe a("A", trace), b("B", trace);
    a.Listen<PingEvent>();
    b.Listen<PingEvent>();
    Trace seenByB;
    // Runs after the probe has added its own name, so the copy holds B as well as A.
    b.action = [&](kesh::Event& e) { seenByB = static_cast<PingEvent&>(e).visits; };

    PingEvent event;
    Dispatcher().SendEvent(event);
    EXPECT_EQ(seenByB, (Trace{"A", "B"}));
    EXPECT_EQ(event.visits, (Trace{"A", "B"}));
}

TEST(EventDispatcher, DeliversOnlyToListenersOfTheExactDynamicType) {
    Trace trace;
    Probe base("Base", trace), derived("Derived", trace);
    base.Listen<BaseEvent>();
    derived.Listen<DerivedEvent>();

    DerivedEvent event;
    // The static type is now kesh::Event, so only the object's dynamic type can lead to the right
    // list; base stays uncalled although a DerivedEvent is a BaseEvent.
    kesh::Event& asBase = event;
    Dispatcher().SendEvent(asBase);
    EXPECT_EQ(trace, (Trace{"Derived"}));

    trace.clear();
    PongEvent nobodyListens;
    Dispatcher().SendEvent(nobodyListens);
    EXPECT_TRUE(trace.empty());
}

TEST(EventDispatcher, RegistrationDuringASendWaitsForTheNextSend) {
    Trace trace;
    Probe a("A", trace), b("B", trace), late("Late", trace), withdrawn("Withdrawn", trace);
    a.Listen<PingEvent>();
    b.Listen<PingEvent>();
    a.action = [&](kesh::Event&) {
        if (late.types.empty()) {
            late.Listen<PingEvent>();
            withdrawn.Listen<PingEvent>();
            // Removes a registration that is still queued; had the queue kept it, Withdrawn would
            // show up in the listener list below.
            Dispatcher().RemoveListener(&withdrawn, TypeInfo::get<PingEvent>());
            withdrawn.types.clear();
        }
    };

    PingEvent first;
    Dispatcher().SendEvent(first);
    EXPECT_EQ(trace, (Trace{"A", "B"}));
    EXPECT_FALSE(Dispatcher().IsSending());

    // Applied at the start of a send of any type.
    PongEvent other;
    Dispatcher().SendEvent(other);
    EXPECT_EQ(Dispatcher().GetListeners(TypeInfo::get<PingEvent>()),
              (std::vector<kesh::Listener*>{&a, &b, &late}));

    trace.clear();
    PingEvent second;
    Dispatcher().SendEvent(second);
    EXPECT_EQ(trace, (Trace{"A", "B", "Late"}));
}

TEST(EventDispatcher, NestedSendAppliesQueuedRegistrationsAndTheOuterSendGoesOn) {
    Trace trace;
    Probe a("A", trace), b("B", trace), x("X", trace), y("Y", trace), lateOuter("LateOuter", trace);
    a.Listen<PingEvent>();
    b.Listen<PingEvent>();
    x.Listen<PongEvent>();
    bool nestedStillSending = false;
    a.action = [&](kesh::Event& e) {
        // Only the first PingEvent gets past this; without the second half the next send would
        // subscribe and nest again.
        if (!dynamic_cast<PingEvent*>(&e) || !y.types.empty()) {
            return;
        }
        y.Listen<PongEvent>();
        // Grows the very list the outer send walks once the nested send applies it.
        lateOuter.Listen<PingEvent>();
        PongEvent inner;
        Dispatcher().SendEvent(inner);
        // Read after the inner send has returned: its end must not clear the state while the outer
        // send is still walking.
        nestedStillSending = Dispatcher().IsSending();
    };

    PingEvent outer;
    Dispatcher().SendEvent(outer);
    // A runs first, its nested PongEvent reaches X and the newly applied Y, then the outer walk
    // resumes at B. LateOuter is in the list by then but waits for the next PingEvent.
    EXPECT_EQ(trace, (Trace{"A", "X", "Y", "B"}));
    EXPECT_TRUE(nestedStillSending);
    EXPECT_FALSE(Dispatcher().IsSending());

    trace.clear();
    PingEvent next;
    Dispatcher().SendEvent(next);
    EXPECT_EQ(trace, (Trace{"A", "B", "LateOuter"}));
}

// Handlers destroy listeners (an entity freed by a handler): the destroyed one is never called
// again, nobody is skipped or called twice, and nothing freed is touched.
TEST(EventDispatcher, ListenersDestroyedDuringASendAreSkippedAndTheRestRunOnce) {
    // Members are destroyed in reverse order, so the probes go before the trace they refer to.
    struct Scene {
        Trace trace;
        std::unique_ptr<Probe> probes[3];
        int nested = 0;
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> arrange;
        Trace during;
        Trace after;
    };
    const Case cases[] = {
        {"an earlier listener destroys a later one",
         [](Scene& s) { s.probes[0]->action = [&s](kesh::Event&) { s.probes[1].reset(); }; },
         {"A", "C"},
         {"A", "C"}},
        {"a listener destroys itself",
         [](Scene& s) { s.probes[0]->action = [&s](kesh::Event&) { s.probes[0].reset(); }; },
         {"A", "B", "C"},
         {"B", "C"}},
        {"a nested send of the same type destroys a listener the outer send already called",
         [](Scene& s) {
             s.probes[0]->action = [&s](kesh::Event&) {
                 // Only the first call nests. The outer send calls A, the inner one A, B and C,
                 // where B destroys A; the outer send then resumes with B and C, giving A A B C B
                 // C.
                 if (s.nested++ == 0) {
                     PingEvent inner;
                     Dispatcher().SendEvent(inner);
                 }
             };
             s.probes[1]->action = [&s](kesh::Event&) { s.probes[0].reset(); };
         },
         {"A", "A", "B", "C", "B", "C"},
         {"B", "C"}},
        {"the last listener of a type destroys everyone",
         [](Scene& s) {
             s.probes[2]->action = [&s](kesh::Event&) {
                 // Destroys this probe too, on the last turn; the loop keeps working because
                 // HandleEvent calls a copy of the action, which holds the reference to the scene.
                 for (auto& probe : s.probes) {
                     probe.reset();
                 }
             };
         },
         {"A", "B", "C"},
         {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            scene.probes[i] = std::make_unique<Probe>(names[i], scene.trace);
            scene.probes[i]->Listen<PingEvent>();
        }
        c.arrange(scene);

        PingEvent event;
        Dispatcher().SendEvent(event);
        EXPECT_EQ(scene.trace, c.during);

        scene.trace.clear();
        PingEvent next;
        Dispatcher().SendEvent(next);
        EXPECT_EQ(scene.trace, c.after);
    }
    // Each scene died at the end of its turn, and the probes still alive then withdrew themselves.
    EXPECT_TRUE(Dispatcher().GetListeners(TypeInfo::get<PingEvent>()).empty());
}

} // namespace dispatcher_test
