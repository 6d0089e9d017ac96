/*
 * Puts the cross-promotion rows under the container that arrives with the parents' area's event,
 * unless the container already has children, so reopening the area adds no second set, or the
 * settings are missing or block ads.
 */
#include "game/ads/inhouse/more_from_the_makers.h"

#include "game/ads/inhouse/zup_ads_config.h"
#include "game/ads/inhouse/zup_ads_manager.h"
#include "game/parents/parents_panel.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

namespace JVT::Ads::CrossPromo {

void MoreFromTheMakers::OnCreate() {
  // The listener has to outlive scene changes, since it is added only once, here.
  Owner()->DontDestroyOnLoad();
  Listen(ParentsPanel::OnShowMoreFromTheMakers, &MoreFromTheMakers::Fill);
}

void MoreFromTheMakers::Fill(engine::SceneObject* container) {
  if (!container || container->ChildCount() > 0 || !rows) return;
  const ZupAdsConfig* config = ZupAdsManager::Config();
  if (!config || config->IsBlockAds()) return;
  engine::World::Instantiate(rows, container);
}

}  // namespace JVT::Ads::CrossPromo
