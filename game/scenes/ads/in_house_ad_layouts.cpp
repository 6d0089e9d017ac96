/*
 * Builds the in-house network's interstitial and rewarded video screens from code and registers
 * one builder for each orientation. Both orientations of a kind go through the same build
 * function; a plan holds the boxes and sizes that differ. A builder makes a root with its own
 * canvas and a tap-catching backdrop, adds the format component, then creates the pieces and
 * stores them in that component's fields. Loading, timing and the answer to taps are left to the
 * format components.
 */
#include "game/scenes/ads/in_house_ad_layouts.h"

#include <string>

#include "game/ads/inhouse/interstitials_ads_format.h"
#include "game/ads/inhouse/stop_reward_ads_popup.h"
#include "game/ads/inhouse/video_reward_ads_format.h"
#include "game/common/keep_ratio.h"
#include "game/common/packaged_templates.h"
#include "game/scenes/scene_layout.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/video/video_player.h"

using engine::SceneObject;
using engine::Vec2;
using JVT::Ads::Format::InterstitialsAdsFormat;
using JVT::Ads::Format::StopRewardAdsPopup;
using JVT::Ads::Format::VideoRewardAdsFormat;
using JVT::Common::KeepRatio;

namespace {

// Above every screen of the game, just below the ads SDK's own screens.
constexpr int kAdCanvasOrder = 31500;
constexpr engine::Color kBackdrop{0.05f, 0.05f, 0.15f, 0.88f};
// Fully opaque, unlike the interstitial's backdrop, so nothing of the game shows around the clip.
constexpr engine::Color kVideoBackdrop{0.02f, 0.02f, 0.06f, 1};
constexpr engine::Color kInk{0.16f, 0.2f, 0.45f, 1};
constexpr engine::Color kPill{0.05f, 0.05f, 0.15f, 0.7f};
constexpr engine::Color kInfoBar{0.98f, 0.99f, 1, 0.96f};

/// Where the pieces of one screen go; canvas units, anchors as fractions of the parent.
struct Box {
  // With equal anchors, size is the whole size; with anchors apart, it is the difference from the
  // area they span. Anchors 0 to 1 with size -40 in a parent 1080 wide give 1040.
  Vec2 anchorMin;
  Vec2 anchorMax;
  Vec2 position;
  Vec2 size;  // added to the anchored area
};

SceneObject* Put(const std::string& name, SceneObject* parent, const Box& box) {
  SceneObject* object = engine::World::CreateUIObject(name, parent);
  object->Rect().anchorMin = box.anchorMin;
  object->Rect().anchorMax = box.anchorMax;
  object->Rect().anchoredPosition = box.position;
  object->Rect().sizeDelta = box.size;
  return object;
}

Box At(Vec2 anchor, Vec2 position, Vec2 size) {
  return {anchor, anchor, position, size};
}

// Labels made here take no taps, so one lying on a button or pill leaves the press to what is
// under it.
engine::Text* AddText(SceneObject* object, const std::string& text, float fontSize, engine::Color color,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  auto* label = object->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->bold = true;
  label->color = color;
  label->alignment = alignment;
  label->raycastTarget = false;
  return label;
}

engine::Image* AddPanel(SceneObject* object, engine::Sprite* sprite,
                        engine::Color color = engine::Color::White()) {
  engine::Image* image = SceneLayout::AddImage(object, sprite, color);
  image->preserveAspect = false;
  return image;
}

// The backdrop is created first so that the pieces added to the root afterwards lie over it and
// get their taps before it does.
SceneObject* MakeRoot(const char* name, SceneObject* parent, float backdropMargin, engine::Color backdrop) {
  SceneObject* root = engine::World::CreateUIObject(name, parent);
  root->AddComponent<engine::Canvas>()->sortingOrder = kAdCanvasOrder;
  // Takes every tap that misses the ad, so nothing of the game beneath reacts.
  AddPanel(SceneLayout::FullScreen("zupAdBackdrop", root, backdropMargin), nullptr, backdrop);
  return root;
}

// Frame and close are placed in the root, the other boxes in the frame, so moving the frame takes
// the ad with it but leaves the close button at the screen's corner.
struct InterstitialPlan {
  Box frame, banner, icon, name, install, close;
  const char* frameSprite;
  float nameFont;
};

// Landscape: a wide frame, the banner above and a row of icon, name and install button.
// Portrait: a tall frame, the banner on top and icon, name and install button stacked.
const InterstitialPlan kInterLandscape{{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {1640, 960}},
                                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {1120, 630}},
                                       At({0.5f, 0.5f}, {-600, -335}, {190, 190}),
                                       At({0.5f, 0.5f}, {-90, -335}, {760, 150}),
                                       At({0.5f, 0.5f}, {590, -335}, {200, 200}),
                                       At({1, 1}, {-190, -95}, {300, 140}),
                                       "panel_frame.png"};
