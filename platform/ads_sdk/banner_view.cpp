/*
 * Keeps each banner's state and makes the strips on screen match it. Show, Hide and Destroy change
 * flags under the state's lock and then call SyncBanners, which removes strips no longer wanted
 * and opens the ones that are lacking. A banner is wanted when it is set to show, has a creative
 * and is not destroyed. Loads, impressions and clicks are reported through Deliver with weak
 * pointers, so a pending report doesn't keep a banner alive. Events are raised after the lock is
 * released.
 */
#include <algorithm>

#include "platform/ads_sdk/banner_screen.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/ads_sdk/sdk_internals.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/world.h"

namespace ads_sdk {
namespace {

// A phone held sideways is about 360 density-independent units high.
float Density() {
  // A window 1080 pixels high gives 3 pixels per unit, and one of 360 or less gives 1.
  return std::max(1.0f, static_cast<float>(engine::Screen::Height()) / 360.0f);
}

}  // namespace

BannerView::BannerView(std::string adUnitId_, AdSize size_, AdPosition position_)
    : adUnitId(std::move(adUnitId_)), size(size_), position(position_) {}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size,
                                               AdPosition position) {
  SdkInternals::EnsureStarted();
  SdkInternals::RecordCall("banner-create", AdFormat::Banner, adUnitId);
  // The banner must be owned by a shared_ptr, since LoadAd calls weak_from_this.
  std::shared_ptr<BannerView> banner(new BannerView(adUnitId, size, position));
  SdkState& state = SdkInternals::State();
  std::lock_guard<std::mutex> guard(state.lock);
  // The list holds weak pointers, so entries of released banners stay behind until they are swept
  // out here.
  std::erase_if(state.banners, [](const std::weak_ptr<BannerView>& known) { return known.expired(); });
  state.banners.push_back(banner);
  return banner;
}

BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest& /*request*/) {
  SdkInternals::RecordCall("banner-load", AdFormat::Banner, adUnitId);
  std::optional<Creative> served;
  double latency = 0;
  std::string failure;
  // The outcome is settled at the call; only the telling waits for the latency.
  FormatSettings::Outcome outcome = SdkInternals::NextOutcome(AdFormat::Banner, served, latency, failure);
  std::weak_ptr<BannerView> weak = weak_from_this();
  SdkInternals::Deliver(latency, [weak, outcome, served, failure] {
    std::shared_ptr<BannerView> banner = weak.lock();
    if (!banner) return;
    SdkState& state = SdkInternals::State();
    {
      std::lock_guard<std::mutex> guard(state.lock);
      // The banner may have been destroyed while the answer was under way; then neither event is
      // raised.
      if (banner->destroyed) return;
      // A fill without a creative stores an empty one, so the banner still counts as loaded. A
      // failed load leaves an earlier creative in place.
      if (outcome == FormatSettings::Outcome::Fill) banner->creative = served.value_or(Creative{});
    }
    // Outside the lock, because a handler may call Show or Hide, which take the same non-recursive
    // mutex.
    if (outcome == FormatSettings::Outcome::Fill) {
      SdkInternals::RecordEvent("loaded", AdFormat::Banner, banner->adUnitId);
      banner->OnBannerAdLoaded.Raise();
    } else {
      SdkInternals::RecordEvent("load-failed", AdFormat::Banner, banner->adUnitId);
      banner->OnBannerAdLoadFailed.Raise(
          AdError{outcome == FormatSettings::Outcome::Fail ? failure : "No ad."});
    }
  });
}

void BannerView::Show() {
  SdkInternals::RecordCall("banner-show", AdFormat::Banner, adUnitId);
  {
    std::lock_guard<std::mutex> guard(SdkInternals::State().lock);
    showing = true;
  }
  // The lock is released by now, as SyncBanners takes it again.
  SdkInternals::SyncBanners();
}

void BannerView::Hide() {
  SdkInternals::RecordCall("banner-hide", AdFormat::Banner, adUnitId);
  {
    std::lock_guard<std::mutex> guard(SdkInternals::State().lock);
    showing = false;
  }
  SdkInternals::SyncBanners();
}

