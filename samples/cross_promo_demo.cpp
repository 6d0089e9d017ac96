/*
 * Builds a screen with the cross-promotion panel on it, two buttons that ask the in-house ad
 * control for an interstitial or a rewarded video, and a way back to the demo scene. Register
 * hands Build to the World under kName, and the link made by AddLink loads that same name, so the
 * two stay matched through the constant. The ad buttons share one layout helper and differ in the
 * callback they are given.
 */
#include "samples/cross_promo_demo.h"

#include <functional>
#include <string>

#include "game/ads/ads_manager.h"
#include "game/ads/inhouse/zup_ads_manager.h"
#include "game/parents/parental_gate.h"
#include "game/scenes/ads/cross_promo_layout.h"
#include "game/scenes/parents/parents_layouts.h"
#include "game/scenes/scene_layout.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

using engine::SceneObject;

namespace {

constexpr engine::Color kInk{0.16f, 0.2f, 0.45f, 1};

// Anchored to the parent's bottom centre and shifted 40 down, so the caption hangs under the
// button whatever the button's size. It is no raycast target, so it takes no presses itself.
void Label(SceneObject* parent, const std::string& text) {
  auto* label =
      SceneLayout::Place("Label", parent, {0.5f, 0}, {0, -40}, {400, 60})->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = 36;
  label->color = kInk;
  label->raycastTarget = false;
}

void ShowButton(SceneObject* canvas, const std::string& name, float x, const std::string& caption,
                std::function<void()> show) {
  // Beside the panel in a landscape window; in a portrait one the panel takes the whole width
  // and the buttons would stand past the right edge, so they go beneath it.
  const bool portrait = engine::Screen::Aspect() < 1;
  // The same x serves both layouts because it is an offset from the anchor: with -170 and 170 the
  // centres are 340 apart, which leaves a gap of 160 between buttons 180 wide.
  SceneObject* object = portrait ? SceneLayout::Place(name, canvas, {0.5f, 0}, {x, 160}, {180, 180})
                                 : SceneLayout::Place(name, canvas, {0.78f, 0.5f}, {x, -60}, {180, 180});
  engine::Button* button = SceneLayout::AddButton(object, SceneLayout::UISprite("button_play.png"));
  button->Listen(button->onClick, std::move(show));
  Label(object, caption);
}

void Build() {
  engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>()->backgroundColor = {0.55f, 0.8f,
                                                                                                 0.95f, 1};
  SceneObject* canvas = engine::World::CreateUIObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  SceneObject* panel = SceneLayout::Place("crossPromoPanel", canvas, {0.3f, 0.5f}, {0, 0}, {1000, 1020});
  SceneLayout::AddImage(panel, SceneLayout::UISprite("popup_frame.png"))->preserveAspect = false;
  CrossPromoLayout::Build(panel);
  // Every way out of the demo, as out of the game, asks a grown-up first.
  if (!ParentalGate::Instance()) BuildParentsArea();
  // Looks the control up at each press instead of keeping a pointer taken while the scene was
  // being built.
  auto zup = [] { return JVT::Ads::AdsManager::Instance()->ZupAdsControl(); };
  ShowButton(canvas, "zupShowInter", -170, "interstitial", [zup] {
    if (!zup()->ShowInterstitial(nullptr))
      engine::Log::Warning("Cross-promotion demo: no in-house ad to show");
  });
  ShowButton(canvas, "zupShowVideo", 170, "rewarded video", [zup] {
    if (!zup()->ShowRewardVideo(nullptr, nullptr))
      engine::Log::Warning("Cross-promotion demo: no in-house ad to show");
  });
  SceneObject* back = SceneLayout::Place("backButton", canvas, {0, 1}, {120, -120}, {160, 160});
  engine::Button* button = SceneLayout::AddButton(back, SceneLayout::UISprite("button_back.png"));
  // The literal must match the name under which the demo scene registers itself, DemoScene::kName.
  button->Listen(button->onClick, [] { engine::World::LoadScene("Demo"); });
}

}  // namespace

// Build is passed uncalled; registering creates no objects.
void CrossPromoDemo::Register() {
  engine::World::RegisterScene(kName, Build);
}

void CrossPromoDemo::AddLink(SceneObject* canvas) {
  SceneObject* link = SceneLayout::Place("Link Cross promo", canvas, {0, 0.5f}, {90, 300}, {140, 140});
  engine::Button* button = SceneLayout::AddButton(link, SceneLayout::UISprite("org.pimbo.Ocean.png"));
  button->Listen(button->onClick, [] { engine::World::LoadScene(CrossPromoDemo::kName); });
}
