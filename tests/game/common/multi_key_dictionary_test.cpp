/*
 * Pins the two-level map's lookups: indexing by a first key inserts an empty inner map, while
 * ContainsKey inserts nothing.
 */
#include "game/common/multi_key_dictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace JVT::Common {
namespace {

TEST(MultiKeyDictionary, IndexingCreatesInnerMapButContainsKeyCreatesNothing) {
  MultiKeyDictionary<std::string, int, float> dictionary;
  EXPECT_FALSE(dictionary.ContainsKey("ocean", 1));
  EXPECT_TRUE(dictionary.empty());

  // Even this read adds "ocean", so the size becomes 1 with no second key present.
  EXPECT_TRUE(dictionary["ocean"].empty());
  EXPECT_EQ(dictionary.size(), 1u);
  EXPECT_FALSE(dictionary.ContainsKey("ocean", 1));

  dictionary["ocean"][1] = 2.5f;
  EXPECT_TRUE(dictionary.ContainsKey("ocean", 1));
  EXPECT_FALSE(dictionary.ContainsKey("ocean", 2));
}

}  // namespace
}  // namespace JVT::Common
