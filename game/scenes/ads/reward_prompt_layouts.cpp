/*
 * Builds the two prompts that announce a video and registers them by screen name. One template
 * makes the shared part, a canvas, a backdrop and a dialog with theme pictures, countdown, run and
 * close buttons, and fills the fields of whichever prompt component it is given. Most pieces start
 * at provisional places; a reflow callback works out their real positions from the canvas size.
 * One of the two prompts then gets an extra picture and a controller.
 */
#include "game/scenes/ads/reward_prompt_layouts.h"

#include <algorithm>
#include <string>

#include "game/ads/reward_interstitial_popup.h"
#include "game/ads/rewarded_ads_dialog_old.h"
#include "game/common/packaged_templates.h"
#include "game/menu/unlock_level_inter_reward_controller.h"
#include "game/scenes/layout_reflow.h"
#include "game/scenes/scene_layout.h"
#include "platform/engine/core/ref.h"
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
// Each name serves as the banner object's name and as the folder of its thumbnail, so an entry
// needs a matching folder under Sprites/Themes.
constexpr const char* kThemes[] = {"Animals", "Ocean"};
constexpr engine::Vec2 kDialogSize{1100, 760};
constexpr float kRunButton = 220;
// The run button stands this far out of the dialog's foot, the close button out of its corner.
constexpr float kRunBelow = 60;
// Follows from the close button's own numbers: half of its 170 less the 40 it is set in from the
// corner is 45. Change them together.
constexpr float kCloseOut = 45;
constexpr float kCountdownHeight = 110;

engine::Text* AddCountdown(SceneObject* dialog) {
  auto* text = SceneLayout::Centred("runAdsText", dialog, {0, 0}, {900, kCountdownHeight})
                   ->AddComponent<engine::Text>();
  text->text = "Video starting in 5...";
  text->fontSize = 60;
  text->bold = true;
  text->color = kInk;
  text->raycastTarget = false;
  return text;
}

// One picture per theme in the holder: the prompt shows the one its caller names.
SceneObject* AddBanners(SceneObject* dialog) {
  SceneObject* holder = SceneLayout::Centred("bannerTrans", dialog, {0, 0}, {560, 380});
  for (const char* theme : kThemes) {
    SceneObject* banner = SceneLayout::FullScreen(theme, holder);
    engine::Sprite* thumbnail =
        engine::Resources::Load<engine::Sprite>(std::string("Sprites/Themes/") + theme + "/thumbnail.png");
    SceneLayout::AddImage(banner, thumbnail)->raycastTarget = false;
  }
  return holder;
}

struct PromptParts {
  engine::Ref<SceneObject> dialog, banner, countdown, run;
};

// The dialog as large as the window allows up to its own size; the run button at its foot,
// the countdown above it, the theme's picture in what is left.
void LayOutPrompt(const PromptParts& parts, engine::Vec2 canvas) {
  const float margin = SceneLayout::kEdgeMargin;
  // The overhang is subtracted twice although it is on one side, because the dialog stays centred.
  const engine::Vec2 size{std::min(kDialogSize.x, canvas.x - 2 * (margin + kCloseOut)),
                          std::min(kDialogSize.y, canvas.y - 2 * (margin + kRunBelow))};
  parts.dialog->Rect().sizeDelta = size;
  const float bottom = -size.y / 2;
  const float run = bottom + kRunButton / 2 - kRunBelow;
  SceneLayout::Move(parts.run.Get(), {0.5f, 0.5f}, {0, run}, {kRunButton, kRunButton});
  const float countdown = run + kRunButton / 2 + 10 + kCountdownHeight / 2;
  SceneLayout::Move(parts.countdown.Get(), {0.5f, 0.5f}, {0, countdown}, {size.x - 100, kCountdownHeight});
  const float bannerTop = size.y / 2 - 40;
  const float bannerBottom = countdown + kCountdownHeight / 2 + 15;
  // At the full height of 760 the run button is centred at -330 and the countdown at -155, so the
  // picture has from -85 to 340, 425 units, and is held at 380 by 560. At a height of 600 the room
  // is 265, and the picture becomes 265 high and about 390 wide.
  const float height = std::min(380.0f, bannerTop - bannerBottom);
  SceneLayout::Move(parts.banner.Get(), {0.5f, 0.5f}, {0, (bannerTop + bannerBottom) / 2},
                    {height * 560 / 380, height});
}

