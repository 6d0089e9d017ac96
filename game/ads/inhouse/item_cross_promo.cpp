/*
 * Ties an icon to the app its sprite is named after and leaves for that app on a tap. InitItem has
 * to run first, as it sets the id and subscribes to the button.
 */
#include "game/ads/inhouse/item_cross_promo.h"

#include "game/ads/inhouse/leave_game.h"
#include "game/ads/inhouse/zup_ads_manager.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

void ItemCrossPromo::InitItem(engine::Sprite* img) {
  if (icon) icon->sprite = img;
  packageName = img ? img->name : std::string();
  if (buttonIcon) click = buttonIcon->onClick.Subscribe(this, &ItemCrossPromo::OnIconClick);
}

void ItemCrossPromo::OnIconClick() {
  if (packageName.empty()) return;
  JVT::Ads::LeaveGame::OpenApp(packageName, StorePage(packageName));
}

std::string ItemCrossPromo::StorePage(std::string_view packageName) {
  const JVT::Ads::ZupAdsConfig* config = JVT::Ads::ZupAdsManager::Config();
  // An empty page still lets an installed app start, because the page is used only when launching
  // fails.
  if (!config || config->storeHost.empty()) return {};
  std::string page(PlayStoreUrl);
  // The 3 is the length of "{0}": the id "org.example.app" gives
  // "/store/apps/details?id=org.example.app".
  page.replace(page.find("{0}"), 3, packageName);
  return config->storeHost + page;
}
