/*
 * Shows the banner of the first ad in the in-house list and sends a tap to that ad's link. Picture
 * and link are filled in when the component is enabled and again when UpdateAdsAssets is raised,
 * so a banner enabled before the downloads finish catches up later.
 */
#include "game/ads/inhouse/native_cross_promo.h"

#include "game/ads/ads_manager.h"
#include "game/ads/const_value.h"
#include "game/ads/inhouse/leave_game.h"
#include "game/ads/inhouse/zup_ads_manager.h"
#include "game/ads/inhouse/zup_ads_networking.h"
#include "game/analytics/ga_manager.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

namespace JVT::Ads::CrossPromo {

void NativeCrossPromo::OnEnable() {
  InitNativeAds();
}

void NativeCrossPromo::OnStart() {
  if (btn) Listen(btn->onClick, &NativeCrossPromo::OnClickIcon);
  if (ZupAdsManager* inventory = AdsManager::Instance()->ZupAdsControl())
    Listen(inventory->UpdateAdsAssets, &NativeCrossPromo::InitNativeAds);
}

void NativeCrossPromo::InitNativeAds() {
  FirebaseLib::FA::GAManager::Instance()->TrackShowNative();
  ZupAdsManager* inventory = AdsManager::Instance()->ZupAdsControl();
  if (!inventory || !inventory->IsAdsAssetsAble() || !inventory->ListAdAssets() ||
      inventory->ListAdAssets()->empty())
    return;
  const AdAsset& first = *inventory->ListAdAssets()->front();
  // The list counts as ready as soon as one of its ads is, so the first may still lack a banner;
  // the picture already shown then stays.
  if (icon && first.Banner()) icon->sprite = first.Banner();
  url = first.UrlGame();
}

void NativeCrossPromo::OnClickIcon() {
  if (url.empty()) return;
  LeaveGame::OpenUrl(url);
  ZupAdsNetworking::PostData(std::string(ConstValue::AdClick), nullptr);
  FirebaseLib::FA::GAManager::Instance()->TrackClickNative();
}

}  // namespace JVT::Ads::CrossPromo
