/*
 * Runs the countdown dialog shared by the rewarded-ad prompts. Setup must come before Open, which
 * uses the timer unchecked. The timer then drives the rest: its ticks rewrite the label, and its
 * end hides the dialog and calls the subclass's OnCountEnded.
 */
#include "game/ads/reward_ads_prompt.h"

#include "game/common/do_tween_manager.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace JVT::Ads {
namespace {

constexpr float kOpeningScale = 0.7f;
constexpr float kOpeningSeconds = 0.2f;

// Parts left unassigned in the screen are skipped.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

bool RewardAdsPrompt::IsOpen() const {
  return dialog && dialog->ActiveSelf();
}

void RewardAdsPrompt::Setup() {
  SetShown(blockArea, false);
  SetShown(dialog, false);
  if (closeBtn) closeClick = closeBtn->onClick.Subscribe(this, &RewardAdsPrompt::CloseStep);
  if (runAdsBtn) runClick = runAdsBtn->onClick.Subscribe(this, &RewardAdsPrompt::RunStep);
  timer = std::make_unique<JVT::Common::Timer>(this);
  timer->OnTimeChange = [this](int time) { Tick(time); };
  timer->OnDone = [this] { EndStep(); };
}

void RewardAdsPrompt::Open(const std::function<bool(engine::SceneObject&, int)>& shown) {
  SetShown(blockArea, true);
  SetShown(dialog, true);
  SetShown(bannerTrans, true);
  if (bannerTrans) {
    // Counts hidden children too, so an index always means the same position in the holder.
    int index = 0;
    for (engine::SceneObject* banner : bannerTrans->Children()) {
      banner->SetActive(shown(*banner, index));
      ++index;
    }
  }
  if (engine::SceneObject* panel = dialog.Get()) {
    // Ends a scale tween left from an earlier opening, so two never drive the same panel.
    JVT::Common::DOTweenManager::KillAllTween(panel);
    JVT::Common::DOTweenManager::TweenScale(panel, kOpeningScale, 1.0f, kOpeningSeconds)
        .SetEase(tween::Ease::OutBack);
  }
  timer->Start(kCountdownSeconds, true);
}

void RewardAdsPrompt::Tick(int time) {
  if (runAdsText) runAdsText->text = "Video starting in " + std::to_string(time) + "...";
}

void RewardAdsPrompt::EndStep() {
  // Hidden first, so OnCountEnded already finds IsOpen false.
  Hide();
  OnCountEnded();
}

void RewardAdsPrompt::RunStep() {
  Hide();
  // OnCountEnded is not called directly here; the start goes through the timer, with true where
  // CloseStep passes false.
  timer->Stop(true);
}

void RewardAdsPrompt::CloseStep() {
  Hide();
  timer->Stop(false);
  OnClosedByPlayer();
}

void RewardAdsPrompt::Hide() {
  SetShown(blockArea, false);
  SetShown(dialog, false);
  SetShown(bannerTrans, false);
}

}  // namespace JVT::Ads