void BannerView::Destroy() {
  SdkState& state = SdkInternals::State();
  // The delivery mutex is taken before the state's lock, and this order must be kept to avoid a
  // deadlock. It is recursive, so a thread that already holds it can still call Destroy.
  std::lock_guard<std::recursive_mutex> delivery(state.delivery);
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (destroyed) return;
    destroyed = true;
    showing = false;
  }
  SdkInternals::RecordCall("banner-destroy", AdFormat::Banner, adUnitId);
  SdkInternals::SyncBanners();
}

bool BannerView::IsShowing() const {
  std::lock_guard<std::mutex> guard(SdkInternals::State().lock);
  return showing && creative && !destroyed;
}

float BannerView::GetHeightInPixels() const {
  return static_cast<float>(size.height) * Density();
}

float BannerView::GetWidthInPixels() const {
  const float screen = static_cast<float>(engine::Screen::Width());
  // A banner 320 units wide on a 1920 by 1080 window is 320 * 3 = 960 pixels; a wider one is cut
  // to the window's width.
  return size.fullWidth ? screen : std::min(screen, static_cast<float>(size.width) * Density());
}

// Reads the flags and copies the creative under one lock, so a caller that finds `wanted` true can
// rely on the copy being set.
std::optional<Creative> SdkInternals::BannerCreative(const BannerView& banner, bool& wanted) {
  std::lock_guard<std::mutex> guard(State().lock);
  wanted = banner.showing && banner.creative && !banner.destroyed;
  return banner.creative;
}

void SdkInternals::SyncBanners() {
  // Strong pointers are gathered first and the lock let go, because BannerCreative locks it again
  // for each banner.
  std::vector<std::shared_ptr<BannerView>> live;
  {
    std::lock_guard<std::mutex> guard(State().lock);
    for (const std::weak_ptr<BannerView>& known : State().banners) {
      if (std::shared_ptr<BannerView> banner = known.lock()) live.push_back(banner);
    }
  }
  // Strips whose banner is gone or no longer wanted leave; each wanted banner has one strip.
  std::vector<BannerView*> onScreen;
  for (engine::SceneObject* root : engine::World::Roots()) {
    auto* strip = root->name == "sdkBanner" ? root->GetComponent<BannerScreen>() : nullptr;
    // A strip already due for destruction may still be among the roots; counting it would keep a
    // banner shown again from getting a new strip.
    if (!strip || root->IsDestroyRequested()) continue;
    std::shared_ptr<BannerView> banner = strip->Banner();
    bool wanted = false;
    if (banner) BannerCreative(*banner, wanted);
    if (wanted) {
      // Kept only to compare addresses in the second pass.
      onScreen.push_back(banner.get());
    } else {
      engine::World::Destroy(root);
    }
  }
  for (const std::shared_ptr<BannerView>& banner : live) {
    bool wanted = false;
    std::optional<Creative> creative = BannerCreative(*banner, wanted);
    if (!wanted || std::find(onScreen.begin(), onScreen.end(), banner.get()) != onScreen.end()) continue;
    BannerScreen::Open(banner, *creative, banner->size, banner->position, banner->GetWidthInPixels(),
                       banner->GetHeightInPixels());
    // Runs for each strip opened, so a banner hidden and then shown again records another
    // impression.
    BannerShownFirst(banner);
  }
}

void SdkInternals::BannerShownFirst(const std::shared_ptr<BannerView>& banner) {
  std::weak_ptr<BannerView> weak = banner;
  Deliver(0, [weak] {
    std::shared_ptr<BannerView> target = weak.lock();
    // The inner lambda lets go of the lock as it returns, before the event is raised.
    if (!target || [&] {
          std::lock_guard<std::mutex> guard(State().lock);
          return target->destroyed;
        }())
      return;
    RecordEvent("impression", AdFormat::Banner, target->adUnitId);
    target->OnAdImpressionRecorded.Raise();
  });
}

// The tap is passed to Deliver rather than raised here, and it is dropped if the banner has been
// released by then.
void SdkInternals::BannerClicked(const std::shared_ptr<BannerView>& banner) {
  std::weak_ptr<BannerView> weak = banner;
  Deliver(0, [weak] {
    std::shared_ptr<BannerView> target = weak.lock();
    if (!target) return;
    RecordEvent("clicked", AdFormat::Banner, target->adUnitId);
    target->OnAdClicked.Raise();
  });
}

}  // namespace ads_sdk
