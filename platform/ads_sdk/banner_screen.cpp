/*
 * Builds the strip for one banner in a single pass: a root canvas, a coloured band that takes the
 * taps, then the picture and the label on it. Sizes arrive in window pixels and are turned into
 * canvas units first. The strip holds its banner weakly, so it never keeps the banner alive, and
 * owns the sprites its images point to.
 */
#include "platform/ads_sdk/banner_screen.h"

#include <algorithm>

#include "platform/ads_sdk/ad_look.h"
#include "platform/ads_sdk/sdk_internals.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace ads_sdk {

BannerScreen* BannerScreen::Open(std::shared_ptr<BannerView> banner, const Creative& creative,
                                 AdSize /*size*/, AdPosition position, float widthPixels,
                                 float heightPixels) {
  engine::SceneObject* root = AdLook::TopCanvas("sdkBanner", AdLook::kBannerOrder);
  auto* screen = root->AddComponent<BannerScreen>();
  screen->banner = banner;
  // Pixels to canvas units, as many as the window shows.
  const auto* canvas = root->GetComponent<engine::Canvas>();
  const float canvasHeight = canvas ? canvas->Size().y : 1080.0f;
  // With a canvas 1080 units high on a window of 2160 pixels the factor is 0.5, so a strip of 300
  // pixels is 150 units high. The max avoids dividing by a window height of 0.
  const float toCanvas = canvasHeight / static_cast<float>(std::max(1, engine::Screen::Height()));
  const engine::Vec2 strip{widthPixels * toCanvas, heightPixels * toCanvas};
  const bool bottom = position == AdPosition::Bottom;
  // Shifting the centre by half the strip's height sets the band flush with the window's edge.
  engine::SceneObject* band = AdLook::Place("sdkBannerStrip", root, {0.5f, bottom ? 0.0f : 1.0f},
                                            {0, bottom ? strip.y / 2 : -strip.y / 2}, strip);
  // The pill is drawn in pixels, not canvas units, and at least 8 each way so that a tiny strip
  // still has a texture.
  screen->sprites.push_back(AdLook::Pill(std::max(8, static_cast<int>(widthPixels)),
                                         std::max(8, static_cast<int>(heightPixels)), AdLook::kDisc,
                                         AdLook::kRim));
  auto* background = band->AddComponent<engine::Image>();
  background->sprite = screen->sprites.back().get();
  auto* button = band->AddComponent<engine::Button>();
  std::weak_ptr<BannerView> clicked = banner;
  screen->click = button->onClick.Subscribe([clicked] {
    if (std::shared_ptr<BannerView> target = clicked.lock()) SdkInternals::BannerClicked(target);
  });

  // A strip 100 units high gives an inset of 10 and an icon 80 wide, covering 20 to 100 from the
  // left.
  const float inset = strip.y * 0.1f;
  const float iconSide = strip.y - 2 * inset;
  // Without a readable picture the strip shows its label alone.
  if (std::unique_ptr<engine::Sprite> picture = AdLook::Picture(creative.picture)) {
    screen->sprites.push_back(std::move(picture));
    engine::SceneObject* icon =
        AdLook::Place("sdkBannerIcon", band, {0, 0.5f}, {strip.y / 2 + inset, 0}, {iconSide, iconSide});
    auto* image = icon->AddComponent<engine::Image>();
    image->sprite = screen->sprites.back().get();
    image->preserveAspect = true;
    image->raycastTarget = false;
  }
  // Moved right by half the strip's height to clear the icon: on a strip of 800 by 100 the words
  // get 600 units, from 150 to 750. The max keeps the width from going below 0 on a short strip.
  engine::SceneObject* words = AdLook::Place("sdkBannerLabel", band, {0.5f, 0.5f}, {strip.y / 2, 0},
                                             {std::max(0.0f, strip.x - 2 * strip.y), strip.y});
  AdLook::Label(words, creative.label, std::min(72.0f, strip.y * 0.5f), AdLook::kLabel);
  return screen;
}

}  // namespace ads_sdk