// Relies on the two prompt types having fields of the same names, not on a common base class.
template <typename Prompt>
Prompt* BuildPrompt(SceneObject* root) {
  root->AddComponent<engine::Canvas>()->sortingOrder = kPromptCanvasOrder;
  auto* prompt = root->AddComponent<Prompt>();
  SceneObject* block = SceneLayout::FullScreen("blockArea", root, 200);
  SceneLayout::AddImage(block, nullptr, kBackdrop);
  SceneObject* dialog = SceneLayout::Centred("dialog", root, {0, 0}, kDialogSize);
  engine::Image* frame = SceneLayout::AddImage(dialog, SceneLayout::UISprite("popup_frame.png"));
  // Sliced, so the corners keep their size while the reflow changes the dialog's.
  frame->type = engine::Image::Type::Sliced;
  frame->preserveAspect = false;
  frame->sliceBorder = {110, 110};
  prompt->blockArea = block;
  prompt->dialog = dialog;
  prompt->bannerTrans = AddBanners(dialog);
  prompt->runAdsText = AddCountdown(dialog);
  prompt->runAdsBtn =
      SceneLayout::AddButton(SceneLayout::Centred("runAdsBtn", dialog, {0, 0}, {kRunButton, kRunButton}),
                             SceneLayout::UISprite("button_play.png"));
  prompt->closeBtn =
      SceneLayout::AddButton(SceneLayout::Place("closeBtn", dialog, {1, 1}, {-40, -40}, {170, 170}),
                             SceneLayout::UISprite("button_close.png"));
  PromptParts parts{dialog, prompt->bannerTrans.Get(), prompt->runAdsText->Owner(),
                    prompt->runAdsBtn->Owner()};
  // The callback outlives this call, so it holds its own copy of the references and tests them
  // each time: with one piece gone the whole pass is skipped, as the positions build on one
  // another.
  LayoutReflow::Attach(root, [parts](engine::Vec2 canvas) {
    if (parts.dialog && parts.banner && parts.countdown && parts.run) LayOutPrompt(parts, canvas);
  });
  return prompt;
}

}  // namespace

void RewardPromptLayouts::Register() {
  JVT::Common::PackagedTemplates::Register(
      {JVT::Ads::RewardInterstitialPopup::ScreenName, [](SceneObject* parent) {
         SceneObject* root = engine::World::CreateUIObject("RewardInterPopup", parent);
         BuildPrompt<JVT::Ads::RewardInterstitialPopup>(root);
         auto* unlock = root->AddComponent<UnlockLevelInterRewardController>();
         // The dialog is looked up by name, so BuildPrompt must have run first and must go on
         // calling it "dialog".
         unlock->nextCreatureImage = SceneLayout::AddImage(
             SceneLayout::Place("nextCreatureImage", root->Find("dialog"), {0, 1}, {150, -150}, {220, 220}),
             nullptr);
         // An image with no picture draws a blank square: it stays hidden until a screen
         // gives it the next creature and shows it.
         unlock->nextCreatureImage->Owner()->SetActive(false);
         return root;
       }});
  JVT::Common::PackagedTemplates::Register(
      {JVT::Ads::RewardedAdsDialogOld::ScreenName, [](SceneObject* parent) {
         SceneObject* root = engine::World::CreateUIObject("RewardedAdsCanvas", parent);
         auto* dialog = BuildPrompt<JVT::Ads::RewardedAdsDialogOld>(root);
         // The component has an order field of its own; it gets the same constant as the canvas so
         // that the two start out equal.
         dialog->orderInLayer = kPromptCanvasOrder;
         return root;
       }});
}