// On a root of 1080 x 1920 the frame is 1040 x 1860, and the banner's room is 1040 - 70 = 970 wide
// and (0.86 - 0.5) x 1860, about 670, high. The pieces below it sit at fractions of the frame's
// height, so they spread out on a taller screen.
const InterstitialPlan kInterPortrait{{{0, 0}, {1, 1}, {0, 0}, {-40, -60}},
                                      {{0, 0.5f}, {1, 0.86f}, {0, 0}, {-70, 0}},
                                      At({0.5f, 0.4f}, {0, 0}, {190, 190}),
                                      {{0, 0.26f}, {1, 0.26f}, {0, 0}, {-70, 130}},
                                      At({0.5f, 0.12f}, {0, 0}, {200, 200}),
                                      At({1, 1}, {-170, -100}, {280, 130}),
                                      "ad_frame_portrait.png"};

SceneObject* BuildInterstitial(SceneObject* parent, const char* name, const InterstitialPlan& plan) {
  SceneObject* root = MakeRoot(name, parent, 200, kBackdrop);
  auto* format = root->AddComponent<InterstitialsAdsFormat>();
  SceneObject* frame = Put("zupInterFrame", root, plan.frame);
  AddPanel(frame, SceneLayout::UISprite(plan.frameSprite));

  // The sample is an empty box marking the room for the banner; the picture sits centred inside it
  // and its KeepRatio gets that box as reference. What the format keeps is the KeepRatio, not the
  // image.
  SceneObject* sample = Put("bannerSample", frame, plan.banner);
  SceneObject* banner = Put("bannerImage", sample, At({0.5f, 0.5f}, {0, 0}, plan.banner.size));
  AddPanel(banner, nullptr);
  banner->AddComponent<engine::Button>();
  auto* keepRatio = banner->AddComponent<KeepRatio>();
  keepRatio->sampleRect = sample;
  keepRatio->mode = KeepRatio::Mode::FullObject;
  format->bannerImage = keepRatio;

  format->iconImage = SceneLayout::AddImage(Put("iconImage", frame, plan.icon), nullptr);
  format->iconImage->raycastTarget = false;
  format->nameText = AddText(Put("nameText", frame, plan.name), "", plan.nameFont, kInk);
  format->downloadBtn = SceneLayout::AddButton(Put("downloadBtn", frame, plan.install),
                                               SceneLayout::UISprite("button_install.png"));

  SceneObject* close = Put("closeBtn", root, plan.close);
  AddPanel(close, nullptr, kPill);
  format->closeBtn = close->AddComponent<engine::Button>();
  // The word has the left 62 percent of the pill, 186 of 300 units in landscape. The count and the
  // check mark share one box at 80 percent, so showing both at once would draw one over the other.
  format->closeText = AddText(Put("closeText", close, {{0, 0}, {0.62f, 1}, {0, 0}, {0, 0}}), "Close", 46,
                              engine::Color::White());
  format->closeTimeText = AddText(Put("closeTimeText", close, At({0.8f, 0.5f}, {0, 0}, {100, 100})), "5", 56,
                                  engine::Color{1, 0.85f, 0.35f, 1});
  SceneObject* mark = Put("checkMarkCloseObj", close, At({0.8f, 0.5f}, {0, 0}, {100, 100}));
  SceneLayout::AddImage(mark, SceneLayout::UISprite("button_close.png"))->raycastTarget = false;
  format->checkMarkCloseObj = mark;
  format->closeTextColor = {1, 1, 1, 0.45f};
  return root;
}

// In both plans remainSize equals the size in cover, so the pill is built at the width of its
// countdown text; change the two together. rewardSize is narrower with the same height.
struct VideoPlan {
  Box video, infoBar, icon, name, install, cover, popupDialog;
  Vec2 remainSize, rewardSize;
  float remainFont;
};

