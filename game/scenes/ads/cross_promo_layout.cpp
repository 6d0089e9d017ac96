#include "game/scenes/ads/cross_promo_layout.h"

#include <string>

#include "game/ads/inhouse/cross_promo.h"
#include "game/ads/inhouse/item_cross_promo.h"
#include "game/ads/inhouse/item_icon_cross_promo.h"
#include "game/ads/inhouse/native_cross_promo.h"
#include "game/ads/inhouse/zup_ads_icon_manager.h"
#include "game/scenes/scene_layout.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/text.h"

using engine::SceneObject;
using JVT::Ads::CrossPromo::ItemIconCrossPromo;
using JVT::Ads::CrossPromo::NativeCrossPromo;
using JVT::Ads::CrossPromo::ZupAdsIconManager;

namespace {

constexpr engine::Color kInk{0.16f, 0.2f, 0.45f, 1};
constexpr float kIconSize = 170;

SceneObject* Row(const std::string& name, SceneObject* parent, float y) {
  SceneObject* row = SceneLayout::Place(name, parent, {0.5f, 1}, {0, y}, {900, kIconSize});
  auto* layout = row->AddComponent<engine::LayoutGroup>();
  layout->spacing = 40;
  return row;
}

void Title(SceneObject* parent, const std::string& text, float y) {
  auto* label = SceneLayout::Place("crossPromoTitle", parent, {0.5f, 1}, {0, y}, {900, 70})
                    ->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = 48;
  label->bold = true;
  label->color = kInk;
  label->raycastTarget = false;
}

/// One icon with a button; the row's layout places it.
SceneObject* Icon(const std::string& name, SceneObject* parent) {
  SceneObject* item = engine::World::CreateUIObject(name, parent);
  item->Rect().sizeDelta = {kIconSize, kIconSize};
  SceneLayout::AddImage(item, nullptr);
  item->AddComponent<engine::Button>();
  return item;
}

void BuildShippedRow(SceneObject* root) {
  Title(root, "More games", -80);
  SceneObject* row = Row("crossPromoApps", root, -200);
  auto* promo = root->AddComponent<CrossPromo>();
  promo->content = row;
  for (const char* app : CrossPromoLayout::kShippedApps) {
    SceneObject* item = Icon(app, row);
    auto* entry = item->AddComponent<ItemCrossPromo>();
    entry->icon = item->GetComponent<engine::Image>();
    entry->buttonIcon = item->GetComponent<engine::Button>();
    promo->icons.push_back(SceneLayout::UISprite(std::string(app) + ".png"));
  }
}

void BuildAdIconRow(SceneObject* root) {
  Title(root, "New from Pimbo", -320);
  SceneObject* row = Row("zupAdsIcons", root, -450);
  auto* icons = row->AddComponent<ZupAdsIconManager>();
  icons->contentIcons = row;
  icons->itemPre = {"zupAdIcon", [](SceneObject* parent) {
                      SceneObject* item = Icon("zupAdIcon", parent);
                      auto* entry = item->AddComponent<ItemIconCrossPromo>();
                      entry->icon = item->GetComponent<engine::Image>();
                      entry->btn = item->GetComponent<engine::Button>();
                      return item;
                    }};
  for (const char* app : CrossPromoLayout::kShippedApps) {
    icons->defaultIcons.push_back(SceneLayout::UISprite(std::string(app) + ".png"));
    icons->defaultLink.push_back(ItemCrossPromo::StorePage(app));
  }
}

void BuildNativeBanner(SceneObject* root) {
  SceneObject* banner = SceneLayout::Place("nativeCrossPromo", root, {0.5f, 1}, {0, -760}, {640, 360});
  auto* native = banner->AddComponent<NativeCrossPromo>();
  native->icon = SceneLayout::AddImage(banner, SceneLayout::UISprite("panel_frame.png"));
  native->btn = banner->AddComponent<engine::Button>();
}

}  // namespace

SceneObject* CrossPromoLayout::Build(SceneObject* parent) {
  SceneObject* root = SceneLayout::FullScreen("crossPromoRows", parent);
  BuildShippedRow(root);
  BuildAdIconRow(root);
  BuildNativeBanner(root);
  return root;
}
