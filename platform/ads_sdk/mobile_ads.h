#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A mobile ads SDK for desktop builds. Its one network is local: it serves the
/// creatives it is given (pictures, trailer clips) from files, honours ad unit ids only as
/// names, and takes its fill, latency and failures from its settings. Every event and
/// callback is raised on the SDK's own worker thread; operations are called on the main
/// loop. Screens are scene objects drawn above everything else: the full-screen ad's root
/// is "sdkAdScreen" (with "sdkAdCloseButton" and "sdkAdClickArea"), the banner "sdkBanner".
namespace ads_sdk {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };

/// "banner", "interstitial", "rewarded", "app-open".
std::string_view FormatName(AdFormat format);
std::optional<AdFormat> FormatNamed(std::string_view name);

struct AdError {
  std::string message;
  const std::string& GetMessage() const { return message; }
};

struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
  int precision = 0;
};

struct Reward {
  double amount = 0;
  std::string type;
};

/// Applies to every request made after it is set.
struct RequestConfiguration {
  std::optional<bool> tagForChildDirectedTreatment;
};

struct AdRequest {};

struct AdapterStatus {
  enum class State { NotReady, Ready };
  State initializationState = State::NotReady;
  std::string description;
};
/// Adapter class name → its status.
using InitializationStatus = std::map<std::string, AdapterStatus>;

enum class AdPosition { Top, Bottom };

/// In density-independent units; a full-width size spans the window.
struct AdSize {
  int width = 0;
  int height = 0;
  bool fullWidth = false;

  static AdSize Banner() { return {320, 50}; }
  static AdSize IABBanner() { return {468, 60}; }
  static AdSize Leaderboard() { return {728, 90}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  static AdSize SmartBanner() { return {0, 50, true}; }
};

/// A thread-safe multicast event: listeners may be added and removed from any thread
/// while the SDK raises it on its worker.
template <typename... Args>
class AdEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// An id for Remove; a null listener is ignored (id 0).
  uint64_t Add(Listener listener) {
    if (!listener) return 0;
    std::lock_guard<std::mutex> guard(lock);
    listeners.emplace_back(++lastId, std::move(listener));
    return lastId;
  }
  void Remove(uint64_t id) {
    std::lock_guard<std::mutex> guard(lock);
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(lock);
    listeners.clear();
  }
  /// Raised by the SDK. The listeners run outside the lock, so one may remove itself.
  void Raise(Args... args) const {
    std::vector<std::pair<uint64_t, Listener>> snapshot;
    {
      std::lock_guard<std::mutex> guard(lock);
      snapshot = listeners;
    }
    for (const auto& entry : snapshot) entry.second(args...);
  }

 private:
  mutable std::mutex lock;
  std::vector<std::pair<uint64_t, Listener>> listeners;
  uint64_t lastId = 0;
};

/// What the local network shows: a picture, or a clip (heard with its own sound track), and
/// a label.
struct Creative {
  std::string name;
  std::filesystem::path picture;
  std::filesystem::path video;
  std::string label;
};

/// How the local network answers the requests of one format.
struct FormatSettings {
  enum class Outcome { Fill, Fail, Empty };
  /// Repeated in turn, one entry per load; "empty" answers with neither ad nor error.
  std::vector<Outcome> fill{Outcome::Fill};
  double latency = 1;
  std::string failureMessage = "No fill";
  bool failNextLoad = false;
  bool failNextShow = false;
  double rewardAmount = 1;
  std::string rewardType = "reward";
};

/// The local network's settings file: per format ("banner", "interstitial", "rewarded",
/// "app-open") {"fill": true | false | ["fail", "fill", "empty", ...], "latency": seconds,
/// "failureMessage", "failNextShow", "rewardAmount", "rewardType"}, and the creatives
/// {"pictures": [...], "trailers": [...], "banners": [...], "closeButton": path} with
/// paths relative to `root`.
struct NetworkSettings {
  std::map<AdFormat, FormatSettings> formats;
  std::vector<Creative> pictures;  ///< interstitials and app-open ads
  std::vector<Creative> trailers;  ///< rewarded ads
  std::vector<Creative> banners;
  std::filesystem::path closeButton;
  /// Seconds before a full-screen picture can be closed, and before a trailer's close
  /// button appears.
  double pictureCloseDelay = 3;
  double trailerCloseDelay = 5;

  /// Paths in the file are taken relative to root. Nothing on error, with the reason.
  static std::optional<NetworkSettings> Parse(const nlohmann::json& json, const std::filesystem::path& root,
                                              std::string& error);
  FormatSettings& Format(AdFormat format) { return formats[format]; }
};

