#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/ads/inhouse/ads_format_base.h"
#include "game/common/keep_ratio.h"
#include "game/common/timer.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/routine.h"

namespace engine {
class Button;
class SceneObject;
class VideoPlayer;
}  // namespace engine

namespace JVT::Ads::Format {

class StopRewardAdsPopup;

/// What the rewarded video's close button does.
enum class RewardVideoState : int32_t { UnCloseable = 0, Closeable = 1, Complete = 2 };

/// The in-house rewarded video: the ad's video for closeTime counted seconds, then its
/// banner picture and the reward. Closing is not possible for the first 5 seconds; after
/// that a close tap pauses the video and asks whether to stop, which gives no reward. A tap
/// on the video or the install button opens the store page without closing the ad. The game
/// is paused while it is up.
class VideoRewardAdsFormat : public AdsFormatBase {
 public:
  static constexpr std::string_view PortraitScreen = "Video reward ads portrait";
  static constexpr std::string_view LandscapeScreen = "Video reward ads landscape";
  static constexpr int closeTime = 30;
  static constexpr float animTime = 0.15f;

  std::function<void(bool)> onVideoRewardSuccess;
  engine::Ref<Common::KeepRatio> bannerVideo_KeepRatio;
  /// Its object also carries a Button.
  engine::Ref<engine::VideoPlayer> bannerVideo_VideoPlayer;
  engine::Ref<Common::KeepRatio> bannerImage_KeepRatio;
  engine::Ref<engine::Image> bannerImage_Image;
  engine::Ref<engine::Button> downloadBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::SceneObject> close_Cover;
  engine::Ref<engine::Text> close_RemainText;
  engine::Ref<engine::Text> close_RewardText;
  engine::Ref<engine::Image> close_XIcon;
  engine::Ref<StopRewardAdsPopup> stopAdsPopup;
  bool isInit = false;
  RewardVideoState state = RewardVideoState::UnCloseable;
  std::unique_ptr<Common::Timer> closeAdsTimer;
  engine::Vec2 remainSize{530, 95};
  engine::Vec2 rewardSize{400, 95};
  engine::RoutineHandle prepareVidCorou;

  /// onComplete(true) after a full view closed by the user, (false) when they stopped early.
  void Show(const AdAsset& asset, std::function<void(bool)> onComplete);
  void Callback_OpenStore() override;
  void Callback_OnClickCloseAds();
  void Callback_OnClickResumeAds();
  void Callback_OnClickStopImmediately();

 private:
  void Init();
  engine::Routine PlayVideo(std::string file);
  void TimerStarted();
  void Tick(int time);
  void TimerDone();
  void CloseAdsUnit(bool isSuccess);
};

}  // namespace JVT::Ads::Format
