/*
 * Checks how a ListenerHandler turns the events it receives into calls on member or free
 * functions, and what remains of it after copying, disabling or destruction. Subscribe both stores
 * a handler and registers the listener for the event type, while AddHandler only stores it;
 * HandleEvent then runs the stored handlers for that type in order. Recorder objects stand at the
 * receiving end and write into a Trace owned by the test. Two tests change a listener from inside
 * its own handler, so the walk over the handlers must withstand growth of the list and the loss of
 * the listener.
 */
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace handler_test {

struct SaveEvent : kesh::Event {
    std::vector<std::string> savedBy;
};
struct HitEvent : kesh::Event {};
struct AlarmEvent : kesh::Event {};

using Trace = std::vector<std::string>;

// Stands in for a component: records every call of its handlers.
class Recorder {
public:
    Recorder(std::string name, Trace& trace) : name(std::move(name)), trace(trace) {}
    virtual ~Recorder() = default;

    void OnSave(SaveEvent& event) {
        trace.push_back(name);
        event.savedBy.push_back(name);
    }
    void OnHit(HitEvent&) { trace.push_back(name + ":hit"); }
    // Takes a const reference, unlike the other two, so Subscribe has to accept both forms of
    // handler.
    void OnAlarm(const AlarmEvent&) { trace.push_back(name + ":alarm"); }

    std::string name;
    Trace& trace;
};

// Adds no handlers of its own, so subscribing one pairs a derived object with a pointer to a base
// member.
class DerivedRecorder : public Recorder {
public:
    using Recorder::Recorder;
};

kesh::EventDispatcher& Dispatcher() {
    return kesh::EventDispatcher::getInstance();
}

std::vector<kesh::Listener*> Registered(const TypeInfo& type) {
    return Dispatcher().GetListeners(type);
}

TEST(ListenerHandler, CallsHandlersInSubscriptionOrderAndRegistersOncePerType) {
    Trace trace;
    Recorder a("A", trace);
    DerivedRecorder b("B", trace);
    kesh::ListenerHandler listener;
    listener.Subscribe(&a, &Recorder::OnSave);
    // A derived object subscribes its base class's handler.
    listener.Subscribe(&b, &Recorder::OnSave);
    // The same handler twice runs twice.
    listener.Subscribe(&a, &Recorder::OnSave);
    listener.Subscribe(&a, &Recorder::OnAlarm);

    SaveEvent save;
    Dispatcher().SendEvent(save);
    EXPECT_EQ(trace, (Trace{"A", "B", "A"}));
    EXPECT_EQ(save.savedBy, (Trace{"A", "B", "A"}));
    // Three subscriptions for one type leave a single registration; with one per handler the
    // dispatcher would call the listener three times per event.
    EXPECT_EQ(Registered(TypeInfo::get<SaveEvent>()), (std::vector<kesh::Listener*>{&listener}));

    trace.clear();
    AlarmEvent alarm;
    Dispatcher().SendEvent(alarm);
    EXPECT_EQ(trace, (Trace{"A:alarm"}));
    ASSERT_EQ(listener.getSubscribedTypes().size(), 2u);
    EXPECT_EQ(listener.getSubscribedTypes()[0].id, TypeInfo::get<SaveEvent>().id);
    EXPECT_EQ(listener.getSubscribedTypes()[1].id, TypeInfo::get<AlarmEvent>().id);
}

TEST(ListenerHandler, DisabledListenerDropsEventsForGood) {
    Trace trace;
    Recorder a("A", trace);
    kesh::ListenerHandler listener;
    listener.Subscribe(&a, &Recorder::OnSave);

    listener.enabled = false;
    SaveEvent dropped;
    Dispatcher().SendEvent(dropped);
    // Handed over directly as well, which shows that the flag is checked by the listener itself
    // and not just on the way from the dispatcher.
    listener.HandleEvent(dropped);
    EXPECT_TRUE(trace.empty());

    listener.enabled = true;
    EXPECT_TRUE(trace.empty()) << "nothing is kept for later";
    SaveEvent delivered;
    Dispatcher().SendEvent(delivered);
    EXPECT_EQ(trace, (Trace{"A"}));
}

TEST(ListenerHandler, AddedHandlersRunOnlyWhenTheEventIsHandedStraightToTheListener) {
    Trace trace;
    Recorder a("A", trace);
    kesh::ListenerHandler listener;
    listener.AddHandler(&a, &Recorder::OnHit);

    HitEvent broadcast;
    Dispatcher().SendEvent(broadcast);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(Registered(TypeInfo::get<HitEvent>()).empty());

    HitEvent direct;
    listener.HandleEvent(direct);
    EXPECT_EQ(trace, (Trace{"A:hit"}));

    // A type without handlers is ignored.
    SaveEvent unknown;
    listener.HandleEvent(unknown);
    EXPECT_EQ(trace, (Trace{"A:hit"}));
}

void CountFrames(const LogicUpdateEvent& event);
// A free function has no object to record into, so the frames go here; the test clears it first
// because it lives as long as the program.
std::vector<int> framesSeen;
void CountFrames(const LogicUpdateEvent& event) {
    framesSeen.push_back(event.frame);
}

TEST(ListenerHandler, SubscribesAFreeFunction) {
    framesSeen.clear();
    kesh::ListenerHandler listener;
    listener.Subscribe(&CountFrames);
    LogicUpdateEvent fresh;
    EXPECT_EQ(fresh.dt, 0.0f);
    EXPECT_EQ(fresh.frame, 0);
    Dispatcher().SendEvent(fresh);
    LogicUpdateEvent later(0.016f, 7);
    Dispatcher().SendEvent(later);
    EXPECT_EQ(framesSeen, (std::vector<int>{0, 7}));
}

// A handler that subscribes more handlers of the same type on its own listener.
class Spawner : public Recorder {
public:
    using Recorder::Recorder;
    // Hides the base handler rather than overriding it, as that one is not virtual; the test
    // therefore subscribes &Spawner::OnSave by name.
    void OnSave(SaveEvent& event) {
        Recorder::OnSave(event);
        // Each call adds 20 recorders, so two calls reach the limit of 40 and a third adds none.
        if (listener != nullptr && spawned.size() < 40) {
            // Enough extra handlers to make the handler list grow under the walk.
            for (int i = 0; i < 20; ++i) {
                spawned.push_back(std::make_unique<Recorder>("S", trace));
                // The handler gets a raw pointer; it stays valid while the vector grows because
                // the recorders are held through unique_ptr.
                listener->Subscribe(spawned.back().get(), &Recorder::OnSave);
            }
        }
    }
    kesh::ListenerHandler* listener = nullptr;
    std::vector<std::unique_ptr<Recorder>> spawned;
};

TEST(ListenerHandler, HandlersAddedDuringADeliveryRunFromTheNextEventOn) {
    Trace trace;
    Spawner spawner("Spawner", trace);
    Recorder tail("Tail", trace);
    kesh::ListenerHandler listener;
    spawner.listener = &listener;
    listener.Subscribe(&spawner, &Spawner::OnSave);
    listener.Subscribe(&tail, &Recorder::OnSave);

    SaveEvent first;
    Dispatcher().SendEvent(first);
    EXPECT_EQ(trace, (Trace{"Spawner", "Tail"}));

    trace.clear();
    // Stops further spawning, so the second event meets a fixed list: Spawner, Tail and the 20
    // recorders added before, 22 calls with the last at index 21.
    spawner.listener = nullptr;
    SaveEvent second;
    Dispatcher().SendEvent(second);
    ASSERT_EQ(trace.size(), 22u);
    EXPECT_EQ(trace[0], "Spawner");
    EXPECT_EQ(trace[1], "Tail");
    EXPECT_EQ(trace[21], "S");
}

TEST(ListenerHandler, DestructionWithdrawsEveryRegistrationIncludingAQueuedOne) {
    Trace trace;
    Recorder a("A", trace);
    kesh::ListenerHandler keeper;
    auto doomed = std::make_unique<kesh::ListenerHandler>();
    // Subscribed ahead of the keeper, so this listener still gets the event before the killer
    // destroys it.
    doomed->Subscribe(&a, &Recorder::OnSave);
    doomed->Subscribe(&a, &Recorder::OnHit);

    // While a send is under way, the doomed listener subscribes to a third type (queued) and is
    // destroyed before the next send could apply it.
    class Killer {
    public:
        std::unique_ptr<kesh::ListenerHandler>* target;
        Recorder* recorder;
        void OnSave(SaveEvent&) {
            // The pointer is empty from the second SaveEvent on, which leaves the keeper's handler
            // with nothing to do.
            if (*target) {
                (*target)->Subscribe(recorder, &Recorder::OnAlarm);
                target->reset();
            }
        }
    } killer{&doomed, &a};
    keeper.Subscribe(&killer, &Killer::OnSave);

    SaveEvent save;
    Dispatcher().SendEvent(save);
    EXPECT_EQ(trace, (Trace{"A"})) << "the doomed listener came first";

    trace.clear();
    AlarmEvent alarm;
    Dispatcher().SendEvent(alarm);
    HitEvent hit;
    Dispatcher().SendEvent(hit);
    SaveEvent again;
    Dispatcher().SendEvent(again);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(Registered(TypeInfo::get<AlarmEvent>()).empty());
    EXPECT_TRUE(Registered(TypeInfo::get<HitEvent>()).empty());
    EXPECT_EQ(Registered(TypeInfo::get<SaveEvent>()), (std::vector<kesh::Listener*>{&keeper}));
}

TEST(ListenerHandler, AHandlerThatDestroysItsOwnListenerEndsTheWalk) {
    Trace trace;
    Recorder after("After", trace);
    auto listener = std::make_unique<kesh::ListenerHandler>();
    struct SelfDestroyer {
        std::unique_ptr<kesh::ListenerHandler>* owner;
        // Frees the listener while its HandleEvent is still on the stack; the walk has to stop
        // there without reading its handlers again.
        void OnSave(SaveEvent&) { owner->reset(); }
    } destroyer{&listener};
    listener->Subscribe(&destroyer, &SelfDestroyer::OnSave);
    listener->Subscribe(&after, &Recorder::OnSave);

    SaveEvent save;
    Dispatcher().SendEvent(save);
    EXPECT_EQ(listener, nullptr);
    EXPECT_TRUE(trace.empty());
}

// Copies are made when an entity is cloned from its archetype: the clone gets the flag and the name
// and must never call into the prototype's components.
TEST(ListenerHandler, CopyTakesTheFlagAndTheNameButNoHandlers) {
    Trace trace;
    auto prototypeComponent = std::make_unique<Recorder>("Prototype", trace);
    auto prototype = std::make_unique<kesh::ListenerHandler>();
    prototype->name = "Door";
    // Differs from a fresh listener, which is enabled, so a copy that ignored the flag would be
    // noticed.
    prototype->enabled = false;
    prototype->Subscribe(prototypeComponent.get(), &Recorder::OnSave);
    prototype->AddHandler(prototypeComponent.get(), &Recorder::OnHit);

    kesh::ListenerHandler copy(*prototype);
    kesh::ListenerHandler assigned;
    Recorder own("Own", trace);
    // A subscription of the target's own, to show that assignment neither drops nor replaces it.
    assigned.Subscribe(&own, &Recorder::OnSave);
    assigned = *prototype;
    EXPECT_EQ(copy.GetName(), "Door");
    EXPECT_FALSE(copy.enabled);
    EXPECT_TRUE(copy.getSubscribedTypes().empty());
    EXPECT_EQ(assigned.GetName(), "Door");
    EXPECT_EQ(assigned.getSubscribedTypes().size(), 1u) << "assignment keeps the target's own subscriptions";

    // Both go before an event is sent, so a handler carried over by the copy would call into a
    // freed recorder.
    prototype.reset();
    prototypeComponent.reset();
    // The copied flag is false and would drop events, hiding whether a handler had been copied.
    copy.enabled = true;
    assigned.enabled = true;
    SaveEvent save;
    copy.HandleEvent(save);
    HitEvent hit;
    // Covers the handler that the prototype stored with AddHandler.
    copy.HandleEvent(hit);
    Dispatcher().SendEvent(save);
    EXPECT_EQ(trace, (Trace{"Own"}));
    EXPECT_EQ(Registered(TypeInfo::get<SaveEvent>()), (std::vector<kesh::Listener*>{&assigned}));
}

} // namespace handler_test
