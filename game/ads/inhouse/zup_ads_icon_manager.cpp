/*
 * Fills a row with icon items, from the server's ads when they are ready and from the fixed
 * defaults otherwise. OnStart builds the row once and rebuilds it each time UpdateAdsAssets is
 * raised. Every rebuild starts with Clear, so old and new items do not mix.
 */
#include "game/ads/inhouse/zup_ads_icon_manager.h"

#include <utility>

#include "game/ads/ads_manager.h"
#include "game/ads/inhouse/item_icon_cross_promo.h"
#include "game/ads/inhouse/zup_ads_manager.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

namespace JVT::Ads::CrossPromo {

void ZupAdsIconManager::OnStart() {
  itemIcons.clear();
  if (ZupAdsManager* inventory = AdsManager::Instance()->ZupAdsControl())
    Listen(inventory->UpdateAdsAssets, &ZupAdsIconManager::InitListIcons);
  InitListIcons();
}

void ZupAdsIconManager::InitListIcons() {
  Clear();
  ZupAdsManager* inventory = AdsManager::Instance()->ZupAdsControl();
  if (!inventory || !inventory->IsAdsAssetsAble() || !inventory->ListAdAssets()) {
    LoadDefault();
    return;
  }
  if (adding) StopRoutine(adding);
  adding = StartRoutine(AddAdIcons());
}

engine::Routine ZupAdsIconManager::AddAdIcons() {
  co_await engine::Wait::RealSeconds(0.1);
  // The manager is looked up again because it may have gone during the wait.
  ZupAdsManager* inventory = AdsManager::Instance()->ZupAdsControl();
  if (!inventory || !inventory->ListAdAssets()) co_return;
  for (const std::unique_ptr<AdAsset>& entry : *inventory->ListAdAssets()) {
    if (itemIcons.size() >= kMaxIcons) break;
    AddItem(entry->Icon(), entry->UrlGame());
  }
}

void ZupAdsIconManager::Clear() {
  // The routine is stopped before the items go, or it could add icons to a row that was just
  // emptied.
  if (adding) StopRoutine(adding);
  adding = {};
  for (engine::Ref<ItemIconCrossPromo>& item : itemIcons) {
    // An item may already be gone, so the reference is checked; the whole object is destroyed, not
    // just the component.
    if (item) engine::World::Destroy(item->Owner());
  }
  itemIcons.clear();
}

void ZupAdsIconManager::LoadDefault() {
  // With three icons and two links, the third icon gets an empty link. kMaxIcons limits the ad row
  // only, not this one.
  for (std::size_t i = 0; i < defaultIcons.size(); ++i)
    AddItem(defaultIcons[i], i < defaultLink.size() ? defaultLink[i] : std::string());
}

ItemIconCrossPromo* ZupAdsIconManager::AddItem(engine::Sprite* icon, std::string url) {
  if (!itemPre || !contentIcons) return nullptr;
  engine::SceneObject* object = engine::World::Instantiate(itemPre, contentIcons.Get());
  auto* item = object ? object->GetComponent<ItemIconCrossPromo>() : nullptr;
  if (!item) return nullptr;
  item->InitializeItem(icon, std::move(url));
  itemIcons.emplace_back(item);
  return item;
}

}  // namespace JVT::Ads::CrossPromo
