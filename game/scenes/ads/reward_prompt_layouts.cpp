#include "game/scenes/ads/reward_prompt_layouts.h"

#include <string>

#include "game/ads/reward_interstitial_popup.h"
#include "game/ads/rewarded_ads_dialog_old.h"
#include "game/common/packaged_templates.h"
#include "game/menu/unlock_level_inter_reward_controller.h"
#include "game/scenes/scene_layout.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/text.h"

using engine::SceneObject;

namespace {

// Above the menus and their fader, below the connectivity notice and the ads themselves.
constexpr int kPromptCanvasOrder = 60;
constexpr engine::Color kBackdrop{0.05f, 0.05f, 0.15f, 0.6f};
constexpr engine::Color kInk{0.16f, 0.2f, 0.45f, 1};
constexpr const char* kThemes[] = {"Animals", "Ocean"};

engine::Text* AddCountdown(SceneObject* dialog) {
  auto* text =
      SceneLayout::Centred("runAdsText", dialog, {0, -170}, {900, 110})->AddComponent<engine::Text>();
  text->text = "Video starting in 5...";
  text->fontSize = 60;
  text->bold = true;
  text->color = kInk;
  text->raycastTarget = false;
  return text;
}

// One picture per theme in the holder: the prompt shows the one its caller names.
SceneObject* AddBanners(SceneObject* dialog) {
  SceneObject* holder = SceneLayout::Centred("bannerTrans", dialog, {0, 90}, {560, 380});
  for (const char* theme : kThemes) {
    SceneObject* banner = SceneLayout::FullScreen(theme, holder);
    engine::Sprite* thumbnail =
        engine::Resources::Load<engine::Sprite>(std::string("Sprites/Themes/") + theme + "/thumbnail.png");
    SceneLayout::AddImage(banner, thumbnail)->raycastTarget = false;
  }
  return holder;
}

template <typename Prompt>
Prompt* BuildPrompt(SceneObject* root) {
  root->AddComponent<engine::Canvas>()->sortingOrder = kPromptCanvasOrder;
  auto* prompt = root->AddComponent<Prompt>();
  SceneObject* block = SceneLayout::FullScreen("blockArea", root, 200);
  SceneLayout::AddImage(block, nullptr, kBackdrop);
  SceneObject* dialog = SceneLayout::Centred("dialog", root, {0, 0}, {1100, 760});
  SceneLayout::AddImage(dialog, SceneLayout::UISprite("popup_frame.png"));
  prompt->blockArea = block;
  prompt->dialog = dialog;
  prompt->bannerTrans = AddBanners(dialog);
  prompt->runAdsText = AddCountdown(dialog);
  prompt->runAdsBtn = SceneLayout::AddButton(SceneLayout::Centred("runAdsBtn", dialog, {0, -330}, {220, 220}),
                                             SceneLayout::UISprite("button_play.png"));
  prompt->closeBtn =
      SceneLayout::AddButton(SceneLayout::Place("closeBtn", dialog, {1, 1}, {-40, -40}, {170, 170}),
                             SceneLayout::UISprite("button_close.png"));
  return prompt;
}

}  // namespace

void RewardPromptLayouts::Register() {
  JVT::Common::PackagedTemplates::Register(
      {JVT::Ads::RewardInterstitialPopup::ScreenName, [](SceneObject* parent) {
         SceneObject* root = engine::World::CreateUIObject("RewardInterPopup", parent);
         BuildPrompt<JVT::Ads::RewardInterstitialPopup>(root);
         auto* unlock = root->AddComponent<UnlockLevelInterRewardController>();
         unlock->nextCreatureImage = SceneLayout::AddImage(
             SceneLayout::Place("nextCreatureImage", root->Find("dialog"), {0, 1}, {150, -150}, {220, 220}),
             nullptr);
         return root;
       }});
  JVT::Common::PackagedTemplates::Register(
      {JVT::Ads::RewardedAdsDialogOld::ScreenName, [](SceneObject* parent) {
         SceneObject* root = engine::World::CreateUIObject("RewardedAdsCanvas", parent);
         auto* dialog = BuildPrompt<JVT::Ads::RewardedAdsDialogOld>(root);
         dialog->orderInLayer = kPromptCanvasOrder;
         return root;
       }});
}
