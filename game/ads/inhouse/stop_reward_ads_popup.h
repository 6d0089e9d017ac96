#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/button.h"

namespace JVT::Ads::Format {

/// The rewarded video's question whether to stop watching (and give up the reward).
class StopRewardAdsPopup : public engine::Component {
 public:
  engine::Ref<engine::Button> resumeBtn;
  engine::Ref<engine::Button> stopBtn;

  engine::Button* ResumeBtn() const { return resumeBtn.Get(); }
  engine::Button* StopBtn() const { return stopBtn.Get(); }
  void OpenPopup();
  void ClosePopUp();
};

}  // namespace JVT::Ads::Format
