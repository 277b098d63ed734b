// Event: registration order, removal by the subscription, and changes made by callbacks during a
// raise; Subscription: a callback that leaves with its owner.
#include "engine/base/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Event, RaisesInRegistrationOrderAndRemovesBySubscription) {
  Event event;
  std::string calls;
  Subscription a = event.Add([&] { calls += 'a'; });
  Subscription b = event.Add([&] { calls += 'b'; });
  Subscription c = event.Add([&] { calls += 'c'; });

  event.Raise();
  EXPECT_EQ(calls, "abc");

  b.Reset();
  b.Reset();  // twice is harmless
  calls.clear();
  event.Raise();
  EXPECT_EQ(calls, "ac");
  EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, RemovalDuringARaiseIsSafe) {
  struct Case {
    const char* name;
    int removes;  // the index of the callback the first one takes out
    std::string firstRaise;
    std::string secondRaise;
  };
  const Case cases[] = {
      {"itself", 0, "abc", "bc"},
      {"a later one, before it runs", 2, "ab", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Event event;
    std::string calls;
    Subscription subscriptions[3];
    subscriptions[0] = event.Add([&] {
      calls += 'a';
      subscriptions[c.removes].Reset();
    });
    subscriptions[1] = event.Add([&] { calls += 'b'; });
    subscriptions[2] = event.Add([&] { calls += 'c'; });

    event.Raise();
    EXPECT_EQ(calls, c.firstRaise);
    EXPECT_EQ(event.Count(), 2u);
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, c.secondRaise);
  }
}

TEST(Event, RemovingEveryoneFromInsideLeavesItEmpty) {
  Event event;
  Subscription a, b;
  int calls = 0;
  a = event.Add([&] {
    ++calls;
    a.Reset();
    b.Reset();
  });
  b = event.Add([&] { ++calls; });
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(event.Empty());
}

// Many additions from inside make the list grow while the running callback still uses its state.
TEST(Event, AdditionDuringARaiseWaitsForTheNextRaise) {
  Event event;
  std::string calls;
  bool added = false;
  std::vector<Subscription> more;
  Subscription first = event.Add([&] {
    if (!added) {
      for (int i = 0; i < 32; ++i) more.push_back(event.Add([&] { calls += 'n'; }));
      added = true;
    }
    calls += 'a';
  });

  event.Raise();
  EXPECT_EQ(calls, "a");
  calls.clear();
  event.Raise();
  EXPECT_EQ(calls, "a" + std::string(32, 'n'));
}

TEST(Subscription, TakesItsCallbackOutWhenItGoesAndPassesItOnWhenMoved) {
  Event event;
  std::string calls;
  {
    Subscription first(event, [&] { calls += 'a'; });
    Subscription kept;
    kept = std::move(first);
    event.Raise();
    EXPECT_EQ(calls, "a") << "moved, not doubled";
    first.Reset();  // the moved-from one holds nothing
    event.Raise();
    EXPECT_EQ(calls, "aa");

    kept = Subscription(event, [&] { calls += 'b'; });  // replacing takes the old one out
    event.Raise();
    EXPECT_EQ(calls, "aab");
  }
  EXPECT_TRUE(event.Empty());
}

TEST(Subscription, OutlivingItsEventIsHarmless) {
  Subscription subscription;
  {
    Event event;
    subscription = Subscription(event, [] {});
  }
  subscription.Reset();  // no event left to take it out of
}

}  // namespace
}  // namespace engine
