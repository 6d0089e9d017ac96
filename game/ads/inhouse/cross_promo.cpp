/*
 * Pairs children and icons by index up to the shorter list: five children and three icons fill
 * three items.
 */
#include "game/ads/inhouse/cross_promo.h"

#include "game/ads/inhouse/item_cross_promo.h"
#include "platform/engine/core/scene_object.h"

void CrossPromo::OnStart() {
  if (!content) return;
  const std::vector<engine::SceneObject*>& items = content->Children();
  for (std::size_t i = 0; i < items.size() && i < icons.size(); ++i) {
    if (auto* item = items[i]->GetComponent<ItemCrossPromo>()) item->InitItem(icons[i]);
  }
}
