/*
 * Pins down how Event calls and drops its listeners: in subscription order, from the list as it
 * stood when the raise began. Listeners are object and member pairs, free functions or function
 * objects, and they write what they receive into one log, so a single comparison checks both the
 * calls and their order. The fixture wires that log to two listeners and to the free functions
 * before each test. Later tests change the list from inside a callback, nest raises or copy the
 * event, where the snapshot matters most.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/event.h"

namespace engine {
namespace {

// Free functions have no object to carry a log, so they reach the running test's log through this
// pointer. It is null outside a test, and FreeA and FreeB use it unchecked.
std::vector<std::string>* gLog = nullptr;

struct Listener {
    std::string name;
    // A reference, so listeners with different names share one log and their calls interleave in
    // it.
    std::vector<std::string>& log;
    void OnValue(int v) { log.push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { log.push_back(name + "-other:" + std::to_string(v)); }
    void OnPing() { log.push_back(name + ":ping"); }
    // A const member still acts through what it refers to.
    void OnValueConst(int v) const { log.push_back(name + "-const:" + std::to_string(v)); }
};

void FreeA(int v) { gLog->push_back("freeA:" + std::to_string(v)); }
void FreeB(int v) { gLog->push_back("freeB:" + std::to_string(v)); }

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }

    // Declared before the listeners, which bind a reference to it.
    std::vector<std::string> log;
    Listener a{"a", log};
    Listener b{"b", log};
    Event<int> event;
};

using Log = std::vector<std::string>;

TEST_F(EventTest, RaiseWithoutListenersDoesNothing) {
    event.Raise(1);
    event(2);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(event.IsEmpty());
    event.Unsubscribe(&a, &Listener::OnValue);  // on an empty list too
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(EventTest, ListenersRunInSubscriptionOrderWithTheArguments) {
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&FreeA);
    event.Raise(7);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(log, (Log{"b:7", "a:7", "freeA:7"}));
}

TEST_F(EventTest, DuplicatesRunTwiceAndOneUnsubscribeRemovesTheLast) {
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&a, &Listener::OnValue);
    event.Raise(1);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "a:1"}));
    log.clear();
    event.Unsubscribe(&a, &Listener::OnValue);
    event.Raise(2);
    // The last "a" went; the first keeps its place before "b".
    EXPECT_EQ(log, (Log{"a:2", "b:2"}));
}

TEST_F(EventTest, UnsubscribingANeverSubscribedListenerChangesNothing) {
    event.Subscribe(&a, &Listener::OnValue);
    event.Unsubscribe(&b, &Listener::OnValue);  // other object
    event.Unsubscribe(&a, &Listener::OnOther);  // other member
    event.Unsubscribe(&FreeA);
    // This value was not returned by any Subscribe call here.
    event.Unsubscribe(ListenerHandle{12345});
    event.Raise(3);
    EXPECT_EQ(log, (Log{"a:3"}));
}

TEST_F(EventTest, AFreshListenerFromTheSameObjectAndMemberIsEqual) {
    Listener* same = &a;
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&a, &Listener::OnOther);
    event.Subscribe(&b, &Listener::OnValue);
    // Equality has to come from the object and member values, since this pointer is a separate
    // variable from the one subscribed.
    void (Listener::*member)(int) = &Listener::OnValue;  // built again, elsewhere
    event.Unsubscribe(same, member);
    event.Raise(4);
    EXPECT_EQ(log, (Log{"a-other:4", "b:4"}));
}

TEST_F(EventTest, ConstMembersSubscribeAndUnsubscribeLikeOthers) {
    event.Subscribe(&a, &Listener::OnValueConst);
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValueConst);
    event.Raise(6);
    EXPECT_EQ(log, (Log{"a-const:6", "a:6", "b-const:6"}));
    log.clear();
    event.Unsubscribe(&a, &Listener::OnValueConst);
    event.Raise(7);
    EXPECT_EQ(log, (Log{"a:7", "b-const:7"}));
}

TEST_F(EventTest, FreeFunctionsCompareByFunction) {
    event.Subscribe(&FreeA);
    event.Subscribe(&FreeB);
    event.Unsubscribe(&FreeA);
    event.Raise(5);
    EXPECT_EQ(log, (Log{"freeB:5"}));
}

TEST_F(EventTest, FunctionObjectsAreRemovedByTheirHandleOnly) {
    int calls = 0;
    // A function object can't be compared with another, so the handle returned here is the only
    // way to name it for removal.
    const ListenerHandle first = event.Subscribe(std::function<void(int)>([&](int) { ++calls; }));
    const ListenerHandle second =
        event.Subscribe(std::function<void(int)>([&](int v) { calls += v; }));
    EXPECT_NE(first, second);
    event.Raise(10);
    // The first listener adds 1 and the second adds the value 10, giving 11. With the first gone,
    // the next raise adds only 10, giving 21.
    EXPECT_EQ(calls, 11);
    event.Unsubscribe(first);
    event.Unsubscribe(first);  // again: nothing left to remove
    event.Raise(10);
    EXPECT_EQ(calls, 21);
    event.Unsubscribe(second);
    EXPECT_TRUE(event.IsEmpty());
}

TEST_F(EventTest, SubscribingDuringARaiseWaitsForTheNextRaise) {
    Event<> ping;
    Listener late{"late", log};
    int raises = 0;
    ping.Subscribe(std::function<void()>([&] {
        // Only the first raise subscribes the late listener; otherwise the second would add it
        // again. It is appended while the raise runs, so that raise must not reach it.
        if (raises++ == 0) ping.Subscribe(&late, &Listener::OnPing);
    }));
    ping.Raise();
    EXPECT_TRUE(log.empty());
    ping.Raise();
    EXPECT_EQ(log, (Log{"late:ping"}));
}

TEST_F(EventTest, UnsubscribingDuringARaiseStillCallsTheRemovedListenerThisTime) {
    Event<> ping;
    // Subscribed first, so it removes b before b's turn has come. The raise still reaches b from
    // its snapshot, and the second raise finds b gone, leaving the log at one entry.
    ping.Subscribe(std::function<void()>([&] { ping.Unsubscribe(&b, &Listener::OnPing); }));
    ping.Subscribe(&b, &Listener::OnPing);
    ping.Raise();
    EXPECT_EQ(log, (Log{"b:ping"}));
    ping.Raise();
    EXPECT_EQ(log, (Log{"b:ping"}));
}

TEST_F(EventTest, AListenerMayClearTheListMidRaise) {
    Event<> ping;
    // The clear also drops the function object that is running at that moment, so the raise itself
    // has to keep it alive until it returns.
    ping.Subscribe(std::function<void()>([&] { ping.Clear(); }));
    ping.Subscribe(&a, &Listener::OnPing);
    ping.Raise();  // the snapshot stays alive for the rest of this raise
    EXPECT_EQ(log, (Log{"a:ping"}));
    EXPECT_TRUE(ping.IsEmpty());
}

TEST_F(EventTest, NestedRaisesFinishBeforeTheOuterOneGoesOn) {
    event.Subscribe(std::function<void(int)>([&](int v) {
        log.push_back("outer:" + std::to_string(v));
        // The guard stops the recursion after one level. Raise(2) runs both listeners to the end
        // before the outer raise moves on to a, so "a:2" comes before "a:1".
        if (v == 1) event.Raise(2);
    }));
    event.Subscribe(&a, &Listener::OnValue);
    event.Raise(1);
    EXPECT_EQ(log, (Log{"outer:1", "outer:2", "a:2", "a:1"}));
}

// Lists are changed in place when nothing else holds them: a copy of the event, or a raise in
// progress, must keep seeing the list it had.
TEST_F(EventTest, ACopiedEventKeepsItsListWhenEitherChanges) {
    event.Subscribe(&a, &Listener::OnValue);
    Event<int> copy = event;
    event.Subscribe(&b, &Listener::OnValue);
    copy.Unsubscribe(&a, &Listener::OnValue);
    copy.Subscribe(&b, &Listener::OnOther);
    // By now the event holds a and b, while the copy has lost a and gained b's other member. So 1
    // reaches a and b, and 2 reaches only "b-other".
    event.Raise(1);
    copy.Raise(2);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "b-other:2"}));
}

TEST_F(EventTest, UnsubscribingItselfAndOthersMidRaiseLeavesTheRaiseWhole) {
    Event<> ping;
    Listener c{"c", log};
    // Removes itself, a listener that has already run and one still to come, which covers each
    // position relative to the running listener.
    struct Remover {
        Event<>& ping;
        Listener& a;
        Listener& c;
        void OnPing() {
            ping.Unsubscribe(this, &Remover::OnPing);
            ping.Unsubscribe(&a, &Listener::OnPing);
            ping.Unsubscribe(&c, &Listener::OnPing);
        }
    } remover{ping, a, c};
    ping.Subscribe(&a, &Listener::OnPing);
    ping.Subscribe(&remover, &Remover::OnPing);
    ping.Subscribe(&c, &Listener::OnPing);
    ping.Raise();
    ping.Raise();
    // Both entries come from the first raise: a ran before the remover, and c ran after it from
    // the snapshot. The second raise finds an empty list.
    EXPECT_EQ(log, (Log{"a:ping", "c:ping"}));
    EXPECT_TRUE(ping.IsEmpty());
}

TEST_F(EventTest, EventsKeepSeparateHandleSequencesApart) {
    Event<int> other;
    const ListenerHandle h =
        event.Subscribe(std::function<void(int)>([&](int) { log.push_back("x"); }));
    other.Unsubscribe(h);  // a handle of another list removes nothing here
    // The attempt through the other event must leave this listener subscribed, so "x" is logged
    // once.
    event.Raise(0);
    EXPECT_EQ(log, (Log{"x"}));
}

}  // namespace
}  // namespace engine
