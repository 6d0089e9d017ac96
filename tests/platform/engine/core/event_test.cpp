#include "platform/engine/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  Event<int>* event = nullptr;
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
  void RemoveSelf(int v) {
    log->push_back(name + std::to_string(v));
    event->Remove(this, &Listener::RemoveSelf);
  }
};

std::vector<std::string>* freeLog = nullptr;
void FreeListener(int v) {
  freeLog->push_back("free" + std::to_string(v));
}

TEST(Event, RaisesInOrderAdded) {
  std::vector<std::string> log;
  Event<int> event;
  Listener a{&log, "a"}, b{&log, "b"};
  freeLog = &log;
  event.Add(&b, &Listener::OnValue);
  event.Add(FreeListener);
  event.Add(&a, &Listener::OnValue);
  event.Add([&log](int v) { log.push_back("lambda" + std::to_string(v)); });
  event.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b1", "free1", "a1", "lambda1"}));
}

TEST(Event, AddedTwiceRunsTwiceRemovedOnceRunsOnce) {
  std::vector<std::string> log;
  Event<int> event;
  Listener a{&log, "a"};
  event.Add(&a, &Listener::OnValue);
  event.Add(&a, &Listener::OnValue);
  event.Raise(1);
  event.Remove(&a, &Listener::OnValue);
  event.Raise(2);
  event.Remove(&a, &Listener::OnValue);
  event.Raise(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a1", "a2"}));
}

TEST(Event, RemovalIsByReceiverAndMethod) {
  std::vector<std::string> log;
  Event<int> event;
  Listener a{&log, "a"}, b{&log, "b"};
  event.Add(&a, &Listener::OnValue);
  event.Add(&b, &Listener::OnValue);
  event.Remove(&b, &Listener::RemoveSelf);  // not added: nothing happens
  event.Remove(&a, &Listener::OnValue);
  event.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b1"}));
}

TEST(Event, ListenerRemovingItselfDoesNotStopTheRaise) {
  std::vector<std::string> log;
  Event<int> event;
  Listener a{&log, "a", &event}, b{&log, "b"};
  event.Add(&a, &Listener::RemoveSelf);
  event.Add(&b, &Listener::OnValue);
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Event, ChangesDuringARaiseTakeEffectNextRaise) {
  std::vector<std::string> log;
  Event<int> event;
  Listener b{&log, "b"};
  Event<int>::ListenerId late = 0;
  event.Add([&](int v) {
    log.push_back("first" + std::to_string(v));
    event.Remove(&b, &Listener::OnValue);
    if (!late) late = event.Add([&log](int w) { log.push_back("late" + std::to_string(w)); });
  });
  event.Add(&b, &Listener::OnValue);
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first1", "b1", "first2", "late2"}));
  event.Remove(late);
  EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, RaiseWithoutListenersDoesNothing) {
  Event<> event;
  event.Raise();
  EXPECT_TRUE(event.Empty());
}

TEST(Event, ASubscriptionRemovesItsListenerWhenItGoes) {
  std::vector<std::string> log;
  Event<int> event;
  Listener a{&log, "a"}, b{&log, "b"};
  Subscription kept = event.Subscribe(&a, &Listener::OnValue);
  {
    Subscription gone = event.Subscribe(&b, &Listener::OnValue);
    event.Raise(1);
  }
  event.Raise(2);
  Subscription moved = std::move(kept);
  EXPECT_FALSE(kept.Active());
  event.Raise(3);
  moved.Reset();
  event.Raise(4);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "a3"}));
  EXPECT_TRUE(event.Empty());
}

TEST(Event, ASubscriptionMayOutliveItsEventOrEndDuringARaise) {
  std::vector<std::string> log;
  Subscription outlives;
  {
    Event<int> event;
    outlives = event.Subscribe([&log](int v) { log.push_back("x" + std::to_string(v)); });
    Subscription self;
    self = event.Subscribe([&](int v) {
      log.push_back("self" + std::to_string(v));
      self.Reset();
    });
    event.Raise(1);
    event.Raise(2);
    EXPECT_TRUE(outlives.Active());
  }
  EXPECT_FALSE(outlives.Active());
  outlives.Reset();
  EXPECT_EQ(log, (std::vector<std::string>{"x1", "self1", "x2"}));
}

TEST(Event, AnEventMayBeDestroyedByItsOwnListener) {
  auto event = std::make_unique<Event<>>();
  int calls = 0;
  Subscription first = event->Subscribe([&] {
    ++calls;
    event.reset();
  });
  Subscription second = event->Subscribe([&] { ++calls; });
  event->Raise();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(first.Active());
}

}  // namespace
}  // namespace engine