// Landscape: the video above a white info bar. Portrait: the video in the middle band, the
// info stacked beneath it.
const VideoPlan kVideoLandscape{{{0, 0.2f}, {1, 1}, {0, 0}, {0, 0}},
                                {{0, 0}, {1, 0.2f}, {0, 0}, {0, 0}},
                                At({0, 0.5f}, {150, 0}, {170, 170}),
                                {{0, 0}, {1, 1}, {-60, 0}, {-600, 0}},
                                At({1, 0.5f}, {-150, 0}, {180, 180}),
                                At({1, 1}, {-300, -70}, {530, 95}),
                                At({0.5f, 0.5f}, {0, 0}, {1000, 700}),
                                {530, 95},
                                {400, 95},
                                40};
// The video and the info bar meet at 0.42 of the height. The video ends at 0.86, which on a screen
// 1920 high leaves about 269 units at the top for the close pill. The stop dialog is 40 narrower
// than the screen and keeps a height of 520.
const VideoPlan kVideoPortrait{{{0, 0.42f}, {1, 0.86f}, {0, 0}, {0, 0}},
                               {{0, 0}, {1, 0.42f}, {0, 0}, {0, 0}},
                               At({0.5f, 0.78f}, {0, 0}, {170, 170}),
                               {{0, 0.45f}, {1, 0.6f}, {0, 0}, {-60, 0}},
                               At({0.5f, 0.25f}, {0, 0}, {200, 200}),
                               At({1, 1}, {-250, -70}, {460, 90}),
                               {{0, 0.5f}, {1, 0.5f}, {0, 0}, {-40, 520}},
                               {460, 90},
                               {340, 90},
                               34};

// Covers the whole screen with its own backdrop, so that while it is shown no tap reaches the
// video or the close pill.
StopRewardAdsPopup* BuildStopPopup(SceneObject* root, const VideoPlan& plan) {
  SceneObject* popupRoot = SceneLayout::FullScreen("stopAdsPopup", root, 200);
  AddPanel(popupRoot, nullptr, kBackdrop);
  auto* popup = popupRoot->AddComponent<StopRewardAdsPopup>();
  SceneObject* dialog = Put("stopAdsDialog", popupRoot, plan.popupDialog);
  AddPanel(dialog, SceneLayout::UISprite("popup_frame.png"));
  AddText(Put("stopAdsQuestion", dialog, {{0, 0.45f}, {1, 0.9f}, {0, 0}, {-120, 0}}),
          "Stop the video?\nThe reward comes only at the end.", 54, kInk);
  popup->resumeBtn = SceneLayout::AddButton(Put("resumeBtn", dialog, At({0.3f, 0.25f}, {0, 0}, {190, 190})),
                                            SceneLayout::UISprite("button_play.png"));
  popup->stopBtn = SceneLayout::AddButton(Put("stopBtn", dialog, At({0.7f, 0.25f}, {0, 0}, {190, 190})),
                                          SceneLayout::UISprite("button_close.png"));
  return popup;
}

// The whole pill is the close button: the button component is on the cover, and the texts and the
// cross on it let taps through.
void BuildCloseCover(VideoRewardAdsFormat* format, SceneObject* root, const VideoPlan& plan) {
  SceneObject* cover = Put("close_Cover", root, plan.cover);
  AddPanel(cover, nullptr, kPill);
  format->close_Cover = cover;
  format->closeBtn = cover->AddComponent<engine::Button>();
  format->remainSize = plan.remainSize;
  format->rewardSize = plan.rewardSize;
  // The texts fill the pill left of the cross, so they follow its width as it shrinks.
  const Box text{{0, 0}, {1, 1}, {-45, 0}, {-110, 0}};
  format->close_RemainText = AddText(Put("close_RemainText", cover, text), "30 Seconds Remaining",
                                     plan.remainFont, engine::Color::White());
  format->close_RewardText = AddText(Put("close_RewardText", cover, text), "Reward earned!", plan.remainFont,
                                     engine::Color{1, 0.85f, 0.35f, 1});
  // The cross hangs on the pill's right end, so it moves along when the width changes. With
  // centred pivots and a pill 530 wide it covers 440 to 520, while the texts, 530 - 110 = 420 wide
  // and shifted 45 left, run from 10 to 430. At 400 wide the texts keep 290.
  format->close_XIcon = SceneLayout::AddImage(Put("close_XIcon", cover, At({1, 0.5f}, {-50, 0}, {80, 80})),
                                              SceneLayout::UISprite("button_close.png"));
  format->close_XIcon->raycastTarget = false;
}

