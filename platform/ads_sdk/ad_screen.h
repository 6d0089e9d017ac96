#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/ref.h"

namespace engine {
class SceneObject;
class Sprite;
class Text;
class VideoPlayer;
}  // namespace engine

namespace ads_sdk {

/// A full-screen ad on screen, "sdkAdScreen": a picture that can be closed after a few
/// seconds, or a trailer with a countdown whose reward comes once it has played to its
/// end and whose close button appears after a few seconds. A tap on the ad raises
/// "clicked" and opens nothing. It counts real time, so the app may pause beneath it.
class AdScreen : public engine::Component {
 public:
  /// Builds and shows the screen of ad; null when its creative cannot be shown.
  static AdScreen* Open(std::shared_ptr<FullScreenAd> ad,
                        std::function<void(const Reward&)> onUserEarnedReward, const NetworkSettings& look,
                        bool pauseApp);

  void OnUpdate() override;
  /// Keeps the creative's frame fitted to the window, which may change shape while it shows.
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  bool Build(const NetworkSettings& look);
  bool BuildPicture();
  bool BuildTrailer();
  void PauseApp();
  void ResumeApp();
  void Rewarded();
  void Close();

  std::shared_ptr<FullScreenAd> ad;
  std::function<void(const Reward&)> onUserEarnedReward;
  std::vector<std::unique_ptr<engine::Sprite>> sprites;
  engine::Ref<engine::SceneObject> clickArea;
  engine::Ref<engine::SceneObject> closeButton;
  engine::Ref<engine::SceneObject> countdown;
  engine::Ref<engine::Text> countdownText;
  engine::Ref<engine::VideoPlayer> video;
  std::vector<engine::Subscription> subscriptions;
  double closeDelay = 0;
  double elapsed = 0;
  float savedTimeScale = 1;
  bool pausedApp = false;
  bool rewarded = false;
  bool closed = false;
};

}  // namespace ads_sdk
