/*
 * Tests a picker that uses up a temporary list before refilling it from its source, so a value
 * doesn't return until the pass is over. Order within a pass is random, so results are sorted
 * before comparison and only their contents count.
 */
#include "game/common/random_no_repeat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/runtime/engine_context.h"

namespace JVT::Common {
namespace {

// Takes the picker by reference, because a copy would leave the caller's pass where it was.
std::vector<int> Draw(RandomNoRepeat<int>& random, int count) {
  std::vector<int> drawn;
  for (int i = 0; i < count; ++i) drawn.push_back(random.Random());
  return drawn;
}

std::vector<int> Sorted(std::vector<int> values) {
  std::ranges::sort(values);
  return values;
}

TEST(RandomNoRepeat, EachPassIsAPermutationOfTheSource) {
  engine::EngineContext engine;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random::Seed(seed);
    RandomNoRepeat<int> random({1, 2, 3});
    EXPECT_EQ(Sorted(Draw(random, 3)), (std::vector<int>{1, 2, 3}));
    // The list is empty right after the third draw; refilling waits for the next call.
    EXPECT_TRUE(random.ListTemp().empty());
    EXPECT_EQ(Sorted(Draw(random, 3)), (std::vector<int>{1, 2, 3}));
  }
}

TEST(RandomNoRepeat, DuplicatesComeOnceEachPerPass) {
  engine::EngineContext engine;
  engine::Random::Seed(5);
  RandomNoRepeat<int> random({7, 7, 8});
  EXPECT_EQ(Sorted(Draw(random, 3)), (std::vector<int>{7, 7, 8}));
}

TEST(RandomNoRepeat, ListTempSetByTheCallerIsDrawnBeforeANewPass) {
  engine::EngineContext engine;
  engine::Random::Seed(9);
  RandomNoRepeat<int> random({1, 2, 3});
  // The caller's list replaces the current pass: 3 comes first, then a full pass that contains 3
  // again.
  random.SetListTemp({3});
  EXPECT_EQ(random.Random(), 3);
  EXPECT_EQ(Sorted(Draw(random, 3)), (std::vector<int>{1, 2, 3}));
}

TEST(RandomNoRepeat, SingleElementAndEmptySource) {
  engine::EngineContext engine;
  RandomNoRepeat<int> single({42});
  EXPECT_EQ(Draw(single, 4), (std::vector<int>{42, 42, 42, 42}));
  RandomNoRepeat<int> empty({});
  // With nothing to draw, the result is a value-initialised int.
  EXPECT_EQ(empty.Random(), 0);
}

}  // namespace
}  // namespace JVT::Common
