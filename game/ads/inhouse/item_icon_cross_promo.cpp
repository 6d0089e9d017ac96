/*
 * Opens a supplied link on a tap and reports showings and clicks to analytics.
 */
#include "game/ads/inhouse/item_icon_cross_promo.h"

#include <utility>

#include "game/ads/inhouse/leave_game.h"
#include "game/analytics/ga_manager.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

namespace JVT::Ads::CrossPromo {

void ItemIconCrossPromo::InitializeItem(engine::Sprite* icon_, std::string url_) {
  if (icon) icon->sprite = icon_;
  url = std::move(url_);
}

void ItemIconCrossPromo::OnClickIcon() {
  if (url.empty()) return;
  LeaveGame::OpenUrl(url);
  // Tracked once the link has been passed to the parental gate, whatever the gate's answer.
  FirebaseLib::FA::GAManager::Instance()->TrackClickIcons();
}

void ItemIconCrossPromo::OnEnable() {
  // Counts a showing each time the component is enabled, even if InitializeItem has not yet
  // supplied an icon.
  FirebaseLib::FA::GAManager::Instance()->TrackShowIcons();
}

void ItemIconCrossPromo::OnStart() {
  if (btn) Listen(btn->onClick, &ItemIconCrossPromo::OnClickIcon);
}

}  // namespace JVT::Ads::CrossPromo
