#pragma once

#include <string>
#include <string_view>

namespace JVT::Ads {

/// The ads subsystem's names: placements and log titles, ad networks, the in-house
/// server's commands, preference keys and the file names of stored creatives.
struct ConstValue {
  static constexpr std::string_view Banner = "Banner";
  static constexpr std::string_view Interstitial = "Interstitial";
  static constexpr std::string_view RewardVideo = "RewardVideo";
  static constexpr std::string_view RewardInter = "RewardInter";

  static constexpr std::string_view AdmobAds = "admob";
  static constexpr std::string_view ZupAds = "zup_ads";

  static constexpr std::string_view Token = "token";
  static constexpr std::string_view AdCount = "ad-count";
  static constexpr std::string_view AdImpression = "ad-impression";
  static constexpr std::string_view AdClick = "ad-click";
  static constexpr std::string_view AdGet = "ad-get";

  static constexpr std::string_view DefaultTitleKey = "default_title_zup";
  static constexpr std::string_view DefaultUrlGameKey = "default_url_zup";
  static constexpr std::string_view DefaultIconPath = "default_icon.png";
  static constexpr std::string_view DefaultBannerPath = "default_banner.png";
  static constexpr std::string_view DefaultVideoClipPath = "default_video.mp4";

  static constexpr std::string_view ShowAdCountKey = "show_ads_count";
  static constexpr std::string_view ShowZupAdCountKey = "show_zup_ads_count";
  static constexpr std::string_view ClickZupAdCountKey = "click_zup_ads_count";

  /// The file name, under the persistent data folder, of the server's video number order.
  static std::string GetVideoClipShortPath(int order);
};

}  // namespace JVT::Ads
