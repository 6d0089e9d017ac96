/*
 * Builds three kinds of promotion content, shipped app icons, network ad icons and one banner,
 * either stacked under titles or as one sideways strip. Both arrangements share the helpers that
 * make icons and attach the promotion components, so they differ in containers and sizes. The
 * helpers create objects and fill component fields; choosing what to show is left to those
 * components. The strip is also handed over as a builder, to run later with a parent of its own.
 */
#include "game/scenes/ads/cross_promo_layout.h"

#include <string>

#include "game/ads/inhouse/cross_promo.h"
#include "game/ads/inhouse/item_cross_promo.h"
#include "game/ads/inhouse/item_icon_cross_promo.h"
#include "game/ads/inhouse/more_from_the_makers.h"
#include "game/ads/inhouse/native_cross_promo.h"
#include "game/ads/inhouse/zup_ads_icon_manager.h"
#include "game/scenes/scene_layout.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"

using engine::SceneObject;
using JVT::Ads::CrossPromo::ItemIconCrossPromo;
using JVT::Ads::CrossPromo::MoreFromTheMakers;
using JVT::Ads::CrossPromo::NativeCrossPromo;
using JVT::Ads::CrossPromo::ZupAdsIconManager;

namespace {

constexpr engine::Color kInk{0.16f, 0.2f, 0.45f, 1};
constexpr float kIconSize = 170;
constexpr float kBannerAspect = 16.0f / 9.0f;
constexpr float kStripIconSpacing = 20;
constexpr float kStripGroupSpacing = 40;
constexpr float kStripItemShare = 0.85f;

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
SceneObject* Icon(const std::string& name, SceneObject* parent, float size) {
  SceneObject* item = engine::World::CreateUIObject(name, parent);
  item->Rect().sizeDelta = {size, size};
  SceneLayout::AddImage(item, nullptr);
  item->AddComponent<engine::Button>();
  return item;
}

/// The apps that ship with the game, as icons in row.
void AddShippedApps(SceneObject* row, float iconSize) {
  auto* promo = row->AddComponent<CrossPromo>();
  promo->content = row;
  for (const char* app : CrossPromoLayout::kShippedApps) {
    SceneObject* item = Icon(app, row, iconSize);
    auto* entry = item->AddComponent<ItemCrossPromo>();
    entry->icon = item->GetComponent<engine::Image>();
    entry->buttonIcon = item->GetComponent<engine::Button>();
    // Pictures are pushed in the order the items are made, so the first picture and the first item
    // both stand for kShippedApps[0]. The id also names the file: org.pimbo.Ocean gives
    // org.pimbo.Ocean.png.
    promo->icons.push_back(SceneLayout::UISprite(std::string(app) + ".png"));
  }
}

/// The in-house network's ads as icons in row, the shipped apps while none is ready.
void AddAdIcons(SceneObject* row, float iconSize) {
  auto* icons = row->AddComponent<ZupAdsIconManager>();
  icons->contentIcons = row;
  // iconSize is captured by value because the builder is kept in itemPre and can run after this
  // function has returned.
  icons->itemPre = {"zupAdIcon", [iconSize](SceneObject* parent) {
                      SceneObject* item = Icon("zupAdIcon", parent, iconSize);
                      auto* entry = item->AddComponent<ItemIconCrossPromo>();
                      entry->icon = item->GetComponent<engine::Image>();
                      entry->btn = item->GetComponent<engine::Button>();
                      return item;
                    }};
  for (const char* app : CrossPromoLayout::kShippedApps) {
    icons->defaultIcons.push_back(SceneLayout::UISprite(std::string(app) + ".png"));
    // Each app adds one picture and one link, so the two lists stay equally long and an index
    // means the same app in both.
    icons->defaultLink.push_back(ItemCrossPromo::StorePage(app));
  }
}

void AddNativeBanner(SceneObject* banner) {
  auto* native = banner->AddComponent<NativeCrossPromo>();
  native->icon = SceneLayout::AddImage(banner, SceneLayout::UISprite("panel_frame.png"));
  native->btn = banner->AddComponent<engine::Button>();
}

/// A row of the strip, as wide as its items.
SceneObject* StripGroup(const std::string& name, SceneObject* line, float height) {
  SceneObject* group = engine::World::CreateUIObject(name, line);
  group->Rect().sizeDelta = {0, height};
  group->AddComponent<engine::LayoutGroup>()->spacing = kStripIconSpacing;
  return group;
}

}  // namespace

// The offsets count from the top of the root and are fixed, so a taller row or another title means
// moving everything below it.
SceneObject* CrossPromoLayout::Build(SceneObject* parent) {
  SceneObject* root = SceneLayout::FullScreen("crossPromoRows", parent);
  Title(root, "More games", -80);
  AddShippedApps(Row("crossPromoApps", root, -200), kIconSize);
  Title(root, "New from Pimbo", -320);
  AddAdIcons(Row("zupAdsIcons", root, -450), kIconSize);
  AddNativeBanner(SceneLayout::Place("nativeCrossPromo", root, {0.5f, 1}, {0, -760}, {640, 360}));
  return root;
}

// Reads the parent's height once, so the parent must have its size before this call, and a later
// resize does not change the items. A parent 200 high gives items of 200 x 0.85 = 170 and a banner
// 170 x 16 / 9, about 302, wide.
SceneObject* CrossPromoLayout::BuildStrip(SceneObject* parent) {
  // Items a little smaller than the strip, so that one cut by its edge shows there is more.
  const float height = parent->LocalRect().height * kStripItemShare;
  SceneObject* strip = SceneLayout::FullScreen("crossPromoStrip", parent);
  // A clear target, so a drag that starts between two icons still scrolls the strip.
  SceneLayout::AddImage(strip, nullptr, engine::Color::Clear());
  strip->AddComponent<engine::Mask>();
  SceneObject* line = engine::World::CreateUIObject("crossPromoLine", strip);
  // Anchored and pivoted at the strip's left middle, the line grows to the right from its first
  // icon; a centred pivot would spread it past both ends.
  line->Rect().anchorMin = line->Rect().anchorMax = {0, 0.5f};
  line->Rect().pivot = {0, 0.5f};
  line->Rect().sizeDelta = {0, height};
  line->AddComponent<engine::LayoutGroup>()->spacing = kStripGroupSpacing;
  // The strip is the window and the line is what moves behind it; the mask on the strip cuts off
  // what lies outside.
  auto* scroll = strip->AddComponent<engine::ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  scroll->content = line;
  scroll->viewport = strip;
  AddShippedApps(StripGroup("crossPromoApps", line, height), height);
  AddAdIcons(StripGroup("zupAdsIcons", line, height), height);
  SceneObject* banner = engine::World::CreateUIObject("nativeCrossPromo", line);
  banner->Rect().sizeDelta = {height * kBannerAspect, height};
  AddNativeBanner(banner);
  return strip;
}

void CrossPromoLayout::OfferToParentsArea() {
  auto* offer = engine::World::CreateObject("MoreFromTheMakers")->AddComponent<MoreFromTheMakers>();
  // Hands over the function without calling it: the strip is built when the receiver runs it,
  // inside the parent passed then.
  offer->rows = {"crossPromoStrip", &CrossPromoLayout::BuildStrip};
}
