/*
 * Builds the prompt from its packaged screen on first request and turns its two endings into one
 * answer, true or false. Instance must succeed before OpenDialog can be called; OpenDialog stores
 * the callback that OnCountEnded or OnClosedByPlayer later calls.
 */
#include "game/ads/rewarded_ads_dialog_old.h"

#include "game/common/load_source.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"

namespace JVT::Ads {

// A failed attempt leaves _instance empty, so the next call loads and instantiates again.
RewardedAdsDialogOld* RewardedAdsDialogOld::Instance() {
  if (_instance) return _instance.Get();
  const engine::Template* screen = JVT::Common::LoadSource::LoadObject<engine::Template>(ScreenName);
  if (!screen) {
    engine::Log::Error(std::string("RewardedAdsDialogOld: no packaged screen \"") + ScreenName + "\"");
    return nullptr;
  }
  engine::SceneObject* root = engine::World::Instantiate(*screen, nullptr);
  _instance = root ? root->GetComponentInChildren<RewardedAdsDialogOld>() : nullptr;
  if (!_instance) {
    engine::Log::Error(std::string("RewardedAdsDialogOld: \"") + ScreenName + "\" carries no dialog");
    return nullptr;
  }
  // The canvas has one drawing order; the sorting layer is a name kept for the record.
  if (auto* canvas = root->GetComponent<engine::Canvas>()) canvas->sortingOrder = _instance->orderInLayer;
  _instance->Setup();
  return _instance.Get();
}

void RewardedAdsDialogOld::OpenDialog(std::function<void(bool)> onComplete_, int bannerOption) {
  onComplete = std::move(onComplete_);
  // The predicate accepts just the child whose index equals bannerOption: with 0, index 0 passes
  // and index 1 does not.
  Open([bannerOption](engine::SceneObject&, int index) { return index == bannerOption; });
}

void RewardedAdsDialogOld::OnCountEnded() {
  if (onComplete) onComplete(true);
}

void RewardedAdsDialogOld::OnClosedByPlayer() {
  if (onComplete) onComplete(false);
}

}  // namespace JVT::Ads
