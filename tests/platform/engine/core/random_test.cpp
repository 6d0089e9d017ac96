/*
 * Checks that a seed fixes the numbers drawn after it and that an integer range leaves out its
 * maximum.
 */
#include "platform/engine/core/random.h"

#include <gtest/gtest.h>

#include "platform/engine/runtime/engine_context.h"

namespace engine {

TEST(Random, SameSeedDrawsSameNumbers) {
  EngineContext engine;
  Random::Seed(42);
  int a = Random::Range(0, 1000);
  float b = Random::Range(0.0f, 100.0f);
  Random::Seed(42);
  EXPECT_EQ(a, Random::Range(0, 1000));
  EXPECT_EQ(b, Random::Range(0.0f, 100.0f));
}

TEST(Random, IntegerRangeExcludesMax) {
  EngineContext engine;
  Random::Seed(1);
  for (int i = 0; i < 1000; ++i) {
    int v = Random::Range(0, 2);
    ASSERT_TRUE(v == 0 || v == 1);
  }
  // An empty range gives back its minimum.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace engine
