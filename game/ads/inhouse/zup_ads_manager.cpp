/*
 * Holds the in-house network's ads and shows them on full-screen formats. There are two sources: a
 * list downloaded from the server and one default ad stored on disk by an earlier run. Setup loads
 * the default, waits for the messaging token, sends the user data, fetches the list and starts the
 * downloads. The first ad to become ready opens the list for use, replaces the stored default and
 * raises UpdateAdsAssets. Showing picks a random ready ad, then the default, and otherwise reports
 * failure and asks the server again.
 */
#include "game/ads/inhouse/zup_ads_manager.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/ads_manager.h"
#include "game/ads/const_value.h"
#include "game/ads/inhouse/interstitials_ads_format.h"
#include "game/ads/inhouse/server_reply.h"
#include "game/ads/inhouse/video_reward_ads_format.h"
#include "game/ads/inhouse/zup_ads_networking.h"
#include "game/analytics/firebase_message_manager.h"
#include "game/common/file_lib.h"
#include "game/common/load_source.h"
#include "game/common/master.h"
#include "game/common/random_master.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/storage/durable_file.h"
#include "platform/engine/storage/prefs.h"
#include "platform/engine/web/web_requests.h"

namespace JVT::Ads {
namespace {

using Common::FileLib;

constexpr std::size_t kLoggedReplyChars = 300;

// A text of 300 characters is logged whole; one of 301 becomes its first 300 followed by three
// dots.
std::string Shortened(const std::string& text) {
  return text.size() <= kLoggedReplyChars ? text : text.substr(0, kLoggedReplyChars) + "...";
}

/// The stored picture, or null with a fail line; a file that is there but unusable is moved
/// aside so that the next run does not trip on it again.
std::unique_ptr<engine::Sprite> LoadDefaultPicture(std::string_view shortPath, std::string_view part,
                                                   bool log) {
  // A write that was cut off may have left its temporary file behind, so that is removed before
  // the picture itself is read.
  FileLib::DeleteFile(engine::DurableFile::TemporaryName(std::string(shortPath)).string());
  engine::DurableRead read = FileLib::LoadFileOnDisk(shortPath);
  std::unique_ptr<engine::Sprite> sprite = read ? FileLib::ConvertBytesToSprite(*read.bytes) : nullptr;
  if (sprite) return sprite;
  // Before any ad has been stored a missing file is normal and gets a plain log line; one that
  // cannot be read or decoded is an error.
  if (read.reason == engine::DurableFileError::Missing) {
    AdsManager::Log(ConstValue::ZupAds, "Load default asset fail: " + std::string(part), log);
    return nullptr;
  }
  AdsManager::LogError(ConstValue::ZupAds,
                       "Load default asset fail: " + std::string(part) + ", " +
                           (read ? std::string(shortPath) + " is no picture" : read.error));
  FileLib::MoveFileAside(shortPath);
  return nullptr;
}

/// PNG bytes of the sprite's picture, or none.
std::optional<std::vector<std::uint8_t>> EncodedPng(const engine::Sprite* sprite) {
  const engine::Texture* texture = sprite ? sprite->GetTexture() : nullptr;
  if (!texture) return std::nullopt;
  return texture->EncodePng();
}

/// On a worker: the default creative's three files under folder, each replaced whole; empty,
/// or why one could not be written.
std::string WriteDefaultFiles(const engine::Sprite* icon, const engine::Sprite* banner,
                              const std::filesystem::path& video, const std::filesystem::path& folder) {
  // This text stands only when a picture gives no PNG bytes: the chain below then ends before any
  // write that could put its own reason here.
  std::string error = "a picture is missing";
  std::optional<std::vector<std::uint8_t>> iconPng = EncodedPng(icon);
  std::optional<std::vector<std::uint8_t>> bannerPng = EncodedPng(banner);
  const bool written =
      iconPng && bannerPng &&
      engine::DurableFile::Write(folder / ConstValue::DefaultIconPath, *iconPng, &error) &&
      engine::DurableFile::Write(folder / ConstValue::DefaultBannerPath, *bannerPng, &error) &&
      engine::DurableFile::Copy(video, folder / ConstValue::DefaultVideoClipPath, FileLib::kMaxFileBytes,
                                &error);
  return written ? std::string() : error;
}

bool IsNonEmptyFile(const std::string& fullPath) {
  std::error_code error;
  // The error_code overloads keep a file problem from throwing. When file_size fails it returns
  // the largest value, which is above zero, so the error has to be tested last.
  return std::filesystem::is_regular_file(fullPath, error) &&
         std::filesystem::file_size(fullPath, error) > 0 && !error;
}

}  // namespace

ZupAdsConfig* ZupAdsManager::Config() {
  // Loaded on first use and shared by all callers. A failed load leaves null and is tried again on
  // the next call.
  if (!config) config = Common::LoadSource::LoadObject<ZupAdsConfig>(ZupAdsConfig::AssetName);
  return config.get();
}

void ZupAdsManager::UnloadConfig() {
  // Pointers handed out by Config() dangle after this; the next Config() call loads the settings
  // afresh.
  config.reset();
}

bool ZupAdsManager::EnableLog() const {
  // Reads the settings only if they are already loaded, so asking about logging never triggers a
  // load.
  return config && config->enableLog;
}

void ZupAdsManager::Setup() {
  if (!Config()) {
    engine::Log::Warning("Not found: Zup Ads config");
    return;
  }
  // With ads blocked nothing at all starts: the stored default is not loaded and no token is asked
  // for.
  if (config->isBlockAds) return;
  AdsManager::Log(
      ConstValue::ZupAds,
      ZupAdsNetworking::IsSendTracking() ? "Send data to ZUP server" : "Not send data to ZUP server",
      EnableLog());
  // The default comes from disk before any network step, so an ad can be on offer even if the
  // server never answers.
  LoadDefaultAssets();
  AdsManager::Log(ConstValue::ZupAds, "Getting token ...", EnableLog());
  FirebaseLib::FCM::FirebaseMessageManager* messaging = FirebaseLib::FCM::FirebaseMessageManager::Instance();
  // The token comes from a worker thread: a run in lockstep takes it before the next frame,
  // so that the exchange with the server starts in the same frame on every run.
  if (engine::WebRequests::Lockstep()) messaging->JoinTokenRequest();
  // The token's routine runs on the lifecycle hub, which may outlive this manager.
  messaging->CheckAndGetToken([self = engine::Ref<ZupAdsManager>(this)](const std::string&) {
    if (!self) return;
    AdsManager::Log(ConstValue::ZupAds, "Get token success: ", self->EnableLog());
    self->RequestInforAndDownloadAdsAssets();
  });
}

// Each missing part is logged rather than stopping at the first, but the default is used only when
// icon, banner, video, title and link are all there.
void ZupAdsManager::LoadDefaultAssets() {
  const bool log = EnableLog();
  std::unique_ptr<engine::Sprite> icon = LoadDefaultPicture(ConstValue::DefaultIconPath, "Icon", log);
  std::unique_ptr<engine::Sprite> banner = LoadDefaultPicture(ConstValue::DefaultBannerPath, "Banner", log);
  const std::string video = FileLib::ConvertShortPathToFullPath(ConstValue::DefaultVideoClipPath);
  const bool hasVideo = IsNonEmptyFile(video);
  if (!hasVideo) AdsManager::Log(ConstValue::ZupAds, "Load default asset fail: Video", log);
  const bool hasTitle = engine::Prefs::HasKey(ConstValue::DefaultTitleKey);
  if (!hasTitle) AdsManager::Log(ConstValue::ZupAds, "Load default asset fail: Title", log);
  // The link is the mark of a complete default: OverrideDefaultAssets deletes it first and
  // NameDefault writes it last, so files without it belong to an unfinished replacement.
  if (!engine::Prefs::HasKey(ConstValue::DefaultUrlGameKey)) {
    AdsManager::Log(ConstValue::ZupAds, "Load default asset fail: Url install", log);
    return;
  }
  if (!icon || !banner || !hasVideo || !hasTitle) return;
  defaultAssets = std::make_unique<AdAsset>(std::move(icon), std::move(banner), video,
                                            engine::Prefs::GetString(ConstValue::DefaultTitleKey),
                                            engine::Prefs::GetString(ConstValue::DefaultUrlGameKey));
  isDefaultAssetsAble = true;
  AdsManager::Log(ConstValue::ZupAds, "Load default asset success", log);
}

bool ZupAdsManager::HasAdsFromServer() const {
  return isAdsAssetsAble && config && !config->isBlockAds;
}

bool ZupAdsManager::HasAds() const {
  // The default needs no look at isBlockAds here, because Setup returns before loading it when ads
  // are blocked.
  return isDefaultAssetsAble || HasAdsFromServer();
}

const std::vector<std::unique_ptr<AdAsset>>* ZupAdsManager::ListAdAssets() const {
  // Null until RequestAdsAssets has created the list. Entries in it may still be downloading, so
  // callers check isAdsAssetsAble or the single ad.
  return listAdAssets ? &*listAdAssets : nullptr;
}

void ZupAdsManager::RequestInforAndDownloadAdsAssets() {
  if (!config || config->isBlockAds) return;
  // The list has to be known before its pictures and clips can be requested; if it is not, the
  // downloads follow as the completion of the list request.
  if (isInforAdsAble) {
    RequestAdsAssets();
  } else {
    RequestAdsInfor([this] { RequestAdsAssets(); });
  }
}

void ZupAdsManager::RequestAdsInfor(std::function<void()> OnComplete) {
  // A call made while a request is under way is dropped together with its OnComplete; the running
  // request completes with the callback it was given.
  if (isRequestingInfor || isInforAdsAble) return;
  AdsManager::Log(ConstValue::ZupAds, "Updating user data ...", EnableLog());
  isRequestingInfor = true;
  // The completions run in routines on this manager: they end with it.
  ZupAdsNetworking::Init(this, EnableLog(), [this, OnComplete](bool registered, const std::string& text) {
    if (!registered) {
      AdsManager::Log(ConstValue::ZupAds, "Updating user data fail: " + Shortened(text), EnableLog());
      // The flag is cleared on failure so that the next show can start the exchange again; left
      // set, the guard above would turn every later attempt away.
      isRequestingInfor = false;
      return;
    }
    AdsManager::Log(ConstValue::ZupAds, "Updated user data => Requesting ads infor", EnableLog());
    ZupAdsNetworking::PostData(
        std::string(ConstValue::AdGet), [this, OnComplete](bool got, const std::string& reply) {
          // A failed transfer is wrapped as a Failure carrying the reply text, so transport errors
          // and unreadable lists share one branch.
          Common::Expected<AdGetData> list = got ? ServerReply::ReadAdList(reply) : Common::Failure{reply};
          if (!list) {
            AdsManager::Log(ConstValue::ZupAds, "Requesting ads infor fail: " + Shortened(list.Error()),
                            EnableLog());
            isRequestingInfor = false;
            return;
          }
          AdsManager::Log(ConstValue::ZupAds, "Requested ads infor", EnableLog());
          adsStats = std::make_unique<AdGetData>(std::move(list).Value());
          if (adsStats->data.size() > kMaxAds) {
            AdsManager::Log(ConstValue::ZupAds,
                            "The list has " + std::to_string(adsStats->data.size()) +
                                " ads; only the first " + std::to_string(kMaxAds) + " are used",
                            EnableLog());
            // Cut before OnComplete runs, because RequestAdsAssets takes the number of downloads
            // from this size.
            adsStats->data.resize(kMaxAds);
          }
          isInforAdsAble = true;
          if (OnComplete) OnComplete();
        });
  });
}

void ZupAdsManager::RequestAdsAssets() {
  if (isRequestingAdsAssets || isAdsAssetsAble || !adsStats) return;
  AdsManager::Log(ConstValue::ZupAds, "Requesting ads assets ...", EnableLog());
  isRequestingAdsAssets = true;
  // One empty slot per ad, in the list's order, so that order means the same ad in adsStats and in
  // listAdAssets. With no ads in the reply nothing is downloaded, and the stored default goes on
  // serving.
  if (!listAdAssets) listAdAssets.emplace(adsStats->data.size());
  for (std::size_t order = 0; order < listAdAssets->size(); ++order) {
    std::unique_ptr<AdAsset>& entry = (*listAdAssets)[order];
    if (!entry) {
      entry = std::make_unique<AdAsset>(adsStats->data[order],
                                        ConstValue::GetVideoClipShortPath(static_cast<int>(order)),
                                        EnableLog(), this);
      // Set before the download is requested, so that an ad finishing quickly still finds its
      // handler.
      entry->OnAble = [this, order] { AssetAble(order); };
    }
    if (!entry->IsDownloading()) entry->RequestDownload();
  }
}

void ZupAdsManager::AssetAble(std::size_t order) {
  AdsManager::Log(ConstValue::ZupAds, "Request ads assets success: " + std::to_string(order), EnableLog());
  // Only the first ad to finish goes further. If ad 1 of three is first, it becomes the new stored
  // default; ads 0 and 2 are merely logged here and join the random choice in GetAdAsset.
  if (isAdsAssetsAble) return;
  // Must be set before the event is raised: the listeners ask IsAdsAssetsAble and would otherwise
  // keep their fallback content.
  isAdsAssetsAble = true;
  OverrideDefaultAssets(*(*listAdAssets)[order], order);
  UpdateAdsAssets.Raise();
}

// The stored default is taken away first (its address), then the files are replaced whole,
// then the two preferences name the new one: a run that stops halfway leaves no default or
// the old one, never a mix of two ads. Encoding the pictures and writing the files take tens
// of milliseconds, so a worker does them, reading the ad's own pictures.
void ZupAdsManager::OverrideDefaultAssets(const AdAsset& entry, std::size_t order) {
  AdsManager::Log(ConstValue::ZupAds, "Override default assets", EnableLog());
  engine::Prefs::DeleteKey(ConstValue::DefaultUrlGameKey);
  // The worker gets bare pointers to the pictures, and the shared references in writing keep them
  // alive. files is the last member and so is destroyed first: the future from std::async waits
  // for the worker before the pictures are released, even if the routine ends early.
  DefaultWriting writing{.icon = entry.SharedIcon(), .banner = entry.SharedBanner(), .files = {}};
  writing.files = std::async(
      std::launch::async, &WriteDefaultFiles, writing.icon.get(), writing.banner.get(),
      FileLib::ConvertShortPathToFullPath(ConstValue::GetVideoClipShortPath(static_cast<int>(order))),
      engine::Application::PersistentDataPath());
  // Title and link are passed as the routine's own strings, so it does not depend on the entry
  // while it waits.
  StartRoutine(NameDefault(std::move(writing), entry.NameGame(), entry.UrlGame()));
}

engine::Routine ZupAdsManager::NameDefault(DefaultWriting writing, std::string title, std::string urlGame) {
  // In lockstep the files are written by the next frame, as a transfer is done.
  if (engine::WebRequests::Lockstep()) writing.files.wait();
  // A zero wait only asks whether the worker is done, so the check in each round does not block
  // the frame.
  co_await engine::Wait::Until(
      [&writing] { return writing.files.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  // get() may be called once only, and it would rethrow an exception from the worker.
  if (const std::string failure = writing.files.get(); !failure.empty()) {
    AdsManager::LogError(ConstValue::ZupAds,
                         "Override default assets fail: the stored default is dropped (" + failure + ")");
    // The link was deleted before the writing began, so the next run finds no default. The one
    // already loaded in memory is untouched and can still be shown in this run.
    co_return;
  }
  // The title goes first: a stop between these two lines leaves no link, which LoadDefaultAssets
  // reads as no default.
  engine::Prefs::SetString(ConstValue::DefaultTitleKey, title);
  engine::Prefs::SetString(ConstValue::DefaultUrlGameKey, urlGame);
}

AdAsset* ZupAdsManager::GetAdAsset() {
  if (isAdsAssetsAble && listAdAssets) {
    // One ready ad is enough to set isAdsAssetsAble, so those still downloading are sorted out
    // here. With ads 0 and 2 ready, able holds 0 and 2, and the pick among them is used as the
    // index into the list.
    std::vector<std::size_t> able;
    for (std::size_t i = 0; i < listAdAssets->size(); ++i) {
      if ((*listAdAssets)[i]->Able()) able.push_back(i);
    }
    if (!able.empty()) return (*listAdAssets)[Common::RandomMaster::RandomInList(able)].get();
  }
  if (isDefaultAssetsAble) {
    // Falling back to the default also asks for the server's ads, so that a later show may have a
    // new one. The request guards make this harmless while an exchange is running.
    RequestInforAndDownloadAdsAssets();
    return defaultAssets.get();
  }
  return nullptr;
}

template <typename Format>
Format* ZupAdsManager::MakeScreen(std::string_view portrait, std::string_view landscape) {
  const std::string_view name = Common::Master::IsPortrait() ? portrait : landscape;
  const engine::Template* screen = Common::LoadSource::LoadObject<engine::Template>(name);
  engine::SceneObject* root = screen ? engine::World::Instantiate(*screen, Owner()) : nullptr;
  Format* format = root ? root->GetComponent<Format>() : nullptr;
  if (!format) {
    AdsManager::LogError(ConstValue::ZupAds, "The screen \"" + std::string(name) + "\" is missing");
    // The object was built but does not carry the wanted format, so it is removed; otherwise each
    // further attempt would leave another one behind.
    if (root) engine::World::Destroy(root);
    return nullptr;
  }
  // The screen stays hidden until its Show switches it on.
  root->SetActive(false);
  return format;
}

Format::InterstitialsAdsFormat* ZupAdsManager::InterAds() {
  // The screen is made on first need and then reused, so its orientation is the one at that
  // moment. If making it failed, or it was destroyed, the reference is empty and the next call
  // tries again.
  if (!interAds) {
    interAds = MakeScreen<Format::InterstitialsAdsFormat>(Format::InterstitialsAdsFormat::PortraitScreen,
                                                          Format::InterstitialsAdsFormat::LandscapeScreen);
  }
  return interAds.Get();
}

Format::VideoRewardAdsFormat* ZupAdsManager::VideoRewardAds() {
  if (!videoRewardAds) {
    videoRewardAds = MakeScreen<Format::VideoRewardAdsFormat>(Format::VideoRewardAdsFormat::PortraitScreen,
                                                              Format::VideoRewardAdsFormat::LandscapeScreen);
  }
  return videoRewardAds.Get();
}

bool ZupAdsManager::ShowInterstitial(std::function<void(bool)> onShowAdFinished) {
  // The callback runs with false before this returns, so a caller waiting on it is not left
  // hanging when ads are blocked.
  if (config && config->isBlockAds) {
    if (onShowAdFinished) onShowAdFinished(false);
    return false;
  }
  AdAsset* asset = GetAdAsset();
  // No screen is built while there is no ad to put on it.
  Format::InterstitialsAdsFormat* screen = asset ? InterAds() : nullptr;
  if (!screen) {
    AdsManager::Log(ConstValue::Interstitial, "Show failed: ad not ready. Invoke callback.", EnableLog());
    if (onShowAdFinished) onShowAdFinished(false);
    RequestInforAndDownloadAdsAssets();
    return false;
  }
  AdsManager::Log(ConstValue::Interstitial, "Show start..", EnableLog());
  // The callback is copied into the closure because the screen calls it when it closes, long after
  // this method has returned true.
  screen->Show(*asset, [onShowAdFinished] {
    if (onShowAdFinished) onShowAdFinished(true);
  });
  return true;
}

bool ZupAdsManager::ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed) {
  // With ads blocked the reward is given without a video: onSuccess runs, onClosed does not, and
  // the result is still false. So false means that no video was shown, not that nothing was
  // earned.
  if (config && config->isBlockAds) {
    if (onSuccess) onSuccess();
    return false;
  }
  AdAsset* asset = GetAdAsset();
  Format::VideoRewardAdsFormat* screen = asset ? VideoRewardAds() : nullptr;
  if (!screen) {
    AdsManager::Log(ConstValue::RewardVideo, "Show failed: ad not ready. Invoke onClosed callback.",
                    EnableLog());
    // Without a ready ad there is no reward; onClosed alone tells the caller that the attempt is
    // over.
    if (onClosed) onClosed();
    RequestInforAndDownloadAdsAssets();
    return false;
  }
  AdsManager::Log(ConstValue::RewardVideo, "Show start...", EnableLog());
  // A full view runs onSuccess and then onClosed; stopping early runs onClosed only. A caller can
  // therefore grant the reward first and put its own screen back in onClosed.
  screen->Show(*asset, [onSuccess, onClosed](bool earned) {
    if (earned && onSuccess) onSuccess();
    if (onClosed) onClosed();
  });
  return true;
}

}  // namespace JVT::Ads
