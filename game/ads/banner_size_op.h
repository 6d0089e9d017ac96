#pragma once

#include <cstdint>

namespace JVT::Ads {

/// The banner sizes a settings asset may choose.
enum class BannerSizeOp : int32_t {
  SmartBanner = 0,
  Banner_320x50 = 1,
  MediumRectangle_300x250 = 2,
  IABBanner_468x60 = 3,
  Leaderboard_728x90 = 4,
};

}  // namespace JVT::Ads