/// One call the app made, or one event the SDK raised, for whoever keeps a record.
struct SdkRecord {
  int64_t frame = 0;
  bool isEvent = false;
  std::string name;
  std::string kind;
  std::string adUnitId;
  std::optional<bool> childDirected;
};

class BannerView;

/// An interstitial, rewarded or app-open ad: loaded once, shown once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdFormat Format() const { return format; }
  const std::string& AdUnitId() const { return adUnitId; }
  const Creative& GetCreative() const { return creative; }
  /// Loaded, not yet shown and not destroyed.
  bool CanShowAd() const;
  /// No event of this ad is raised after this returns.
  void Destroy();
  std::string GetResponseInfo() const;

  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;
  AdEvent<const AdError&> OnAdFullScreenContentFailed;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdClicked;
  AdEvent<const AdValue&> OnAdPaid;

 protected:
  FullScreenAd(AdFormat format, std::string adUnitId, Creative creative);
  void ShowScreen(std::function<void(const Reward&)> onUserEarnedReward);

 private:
  friend struct SdkInternals;

  AdFormat format;
  std::string adUnitId;
  Creative creative;
  bool shown = false;
  bool destroyed = false;
  // The trailer, opened as the ad loaded so that showing it costs no frame.
  std::shared_ptr<struct TrailerOpening> trailer;
};

template <typename Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

class InterstitialAd : public FullScreenAd {
 public:
  /// callback(ad, error) on the worker: one of them, or (rarely) neither.
  static void Load(const std::string& adUnitId, const AdRequest& request,
                   LoadCallback<InterstitialAd> callback);
  void Show();

 private:
  friend struct SdkInternals;
  using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback<RewardedAd> callback);
  /// onUserEarnedReward runs on the worker once the trailer has played to its end.
  void Show(std::function<void(const Reward&)> onUserEarnedReward);

 private:
  friend struct SdkInternals;
  using FullScreenAd::FullScreenAd;
};

class AppOpenAd : public FullScreenAd {
 public:
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback<AppOpenAd> callback);
  void Show();

 private:
  friend struct SdkInternals;
  using FullScreenAd::FullScreenAd;
};

/// A strip at the top or bottom of the window, above the game, once loaded and shown.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  /// Takes the strip away; no event is raised after this returns.
  void Destroy();
  float GetHeightInPixels() const;
  float GetWidthInPixels() const;
  /// Shown and loaded: its strip is on screen.
  bool IsShowing() const;

  AdEvent<> OnBannerAdLoaded;
  AdEvent<const AdError&> OnBannerAdLoadFailed;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdClicked;
  AdEvent<const AdValue&> OnAdPaid;

 private:
  friend struct SdkInternals;
  BannerView(std::string adUnitId, AdSize size, AdPosition position);

  std::string adUnitId;
  AdSize size;
  AdPosition position;
  std::optional<Creative> creative;
  bool showing = false;
  bool destroyed = false;
};

class MobileAds {
 public:
  static void SetRequestConfiguration(const RequestConfiguration& configuration);
  static RequestConfiguration GetRequestConfiguration();
  /// onComplete(adapter statuses) on the worker, once.
  static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  /// While set, a full-screen ad pauses the app under it: time scale 0, sounds paused.
  static void SetAppPauseOnBackground(bool pause);

  /// The local network's settings; before any are given it fills everything without creatives.
  static void SetNetworkSettings(NetworkSettings settings);
  /// Changes for the coming requests, from any thread of the app's (tests, automation).
  static void SetFill(AdFormat format, bool fill);
  static void SetLatency(AdFormat format, double seconds);
  static void FailNextLoad(AdFormat format);
  static void FailNextShow(AdFormat format);

  /// Headless runs: the worker keeps time only by AdvanceTo. Otherwise it runs on the
  /// steady clock. Set before the first call.
  static void UseSteppedClock(bool stepped);
  /// Called once a frame, before the app drains what the SDK sent it: notes the frame for
  /// the record and, on the stepped clock, has the worker deliver every event due by
  /// `time` seconds, returning once it has.
  static void AdvanceTo(double time, int64_t frame);
  /// Hears every call and event, on the thread where it happened.
  static void SetRecorder(std::function<void(const SdkRecord&)> recorder);

  /// Stops the worker, dropping what it had not delivered, and forgets every setting
  /// (the program's end, tests).
  static void Shutdown();
};

}  // namespace ads_sdk
