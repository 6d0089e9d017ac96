/*
 * Tests weighted choice, percentage hits, picks from a list and ranges with excluded values.
 * RateBucket and RateHit take the draw as an argument, so their edges are checked with exact
 * numbers. The functions that draw for themselves use the engine's generator, which needs a live
 * EngineContext and is seeded to make results repeatable.
 */
#include "game/common/random_master.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/engine/runtime/engine_context.h"

namespace JVT::Common {
namespace {

struct BucketCase {
  std::vector<float> weights;
  float draw;
  int bucket;
};

TEST(RandomMaster, RateBucketTakesLowerEndsAndLeavesUpperEndsOut) {
  // Bucket i runs from the sum of the earlier weights up to, but not including, that sum plus its
  // own weight. With {30, 70}, 29.99 gives 0 and 30 gives 1. A zero weight can't be hit, so {0,
  // 100} at 0 gives 1. A draw past the total gives the number of weights: 60 over {30, 20} gives
  // 2.
  const BucketCase cases[] = {
      {{30, 70}, 0, 0},   {{30, 70}, 29.99f, 0}, {{30, 70}, 30, 1}, {{30, 70}, 99.99f, 1},
      {{30, 70}, 100, 2}, {{0, 100}, 0, 1},      {{30, 20}, 60, 2}, {{}, 0, 0},
  };
  for (const BucketCase& c : cases) {
    EXPECT_EQ(RandomMaster::RateBucket(c.weights, c.draw), c.bucket)
        << "draw " << c.draw << " over " << c.weights.size() << " weights";
  }
}

// A hit means draw < rate, so rate 0 fails even at draw 0, and rate 100 succeeds for draws below
// 100.
TEST(RandomMaster, RateHitIsFalseOnlyFromTheRateUp) {
  EXPECT_FALSE(RandomMaster::RateHit(0, 0));
  EXPECT_TRUE(RandomMaster::RateHit(100, 99.99f));
  EXPECT_FALSE(RandomMaster::RateHit(100, 100));
  EXPECT_TRUE(RandomMaster::RateHit(30, 29.99f));
  EXPECT_FALSE(RandomMaster::RateHit(30, 30));
}

TEST(RandomMaster, RandomRateDrawsAPercentFromTheEngine) {
  engine::EngineContext engine;
  const std::vector<float> weights{10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    engine::Random::Seed(seed);
    const float draw = engine::Random::Range(0.0f, 100.0f);
    // Reseeding replays the number just drawn, so the helper must make the same single draw from 0
    // to 100 to agree with it.
    engine::Random::Seed(seed);
    EXPECT_EQ(RandomMaster::RandomRate(weights), RandomMaster::RateBucket(weights, draw));
    engine::Random::Seed(seed);
    EXPECT_EQ(RandomMaster::RandomRate(50.0f), draw < 50.0f);
  }
}

TEST(RandomMaster, RandomInListOfEmptyListGivesDefaultWithoutDrawing) {
  engine::EngineContext engine;
  engine::Random::Seed(7);
  // This is the first number after seed 7. Getting it again after the two empty-list calls proves
  // that they took nothing from the generator.
  const int expectedNext = engine::Random::Range(0, 1000);
  engine::Random::Seed(7);
  EXPECT_EQ(RandomMaster::RandomInList(std::vector<int>{}), 0);
  EXPECT_EQ(RandomMaster::RandomInList(std::vector<std::string>{}), "");
  EXPECT_EQ(engine::Random::Range(0, 1000), expectedNext);
}

TEST(RandomMaster, RandomInListReachesEveryElementAndNothingElse) {
  engine::EngineContext engine;
  engine::Random::Seed(3);
  const std::vector<std::string> list{"a", "b", "c"};
  const std::array<int, 3> array{4, 5, 6};
  std::set<std::string> fromList;
  std::set<int> fromArray;
  // With three elements, 200 draws make missing one practically impossible, and the fixed seed
  // keeps the outcome the same between runs.
  for (int i = 0; i < 200; ++i) {
    fromList.insert(RandomMaster::RandomInList(list));
    fromArray.insert(RandomMaster::RandomInList(array));
  }
  EXPECT_EQ(fromList, (std::set<std::string>{"a", "b", "c"}));
  EXPECT_EQ(fromArray, (std::set<int>{4, 5, 6}));
}

TEST(RandomMaster, RandomRangeExceptSkipsExcludedValues) {
  engine::EngineContext engine;
  engine::Random::Seed(11);
  // The 9 lies outside the range and must do no harm. The upper end 5 is exclusive, which leaves
  // 0, 2 and 4.
  const std::vector<int> excepts{1, 3, 9};
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) seen.insert(RandomMaster::RandomRangeExcept(0, 5, excepts));
  EXPECT_EQ(seen, (std::set<int>{0, 2, 4}));
  EXPECT_EQ(RandomMaster::RandomRangeExcept(0, 3, std::vector<int>{0, 1}), 2);
}

}  // namespace
}  // namespace JVT::Common
