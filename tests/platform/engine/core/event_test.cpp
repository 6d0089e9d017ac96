/*
 * Checks the order in which an event calls its listeners and how a Subscription controls how long
 * each one stays. Subscribe returns a Subscription that removes its listener when it is reset or
 * destroyed, so the tests keep each one in a local. Listeners mostly append a name and the raised
 * value to a log, which is then compared as a whole. The component tests do the same through a
 * static event, which outlives their worlds and must end up empty.
 */
#include "platform/engine/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "tests/support/world_fixture.h"

namespace engine {
namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  // Needed only by ResetSelf, which dereferences it; listeners that use OnValue leave it null.
  Subscription* self = nullptr;
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
  void ResetSelf(int v) {
    log->push_back(name + std::to_string(v));
    self->Reset();
  }
};

// A plain function cannot capture a log, so it writes through this pointer, which a test must set
// before it raises.
std::vector<std::string>* freeLog = nullptr;
void FreeListener(int v) {
  freeLog->push_back("free" + std::to_string(v));
}

TEST(Event, RaisesInOrderSubscribed) {
  std::vector<std::string> log;
  Event<int> event;
  Listener a{&log, "a"}, b{&log, "b"};
  freeLog = &log;
  // b goes in before a, so the expected log shows the order of subscribing and not of names or of
  // declaration.
  Subscription s1 = event.Subscribe(&b, &Listener::OnValue);
  Subscription s2 = event.Subscribe(FreeListener);
  Subscription s3 = event.Subscribe(&a, &Listener::OnValue);
  Subscription s4 = event.Subscribe([&log](int v) { log.push_back("lambda" + std::to_string(v)); });
  event.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b1", "free1", "a1", "lambda1"}));
}

TEST(Event, SubscribedTwiceRunsTwiceResetOnceRunsOnce) {
  std::vector<std::string> log;
  Event<int> event;
  Listener a{&log, "a"};
  Subscription first = event.Subscribe(&a, &Listener::OnValue);
  Subscription second = event.Subscribe(&a, &Listener::OnValue);
  event.Raise(1);
  // The same object and method subscribed twice are two entries: raise 1 logs a1 twice, and this
  // reset leaves one call for raise 2.
  first.Reset();
  event.Raise(2);
  second.Reset();
  event.Raise(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a1", "a2"}));
}

TEST(Event, ListenerRemovingItselfDoesNotStopTheRaise) {
  std::vector<std::string> log;
  Event<int> event;
  // Declared before the listener, which needs its address, and filled in once Subscribe returns.
  Subscription selfRemoving;
  Listener a{&log, "a", &selfRemoving}, b{&log, "b"};
  selfRemoving = event.Subscribe(&a, &Listener::ResetSelf);
  Subscription other = event.Subscribe(&b, &Listener::OnValue);
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Event, ChangesDuringARaiseTakeEffectNextRaise) {
  std::vector<std::string> log;
  Event<int> event;
  Listener b{&log, "b"};
  Subscription bSubscription, late;
  // Raise 1 drops b and adds late, yet b is still called and late is not; raise 2 shows both
  // changes. The Active check keeps the second raise from subscribing late again.
  Subscription first = event.Subscribe([&](int v) {
    log.push_back("first" + std::to_string(v));
    bSubscription.Reset();
    if (!late.Active()) late = event.Subscribe([&log](int w) { log.push_back("late" + std::to_string(w)); });
  });
  bSubscription = event.Subscribe(&b, &Listener::OnValue);
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first1", "b1", "first2", "late2"}));
  late.Reset();
  // Only first is left: b was reset inside the listener and late just above.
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
  // A move hands the listener over without removing it, so raise 3 still logs a3.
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
    // The lambda takes self by reference because the Subscription is assigned only after Subscribe
    // returns. It then removes itself while it is being called.
    self = event.Subscribe([&](int v) {
      log.push_back("self" + std::to_string(v));
      self.Reset();
    });
    event.Raise(1);
    event.Raise(2);
    EXPECT_TRUE(outlives.Active());
  }
  // The event ended with the block, so the subscription turns inactive and the reset below has
  // nothing to remove.
  EXPECT_FALSE(outlives.Active());
  outlives.Reset();
  EXPECT_EQ(log, (std::vector<std::string>{"x1", "self1", "x2"}));
}

TEST(Event, AnEventMayBeDestroyedByItsOwnListener) {
  auto event = std::make_unique<Event<>>();
  int calls = 0;
  Subscription first = event->Subscribe([&] {
    ++calls;
    // The event goes while its own raise is under way, and the second listener must still be
    // called, which makes two calls.
    event.reset();
  });
  Subscription second = event->Subscribe([&] { ++calls; });
  event->Raise();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(first.Active());
}

// As the game's screens talk: static events that outlive every scene.
struct Hub {
  static inline Event<int> OnValue;
};

struct Hearer : Cloneable<Hearer> {
  std::vector<std::string>* log = nullptr;
  std::string name;
  // No Subscription is kept here; the tests below check that destroying the component takes it off
  // the event.
  void OnCreate() override { Listen(Hub::OnValue, &Hearer::Hear); }
  void Hear(int v) { log->push_back(name + std::to_string(v)); }
};

using ComponentListenerTest = WorldTest;

TEST_F(ComponentListenerTest, ADestroyedComponentIsNotCalledByAStaticEvent) {
  std::vector<std::string> log;
  auto* hearer = World::CreateObject("hearer")->AddComponent<Hearer>();
  // Hear dereferences log, so it must be set before the first raise.
  hearer->log = &log;
  hearer->name = "h";
  Hub::OnValue.Raise(1);
  World::Destroy(hearer->Owner());
  Step();
  // Were the listener still on the event, this raise would reach freed memory.
  Hub::OnValue.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"h1"}));
  EXPECT_TRUE(Hub::OnValue.Empty());
}

TEST_F(ComponentListenerTest, ACopySubscribesItselfAndNotTheOriginalAgain) {
  std::vector<std::string> log;
  SceneObject* original = World::CreateObject("original");
  auto* hearer = original->AddComponent<Hearer>();
  hearer->log = &log;
  hearer->name = "original";
  // The copy takes the log pointer along and gets its own name. Had the original been subscribed
  // again, original1 would appear twice.
  SceneObject* copy = World::Instantiate(*original, nullptr);
  copy->GetComponent<Hearer>()->name = "copy";
  Hub::OnValue.Raise(1);
  World::Destroy(original);
  Step();
  Hub::OnValue.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"original1", "copy1", "copy2"}));
  World::Destroy(copy);
  Step();
  EXPECT_TRUE(Hub::OnValue.Empty());
}

}  // namespace
}  // namespace engine
