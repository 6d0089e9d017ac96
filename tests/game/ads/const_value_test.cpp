/*
 * Checks that the short clip path puts the order between "temp_video_" and ".mp4" without padding,
 * for zero and two digits as well.
 */
#include "game/ads/const_value.h"

#include <gtest/gtest.h>

namespace JVT::Ads {
namespace {

TEST(ConstValueTest, VideoClipShortPathHoldsTheOrderInDecimal) {
  EXPECT_EQ(ConstValue::GetVideoClipShortPath(3), "temp_video_3.mp4");
  EXPECT_EQ(ConstValue::GetVideoClipShortPath(12), "temp_video_12.mp4");
  EXPECT_EQ(ConstValue::GetVideoClipShortPath(0), "temp_video_0.mp4");
}

}  // namespace
}  // namespace JVT::Ads
