/*
 * Shows one full-screen ad and reports what happens to it through SdkInternals. Open builds the
 * whole tree while it is inactive, pauses the app if asked, then wakes it. From there OnUpdate
 * runs the countdown and reveals the close button, the clip's end leads to Rewarded, and the close
 * button leads to Close, which resumes the app, reports the closing and destroys the root. The
 * rewarded and closed flags keep either report from being made twice. The component owns the
 * sprites and subscriptions, so they last as long as the screen.
 */
#include "platform/ads_sdk/ad_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/ads_sdk/ad_look.h"
#include "platform/ads_sdk/sdk_internals.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/video/video_player.h"

namespace ads_sdk {
namespace {

constexpr float kCornerButton = 150;
constexpr float kCornerInset = 110;
// The band along the top (and, for balance, the bottom) that the label, the countdown and
// the close button stand in: the creative keeps out of it, so a tap meant for closing never
// lands on the ad.
constexpr float kCornerBand = kCornerInset + kCornerButton / 2 + 10;

// The creative's 16:9 frame, as large as the canvas the window shows allows below the band.
engine::Vec2 CreativeSize(const engine::SceneObject& root) {
  const auto* canvas = root.GetComponent<engine::Canvas>();
  const engine::Vec2 size = canvas ? canvas->Size() : engine::Vec2{1920, 1080};
  // The frame loses a band of 110 + 75 + 10 = 195 units at the top and at the bottom. A 1920 by
  // 1080 canvas leaves 690 units of height, so the frame is about 1227 by 690; a 1080 by 1920
  // canvas is limited by its width and gives 1080 by 607.5.
  float width = std::min(size.x, (size.y - 2 * kCornerBand) * 16 / 9);
  return {width, width * 9 / 16};
}

}  // namespace

AdScreen* AdScreen::Open(std::shared_ptr<FullScreenAd> ad,
                         std::function<void(const Reward&)> onUserEarnedReward, const NetworkSettings& look,
                         bool pauseApp) {
  engine::SceneObject* root = AdLook::TopCanvas("sdkAdScreen", AdLook::kScreenOrder);
  // Built while inactive, so the clip and the buttons wake only once everything is in place.
  root->SetActive(false);
  AdScreen* screen = root->AddComponent<AdScreen>();
  screen->ad = std::move(ad);
  screen->onUserEarnedReward = std::move(onUserEarnedReward);
  // Build reads the ad, so the ad is handed over first. A failed Build may leave a half-made tree,
  // which goes with the root.
  if (!screen->Build(look)) {
    engine::World::Destroy(root);
    return nullptr;
  }
  // Pausing waits until Build has succeeded, so an ad that can't be shown never stops the app. It
  // comes before the activation, so PauseAll runs before the clip wakes.
  if (pauseApp) screen->PauseApp();
  root->SetActive(true);
  return screen;
}

bool AdScreen::Build(const NetworkSettings& look) {
  engine::SceneObject* root = Owner();
  engine::SceneObject* backdrop = AdLook::Stretch("sdkAdBackdrop", root);
  backdrop->AddComponent<engine::Image>()->color = AdLook::kBackdrop;

  engine::Vec2 size = CreativeSize(*root);
  clickArea = AdLook::Place("sdkAdClickArea", root, {0.5f, 0.5f}, {0, 0}, size);
  auto* area = clickArea->AddComponent<engine::Button>();
  // The handlers capture `this`, which is why their subscriptions are stored in the component
  // itself.
  subscriptions.push_back(area->onClick.Subscribe([this] { SdkInternals::ScreenClicked(ad); }));

  // The format alone picks the kind of creative: a rewarded ad is a trailer, and other formats are
  // pictures.
  const bool trailer = ad->Format() == AdFormat::Rewarded;
  closeDelay = trailer ? look.trailerCloseDelay : look.pictureCloseDelay;
  if (!(trailer ? BuildTrailer() : BuildPicture())) return false;

  if (!ad->GetCreative().label.empty()) {
    // Spans 70 to 390 units from the left edge and 50 to 170 from the top, inside the 195 unit
    // band.
    engine::SceneObject* label = AdLook::Place("sdkAdLabel", root, {0, 1}, {230, -kCornerInset}, {320, 120});
    sprites.push_back(AdLook::Pill(320, 120, AdLook::kDisc, AdLook::kRim));
    auto* pill = label->AddComponent<engine::Image>();
    pill->sprite = sprites.back().get();
    pill->raycastTarget = false;
    AdLook::Label(label, ad->GetCreative().label, 64, AdLook::kLabel);
  }

  // Centred 310 units from the right edge, so it covers 235 to 385 and leaves a gap of 50 beside
  // the close button, which covers 35 to 185.
  countdown = AdLook::Place("sdkAdCountdown", root, {1, 1}, {-kCornerInset - 200, -kCornerInset},
                            {kCornerButton, kCornerButton});
  sprites.push_back(AdLook::Pill(150, 150, AdLook::kDisc, AdLook::kRim));
  auto* disc = countdown->AddComponent<engine::Image>();
  disc->sprite = sprites.back().get();
  disc->raycastTarget = false;
  countdownText = AdLook::Label(countdown.Get(), "", 72, engine::Color::White());

  closeButton = AdLook::Place("sdkAdCloseButton", root, {1, 1}, {-kCornerInset, -kCornerInset},
                              {kCornerButton, kCornerButton});
  auto* closeImage = closeButton->AddComponent<engine::Image>();
  // Without a readable picture a drawn disc with an X takes its place, so the ad can still be
  // closed.
  if (std::unique_ptr<engine::Sprite> picture = AdLook::Picture(look.closeButton)) {
    sprites.push_back(std::move(picture));
    closeImage->sprite = sprites.back().get();
    closeImage->preserveAspect = true;
  } else {
    sprites.push_back(AdLook::Pill(150, 150, AdLook::kDisc, AdLook::kRim));
    closeImage->sprite = sprites.back().get();
    AdLook::Label(closeButton.Get(), "X", 72, engine::Color::White());
  }
  auto* close = closeButton->AddComponent<engine::Button>();
  subscriptions.push_back(close->onClick.Subscribe([this] { Close(); }));
  // With no delay the button is there from the start; otherwise OnUpdate turns it on.
  closeButton->SetActive(closeDelay <= 0);
  return true;
}

bool AdScreen::BuildPicture() {
  std::unique_ptr<engine::Sprite> picture = AdLook::Picture(ad->GetCreative().picture);
  if (!picture) return false;
  sprites.push_back(std::move(picture));
  auto* image = clickArea->AddComponent<engine::Image>();
  image->sprite = sprites.back().get();
  image->preserveAspect = true;
  return true;
}

bool AdScreen::BuildTrailer() {
  const Creative& creative = ad->GetCreative();
  // A clear target under the clip, so the whole frame takes taps.
  clickArea->AddComponent<engine::Image>()->color = engine::Color::Clear();
  engine::SceneObject* clip = AdLook::Stretch("sdkAdVideo", clickArea.Get());
  auto* player = clip->AddComponent<engine::VideoPlayer>();
  player->renderMode = engine::VideoPlayer::RenderMode::Rect;
  player->url = creative.video.string();
  if (creative.video.empty()) return false;
  // Read as the ad loaded: a trailer that cannot play fails the show at once, one that can
  // shows its first picture while it opens again for playing.
  std::shared_ptr<TrailerOpening> read = SdkInternals::TakeTrailer(*ad);
  std::optional<engine::VideoPlayback::Still> still;
  // When no early opening is at hand, `still` stays empty and Prepare below decides whether the
  // clip can play.
  if (read && read->still.valid()) {
    still = read->still.get();
    if (!still) return false;
  }
  if (!(still ? player->PrepareShowing(std::move(*still)) : player->Prepare())) return false;
  subscriptions.push_back(player->onLoopPointReached.Subscribe([this] { Rewarded(); }));
  // Set only once the clip is prepared; OnUpdate takes a set `video` to mean that the countdown
  // follows the clip.
  video = player;
  return true;
}

void AdScreen::OnUpdate() {
  // Unscaled time keeps counting while PauseApp holds the time scale at 0.
  elapsed += engine::Time::UnscaledDeltaTime();
  // A reward also brings the button, so a clip shorter than closeDelay can be closed as soon as it
  // ends.
  if (closeButton && !closeButton->ActiveSelf() && (elapsed >= closeDelay || rewarded))
    closeButton->SetActive(true);
  // A picture counts down to its close button, a trailer to its reward. Once the reward is earned
  // the trailer's count is held at 0, which hides the disc even if the clip's time starts over.
  double left = closeDelay - elapsed;
  if (video) left = rewarded ? 0 : video->Duration() - video->Time();
  if (countdown) countdown->SetActive(left > 0);
  // Rounds up, so 2.4 seconds left reads "3". The small subtraction keeps a rounding error from
  // adding a second: 3.0000004 reads "3", not "4".
  if (countdownText && left > 0)
    countdownText->text = std::to_string(static_cast<int>(std::ceil(left - 1e-6)));
}

void AdScreen::OnLateUpdate() {
  // Only this size is computed; the clip is stretched over the click area and follows it.
  if (clickArea) clickArea->Rect().sizeDelta = CreativeSize(*Owner());
}

// Later loop points, and one that arrives after closing, are ignored, so the reward is given at
// most once.
void AdScreen::Rewarded() {
  if (rewarded || closed) return;
  rewarded = true;
  SdkInternals::ScreenRewarded(ad, onUserEarnedReward);
}

void AdScreen::Close() {
  if (closed) return;
  // Set before anything else runs, so a second call during the steps below returns at once.
  closed = true;
  ResumeApp();
  SdkInternals::ScreenClosed(ad);
  engine::World::Destroy(Owner());
}

// Covers a root that is destroyed without Close; after Close the app has already resumed and this
// does nothing.
void AdScreen::OnDestroy() {
  ResumeApp();
}

void AdScreen::PauseApp() {
  pausedApp = true;
  // The scale must be saved before it is set to 0. An app that ran at 0.5 gets 0.5 back, not 1.
  savedTimeScale = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0);
  engine::AudioSystem::Device().PauseAll();
}

void AdScreen::ResumeApp() {
  if (!pausedApp) return;
  pausedApp = false;
  engine::Time::SetTimeScale(savedTimeScale);
  engine::AudioSystem::Device().ResumeAll();
}

}  // namespace ads_sdk