// The order of creation puts the close pill over the clip and the info bar, and the stop popup
// over all of them; a new piece that should lie beneath belongs before those two calls.
SceneObject* BuildVideoReward(SceneObject* parent, const char* name, const VideoPlan& plan) {
  SceneObject* root = MakeRoot(name, parent, 200, kVideoBackdrop);
  auto* format = root->AddComponent<VideoRewardAdsFormat>();

  SceneObject* sample = Put("videoSample", root, plan.video);
  SceneObject* video = Put("bannerVideo", sample, At({0.5f, 0.5f}, {0, 0}, {1280, 720}));
  // A clear target under the clip, so the whole picture takes taps.
  AddPanel(video, nullptr, engine::Color::Clear());
  video->AddComponent<engine::Button>();
  auto* player = video->AddComponent<engine::VideoPlayer>();
  player->renderMode = engine::VideoPlayer::RenderMode::Rect;
  // Building the screen must not set the clip going; it waits until something starts it.
  player->playOnAwake = false;
  format->bannerVideo_VideoPlayer = player;
  auto* videoRatio = video->AddComponent<KeepRatio>();
  videoRatio->sampleRect = sample;
  videoRatio->size = {16, 9};
  format->bannerVideo_KeepRatio = videoRatio;

  // The end picture has the same room as the clip and lies over it. It takes no taps, so a press
  // there still lands on the button of the video object.
  SceneObject* end = Put("bannerImage", sample, At({0.5f, 0.5f}, {0, 0}, {1280, 720}));
  format->bannerImage_Image = AddPanel(end, nullptr);
  format->bannerImage_Image->raycastTarget = false;
  auto* endRatio = end->AddComponent<KeepRatio>();
  endRatio->sampleRect = sample;
  format->bannerImage_KeepRatio = endRatio;

  SceneObject* info = Put("infoBar", root, plan.infoBar);
  AddPanel(info, nullptr, kInfoBar);
  format->iconImage = SceneLayout::AddImage(Put("iconImage", info, plan.icon), nullptr);
  format->iconImage->raycastTarget = false;
  // In landscape the name box spans the bar less 600 and is shifted 60 left. On a bar 1920 wide,
  // with centred pivots, it runs from 240 to 1560, between the icon's right edge at 235 and the
  // install button's left edge at 1680.
  format->nameText = AddText(Put("nameText", info, plan.name), "", 60, kInk);
  format->downloadBtn = SceneLayout::AddButton(Put("downloadBtn", info, plan.install),
                                               SceneLayout::UISprite("button_install.png"));

  BuildCloseCover(format, root, plan);
  format->stopAdsPopup = BuildStopPopup(root, plan);
  return root;
}

}  // namespace

// Stores builders under the screen names the format classes define; no object is made until one is
// run with a parent. Name and plan have to agree in orientation, because the build functions do
// not check which plan they are given.
void InHouseAdLayouts::Register() {
  using JVT::Common::PackagedTemplates;
  PackagedTemplates::Register({std::string(InterstitialsAdsFormat::LandscapeScreen), [](SceneObject* parent) {
                                 return BuildInterstitial(parent, "ZupInterstitialLandscape",
                                                          kInterLandscape);
                               }});
  PackagedTemplates::Register({std::string(InterstitialsAdsFormat::PortraitScreen), [](SceneObject* parent) {
                                 return BuildInterstitial(parent, "ZupInterstitialPortrait", kInterPortrait);
                               }});
  PackagedTemplates::Register({std::string(VideoRewardAdsFormat::LandscapeScreen), [](SceneObject* parent) {
                                 return BuildVideoReward(parent, "ZupVideoRewardLandscape", kVideoLandscape);
                               }});
  PackagedTemplates::Register({std::string(VideoRewardAdsFormat::PortraitScreen), [](SceneObject* parent) {
                                 return BuildVideoReward(parent, "ZupVideoRewardPortrait", kVideoPortrait);
                               }});
}
