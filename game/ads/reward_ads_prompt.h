#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/common/timer.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace JVT::Ads {

/// What the two rewarded-ad prompts share: a dialog over a blocking layer that counts
/// "Video starting in 5..." down to 0 on real time and then starts the ad; the start
/// button starts it at once, the close button drops it. One banner picture of the
/// holder's children shows at a time.
class RewardAdsPrompt : public engine::Component {
 public:
  static constexpr int kCountdownSeconds = 5;

  engine::Ref<engine::SceneObject> blockArea;
  engine::Ref<engine::SceneObject> dialog;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Button> runAdsBtn;
  engine::Ref<engine::Text> runAdsText;
  engine::Ref<engine::SceneObject> bannerTrans;

  bool IsOpen() const;

 protected:
  void Setup();
  /// Shows the dialog with the banner children for which `shown` answers true, and counts down.
  void Open(const std::function<bool(engine::SceneObject&, int)>& shown);
  /// The count reached 0 or the start button was pressed: the ad should start.
  virtual void OnCountEnded() = 0;
  /// The close button: no ad.
  virtual void OnClosedByPlayer() {}

 private:
  void Tick(int time);
  void EndStep();
  void RunStep();
  void CloseStep();
  void Hide();

  std::unique_ptr<JVT::Common::Timer> timer;
  engine::Subscription closeClick;
  engine::Subscription runClick;
};

}  // namespace JVT::Ads
