/*
 * Each update checks for the A key and, when the dialog can be built, opens it with banner 0 and
 * logs the answer.
 */
#include "game/ads/test_ads.h"

#include "game/ads/rewarded_ads_dialog_old.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/log.h"

namespace JVT::Ads {

void TestAds::OnUpdate() {
  if (!engine::Input::KeyDown("a")) return;
  if (RewardedAdsDialogOld* dialog = RewardedAdsDialogOld::Instance()) {
    dialog->OpenDialog([](bool accepted) { engine::Log::Debug(accepted ? "show ads" : "No thanks"); }, 0);
  }
}

}  // namespace JVT::Ads
