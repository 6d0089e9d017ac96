#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string_view>

#include "platform/services/analytics_client.h"

namespace JVT::FirebaseLib::FA {

/// The ads and cross-promotion reports: events without parameters whose names join a
/// fixed prefix, the ad network and the placement. Two switches: echo each event to the
/// debug log, and pass it on to the analytics service. Main thread only.
class GAManager {
 public:
  static constexpr std::string_view AssetName = "GA setting";
  /// The debug echo that comes before an event's name.
  static constexpr std::string_view kEventEcho = "<color=yellow>GA log:</color> ";

  /// The prefixes of the ad-traffic event names.
  struct EventName {
    static constexpr std::string_view Interstitial_Pos = "inter_pos";
    static constexpr std::string_view Interstitial_Show = "inter_show";
    static constexpr std::string_view Interstitial_Click = "inter_click";
    static constexpr std::string_view RewardVideo_Pos = "rv_display";
    static constexpr std::string_view RewardVideo_Show = "rv_show";
    static constexpr std::string_view RewardVideo_Click = "rv_click";
    static constexpr std::string_view RewardInter_Pos = "ri_pos";
    static constexpr std::string_view RewardInter_Show = "ri_show";
    static constexpr std::string_view Icons_Display = "icons_display";
    static constexpr std::string_view Icons_Click = "icons_click";
    static constexpr std::string_view Native_Display = "native_display";
    static constexpr std::string_view Native_Click = "native_click";
  };

  /// Echo every event and property to the debug log.
  bool debug = true;
  /// Pass events and properties on to the analytics service.
  bool sendTracking = true;

  /// The settings, loaded on first use; that use also switches collection on.
  static GAManager* Instance();
  /// Forgets the settings, so that the next Instance loads them again. For tests.
  static void Unload();
  /// Reads the optional booleans "debug" and "sendTracking".
  bool ReadSettings(const nlohmann::json& json);
  /// Nothing of its own: going through Instance is what sets the analytics up.
  void Preload() {}

  void LogEvent(std::string_view name, std::span<const services::EventParameter> parameters);
  /// One parameter, or none without one.
  void LogEvent(std::string_view name, const std::optional<services::EventParameter>& parameter);
  void SetUserProperties(std::string_view name, std::string_view property);

  void TrackPosInterAds(std::string_view pos);
  void TrackShowInterAds(std::string_view showPos, std::string_view adsNet);
  void TrackClickInterAds();
  void TrackDisplayRewardVideoAds(std::string_view displayPos);
  void TrackShowRewardVideoAds(std::string_view showPos, std::string_view adsNet);
  void TrackClickVideoRewardAds();
  void TrackPosRewardInterAds(std::string_view pos);
  void TrackShowRewardInterAds(std::string_view showPos);
  void TrackShowIcons();
  void TrackClickIcons();
  void TrackShowNative();
  void TrackClickNative();

 private:
  static void InitializeFirebaseAnalytics();

  static inline std::unique_ptr<GAManager> instance;
};

}  // namespace JVT::FirebaseLib::FA
