/*
 * Chooses between AdMob and the in-house network for full-screen ads and passes banner calls on to
 * AdMob. A show first asks whether either source has an ad, then ShowFullScreen picks one from
 * counters kept in the stored preferences. A full-screen ad of either type also moves
 * nextTimeInter, which holds back only interstitials. Instance builds the host object and runs
 * Setup on first use.
 */
#include "game/ads/ads_manager.h"

#include <string>

#include "game/ads/ads_admob.h"
#include "game/ads/const_value.h"
#include "game/ads/inhouse/zup_ads_manager.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/storage/prefs.h"

namespace JVT::Ads {
namespace {

int Counter(std::string_view key) {
  return engine::Prefs::GetInt(std::string(key), 0);
}

void SetCounter(std::string_view key, int value) {
  engine::Prefs::SetInt(std::string(key), value);
}

}  // namespace

AdsManager* AdsManager::Instance() {
  if (!_instance) {
    engine::SceneObject* host = engine::World::CreateObject("AdsManager");
    // Assigned before Setup runs, so a call to Instance made during setup gets this object instead
    // of creating a second host.
    _instance = host->AddComponent<AdsManager>();
    _instance->Setup();
  }
  return _instance.Get();
}

void AdsManager::Setup() {
  Owner()->DontDestroyOnLoad();
  admobControl = Owner()->AddComponent<AdsAdmob>();
  // Has to run before Config is read below, because it loads the settings.
  admobControl->Setup();
  zupAdsControl = Owner()->AddComponent<ZupAdsManager>();
  zupAdsControl->Setup();
  // Without the AdMob settings there is no pause to keep: both stay 0.
  if (const AdmobConfig* config = admobControl->Config()) {
    inter_interval = config->Inter_Interval();
    rv_interval = config->Rv_interval();
  }
  // Passes AdMob's loaded event on through RewardAdLoaded, so screens can listen to the facade
  // alone.
  rewardLoaded = admobControl->OnRewardAdLoaded.Subscribe(this, &AdsManager::RewardAdLoaded);
}

AdsAdmob* AdsManager::AdmobControl() const {
  return admobControl.Get();
}

ZupAdsManager* AdsManager::ZupAdsControl() const {
  return zupAdsControl.Get();
}

void AdsManager::RewardAdLoaded() {
  OnRewardAvailable.Raise();
}

double AdsManager::GameClock() {
  return engine::Time::TimeSinceStart();
}

void AdsManager::Preload(engine::SceneObject* parent) {
  if (!parent) {
    LogError("AdsManager", "Preload needs a parent object; the facade stays where it is");
    return;
  }
  Owner()->SetParent(parent);
}

bool AdsManager::HasInters() {
  // The comparison is strict: if nextTimeInter is 130, a clock of exactly 130 still gives false.
  // During the pause AdMob is not asked, so this call starts no request either.
  if (GameClock() <= nextTimeInter) return false;
  if (admobControl && admobControl->HasInter()) return true;
  if (!zupAdsControl) return false;
  return zupAdsControl->IsDefaultAssetsAble() || zupAdsControl->HasAdsFromServer();
}

bool AdsManager::HasRewardVideo() {
  // The interstitial pause does not apply here. AdMob is asked first, so its request starts even
  // when the in-house network can answer.
  if (admobControl && admobControl->HasRewardVideo()) return true;
  if (!zupAdsControl) return false;
  return zupAdsControl->IsDefaultAssetsAble() || zupAdsControl->HasAdsFromServer();
}

bool AdsManager::HasRewardInter() {
  // Looks at AdMob only and ignores the pause.
  return admobControl && admobControl->HasInter();
}

// Every third full-screen ad over the app's life comes from the in-house network while
// it has ads, nobody has clicked one and the server's cap is not reached; AdMob serves
// the rest, and the in-house network whenever AdMob has nothing loaded.
template <typename ShowAdmob, typename ShowZup>
void AdsManager::ShowFullScreen(bool admobReady, float interval, ShowAdmob showAdmob, ShowZup showZup) {
  const int showAdsCount = Counter(ConstValue::ShowAdCountKey);
  const int showZupAdsCount = Counter(ConstValue::ShowZupAdCountKey);
  const int clickCount = Counter(ConstValue::ClickZupAdCountKey);
  const AdGetData* stats = zupAdsControl ? zupAdsControl->AdsStats() : nullptr;
  // With a stored count of 0 or 1 AdMob serves, and at 2 it is the in-house turn. If that turn is
  // not taken, AdMob's ad raises the count to 3 and the next turn comes at 5. Missing stats give a
  // cap of 0, which no count is below, so there is no turn.
  const bool zupTurn = zupAdsControl && zupAdsControl->HasAdsFromServer() && showAdsCount % 3 == 2 &&
                       clickCount == 0 && showZupAdsCount < (stats ? stats->ad_count : 0);
  auto zup = [&] {
    // When the in-house network shows nothing, the counters and the pause stay as they were.
    if (!zupAdsControl || !showZup()) return;
    SetCounter(ConstValue::ShowAdCountKey, showAdsCount + 1);
    SetCounter(ConstValue::ShowZupAdCountKey, showZupAdsCount + 1);
    nextTimeInter = GameClock() + interval;
  };
  if (zupTurn || !admobReady) {
    zup();
    return;
  }
  SetCounter(ConstValue::ShowAdCountKey, showAdsCount + 1);
  // The pause is measured from the start of the show: a clock of 100 and an interval of 30 hold
  // interstitials back until the clock passes 130.
  nextTimeInter = GameClock() + interval;
  showAdmob();
}

void AdsManager::ShowInterstitial(std::function<void(bool)> onShowAdFinished) {
  if (!HasInters()) {
    if (onShowAdFinished) onShowAdFinished(false);
    return;
  }
  // The lambdas capture the parameters by reference, which works because ShowFullScreen calls them
  // before it returns. AdMob's lambda runs only when admobReady is true, so admobControl is set by
  // then.
  ShowFullScreen(
      admobControl && admobControl->HasInter(), inter_interval,
      [&] { admobControl->ShowInterstitial(onShowAdFinished); },
      [&] { return zupAdsControl->ShowInterstitial(onShowAdFinished); });
}

void AdsManager::ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed) {
  if (!HasRewardVideo()) {
    if (onClosed) onClosed();
    return;
  }
  // Uses the same counters as interstitials, so both types share one three-ad rotation; only the
  // interval differs.
  ShowFullScreen(
      admobControl && admobControl->HasRewardVideo(), rv_interval,
      [&] { admobControl->ShowRewardVideo(onSuccess, onClosed); },
      [&] { return zupAdsControl->ShowRewardVideo(onSuccess, onClosed); });
}

void AdsManager::ShowBanner() {
  if (admobControl) admobControl->ShowBanner();
}

void AdsManager::HideBanner() {
  if (!admobControl || !admobControl->bannerView) return;
  admobControl->waitToShowBanner = false;
  // Must be cleared along with hiding, or the next ShowBanner would take the banner for visible
  // and return at once.
  admobControl->isBannerShowing = false;
  admobControl->bannerView->Hide();
}

void AdsManager::DestroyBanner() {
  if (admobControl) admobControl->DestroyBanner();
}

float AdsManager::GetBannerHeight() const {
  return admobControl && admobControl->bannerView ? admobControl->bannerView->GetHeightInPixels() : 0;
}

void AdsManager::Log(std::string_view title, std::string_view msg, bool enableLog) {
  if (!enableLog) return;
  engine::Log::Debug("<color=green>Ads log [" + std::string(title) + "]:</color> " + std::string(msg));
}

void AdsManager::LogError(std::string_view title, std::string_view msg) {
  engine::Log::Error("<color=red>Ads log [" + std::string(title) + "]:</color> " + std::string(msg));
}

}  // namespace JVT::Ads
