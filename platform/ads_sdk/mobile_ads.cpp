/*
 * Holds the local ad network's settings and the machinery that the ad classes share. Parse turns a
 * JSON document into NetworkSettings, and the MobileAds setters store or adjust those in the
 * single SdkState. A load asks NextOutcome for its answer, and Deliver then posts a step that
 * hands it over on the worker. Fields are read and changed under SdkState::lock, which is released
 * before the recorder, the worker or anything else that may lock it again is called.
 */
#include "platform/ads_sdk/mobile_ads.h"

#include <array>

#include "platform/ads_sdk/sdk_internals.h"
#include "platform/engine/core/log.h"

namespace ads_sdk {
namespace {

// Drives the lookup by name, the defaults and the filling of gaps in SetNetworkSettings, so a new
// format has to be added here as well as to the enum.
constexpr std::array<AdFormat, 4> kFormats{AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                                           AdFormat::AppOpen};
constexpr const char* kAdapterName = "LocalAdNetwork";

bool ReadOutcomes(const nlohmann::json& fill, std::vector<FormatSettings::Outcome>& out, std::string& error) {
  using Outcome = FormatSettings::Outcome;
  if (fill.is_boolean()) {
    out = {fill.get<bool>() ? Outcome::Fill : Outcome::Fail};
    return true;
  }
  if (!fill.is_array() || fill.empty()) {
    error = "\"fill\" is true, false or a list of \"fill\", \"fail\" and \"empty\"";
    return false;
  }
  // On an error below, out is left partly filled. That does no harm to Parse, which then gives up
  // its whole local copy.
  out.clear();
  for (const nlohmann::json& entry : fill) {
    // An entry that is not text becomes an empty word, matches none of the cases and ends in the
    // error, where dump() shows it as written.
    std::string word = entry.is_string() ? entry.get<std::string>() : "";
    if (word == "fill") {
      out.push_back(Outcome::Fill);
    } else if (word == "fail") {
      out.push_back(Outcome::Fail);
    } else if (word == "empty") {
      out.push_back(Outcome::Empty);
    } else {
      error = "\"fill\" lists \"" + entry.dump() + "\"; it takes \"fill\", \"fail\" and \"empty\"";
      return false;
    }
  }
  return true;
}

// Keys that are absent leave the field as it was, so Parse gets its defaults from the object it
// passes in. The first bad value stops the reading and sets error.
bool ReadFormat(const nlohmann::json& json, FormatSettings& format, std::string& error) {
  if (!json.is_object()) {
    error = "a format's settings are an object";
    return false;
  }
  if (json.contains("fill") && !ReadOutcomes(json["fill"], format.fill, error)) return false;
  auto number = [&](const char* key, double& out) {
    // The test has to come first: json is const here, and nlohmann's const operator[] must not be
    // given a missing key.
    if (!json.contains(key)) return true;
    if (!json[key].is_number() || json[key].get<double>() < 0) {
      error = std::string("\"") + key + "\" is a number of 0 or more";
      return false;
    }
    out = json[key].get<double>();
    return true;
  };
  auto text = [&](const char* key, std::string& out) {
    if (!json.contains(key)) return true;
    if (!json[key].is_string()) {
      error = std::string("\"") + key + "\" is text";
      return false;
    }
    out = json[key].get<std::string>();
    return true;
  };
  if (!number("latency", format.latency) || !number("rewardAmount", format.rewardAmount) ||
      !text("failureMessage", format.failureMessage) || !text("rewardType", format.rewardType))
    return false;
  if (json.contains("failNextShow")) {
    if (!json["failNextShow"].is_boolean()) {
      error = "\"failNextShow\" is true or false";
      return false;
    }
    format.failNextShow = json["failNextShow"].get<bool>();
  }
  return true;
}

// Appends in the order of the list, which is also the order in which NextOutcome hands the
// creatives out.
bool ReadCreatives(const nlohmann::json& json, const char* key, const std::filesystem::path& root,
                   std::vector<Creative>& out, std::string& error) {
  if (!json.contains(key)) return true;
  if (!json[key].is_array()) {
    error = std::string("\"") + key + "\" is a list of creatives";
    return false;
  }
  for (const nlohmann::json& entry : json[key]) {
    // The null default makes a missing name fail the same test as one that is not text.
    if (!entry.is_object() || !entry.value("name", nlohmann::json()).is_string()) {
      error = std::string("a creative of \"") + key + "\" needs a \"name\"";
      return false;
    }
    Creative creative;
    creative.name = entry["name"].get<std::string>();
    creative.label = entry.value("label", std::string());
    for (auto [field, path] :
         {std::pair{"picture", &creative.picture}, std::pair{"video", &creative.video}}) {
      // A path that is absent or not text stays empty without an error. A rewarded ad whose video
      // is empty gets no trailer opened when it loads.
      if (entry.contains(field) && entry[field].is_string()) *path = root / entry[field].get<std::string>();
    }
    out.push_back(std::move(creative));
  }
  return true;
}

}  // namespace

std::string_view FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "app-open";
  }
  // Reached only by a value outside the enum, since the switch covers every named one.
  return "banner";
}

// Compares against FormatName, so the two directions cannot drift apart. The match is exact and
// case-sensitive.
std::optional<AdFormat> FormatNamed(std::string_view name) {
  for (AdFormat format : kFormats) {
    if (FormatName(format) == name) return format;
  }
  return std::nullopt;
}

std::optional<NetworkSettings> NetworkSettings::Parse(const nlohmann::json& json,
                                                      const std::filesystem::path& root, std::string& error) {
  if (!json.is_object()) {
    error = "the settings are not a JSON object";
    return std::nullopt;
  }
  // Starting from the defaults lets a document name just what it changes. An empty object gives
  // the default network.
  NetworkSettings settings = SdkState::DefaultNetwork();
  if (json.contains("formats")) {
    if (!json["formats"].is_object()) {
      error = "\"formats\" is an object of formats";
      return std::nullopt;
    }
    for (const auto& [name, entry] : json["formats"].items()) {
      std::optional<AdFormat> format = FormatNamed(name);
      if (!format) {
        error = "\"" + name + "\" is not a format (banner, interstitial, rewarded, app-open)";
        return std::nullopt;
      }
      if (!ReadFormat(entry, settings.Format(*format), error)) {
        // Puts the format in front of the reason. A latency of -1 under "rewarded" gives:
        // rewarded: "latency" is a number of 0 or more.
        error = name + ": " + error;
        return std::nullopt;
      }
    }
  }
  if (!ReadCreatives(json, "pictures", root, settings.pictures, error) ||
      !ReadCreatives(json, "trailers", root, settings.trailers, error) ||
      !ReadCreatives(json, "banners", root, settings.banners, error))
    return std::nullopt;
  if (json.contains("closeButton") && json["closeButton"].is_string())
    settings.closeButton = root / json["closeButton"].get<std::string>();
  for (auto [key, delay] : {std::pair{"pictureCloseDelay", &settings.pictureCloseDelay},
                            std::pair{"trailerCloseDelay", &settings.trailerCloseDelay}}) {
    if (!json.contains(key)) continue;
    if (!json[key].is_number() || json[key].get<double>() < 0) {
      error = std::string("\"") + key + "\" is a number of seconds";
      return std::nullopt;
    }
    *delay = json[key].get<double>();
  }
  return settings;
}

NetworkSettings SdkState::DefaultNetwork() {
  NetworkSettings settings;
  for (AdFormat format : kFormats) settings.formats[format] = FormatSettings{};
  return settings;
}

// Built on the first call, which C++ makes thread-safe for a local static, so no start-up order
// has to be kept.
SdkState& SdkInternals::State() {
  static SdkState state;
  return state;
}

// Runs before every post, so Start is reached again and again. The clock flag is copied out first
// so that state.lock is not held during Start.
void SdkInternals::EnsureStarted() {
  SdkState& state = State();
  bool stepped = false;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    stepped = state.steppedClock;
  }
  state.worker.Start(stepped);
}

void SdkInternals::RecordCall(std::string name, std::optional<AdFormat> kind, const std::string& adUnitId,
                              std::optional<bool> childDirected) {
  SdkState& state = State();
  std::function<void(const SdkRecord&)> recorder;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    // The recorder is copied and then called without the lock, so it may itself call SDK functions
    // that take it. For the same reason callers must not hold state.lock here.
    recorder = state.recorder;
  }
  if (!recorder) return;
  recorder(SdkRecord{state.frame.load(), false, std::move(name),
                     kind ? std::string(FormatName(*kind)) : std::string(), adUnitId, childDirected});
}

void SdkInternals::RecordEvent(std::string name, std::optional<AdFormat> kind, const std::string& adUnitId) {
  SdkState& state = State();
  std::function<void(const SdkRecord&)> recorder;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    recorder = state.recorder;
  }
  if (!recorder) return;
  recorder(SdkRecord{state.frame.load(), true, std::move(name),
                     kind ? std::string(FormatName(*kind)) : std::string(), adUnitId, std::nullopt});
}

void SdkInternals::Deliver(double delay, std::function<void()> step) {
  EnsureStarted();
  State().worker.Post(delay, [step = std::move(step)] {
    // Locked as the step runs, not as it is posted. Destroy on another thread waits for the step
    // to end, so a callback must not in turn wait for that thread.
    std::lock_guard<std::recursive_mutex> guard(State().delivery);
    step();
  });
}

// Settled when the load is requested, before its latency has passed, so settings changed meanwhile
// affect later loads only.
FormatSettings::Outcome SdkInternals::NextOutcome(AdFormat format, std::optional<Creative>& creative,
                                                  double& latency, std::string& failure) {
  SdkState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  FormatSettings& settings = state.network.Format(format);
  latency = settings.latency;
  failure = settings.failureMessage;
  size_t& count = state.loads[format];
  // The count wraps around the list: with fail, fill, empty, loads 0 to 3 give Fail, Fill, Empty
  // and, as 3 % 3 is 0, Fail again. An empty list always fills.
  FormatSettings::Outcome outcome =
      settings.fill.empty() ? FormatSettings::Outcome::Fill : settings.fill[count % settings.fill.size()];
  // Advances before the forced failure is looked at, so that failure takes the place of a list
  // entry instead of pushing the list back by one.
  ++count;
  if (settings.failNextLoad) {
    settings.failNextLoad = false;
    outcome = FormatSettings::Outcome::Fail;
  }
  if (outcome != FormatSettings::Outcome::Fill) return outcome;
  const std::vector<Creative>& pool = format == AdFormat::Rewarded ? state.network.trailers
                                      : format == AdFormat::Banner ? state.network.banners
                                                                   : state.network.pictures;
  // Turns count fills alone, so a failed load skips no creative. They are kept per format:
  // interstitial and app-open share the pictures, yet each begins at the first. With an empty pool
  // creative stays unset, and Load uses a blank one.
  if (!pool.empty()) creative = pool[state.turns[format]++ % pool.size()];
  return outcome;
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
  SdkState& state = SdkInternals::State();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    state.configuration = configuration;
  }
  SdkInternals::RecordCall("set-request-configuration", std::nullopt, "",
                           configuration.tagForChildDirectedTreatment);
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
  SdkState& state = SdkInternals::State();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.configuration;
}

// The call is recorded on the caller's thread, the completion on the worker. A null onComplete is
// accepted, and "initialized" is still recorded.
void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  SdkInternals::RecordCall("initialize");
  SdkInternals::Deliver(0, [onComplete = std::move(onComplete)] {
    SdkInternals::RecordEvent("initialized");
    InitializationStatus status{{kAdapterName, AdapterStatus{AdapterStatus::State::Ready,
                                                             "Serves the creatives bundled with the app."}}};
    if (onComplete) onComplete(status);
  });
}

void MobileAds::SetAppPauseOnBackground(bool pause) {
  SdkState& state = SdkInternals::State();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    // ShowScreen reads this as it opens a screen, so a change counts from the next show.
    state.pauseOnBackground = pause;
  }
  SdkInternals::RecordCall("set-app-pause-on-background");
}

void MobileAds::SetNetworkSettings(NetworkSettings settings) {
  SdkState& state = SdkInternals::State();
  std::lock_guard<std::mutex> guard(state.lock);
  // try_emplace adds defaults for formats the caller left out and does not touch those given.
  // Clearing both counters below starts the fill lists and creatives from their first entries.
  for (AdFormat format : kFormats) settings.formats.try_emplace(format);
  state.network = std::move(settings);
  state.loads.clear();
  state.turns.clear();
}

void MobileAds::SetFill(AdFormat format, bool fill) {
  SdkState& state = SdkInternals::State();
  std::lock_guard<std::mutex> guard(state.lock);
  // Replaces the whole list, so any pattern from the settings is gone. A pending FailNextLoad
  // still wins over a fill set here, and the creatives keep their turn.
  state.network.Format(format).fill = {fill ? FormatSettings::Outcome::Fill : FormatSettings::Outcome::Fail};
  state.loads[format] = 0;
}

void MobileAds::SetLatency(AdFormat format, double seconds) {
  SdkState& state = SdkInternals::State();
  std::lock_guard<std::mutex> guard(state.lock);
  // A negative delay becomes 0, and so does NaN, because std::max keeps its first argument when
  // the comparison is false.
  state.network.Format(format).latency = std::max(0.0, seconds);
}

void MobileAds::FailNextLoad(AdFormat format) {
  SdkState& state = SdkInternals::State();
  std::lock_guard<std::mutex> guard(state.lock);
  // A flag, not a count: two calls before the next load fail just one load. NextOutcome clears it.
  state.network.Format(format).failNextLoad = true;
}

void MobileAds::FailNextShow(AdFormat format) {
  SdkState& state = SdkInternals::State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.network.Format(format).failNextShow = true;
}

void MobileAds::UseSteppedClock(bool stepped) {
  SdkState& state = SdkInternals::State();
  // EnsureStarted hands the flag to the worker at its start, so a change after that would come too
  // late.
  if (state.worker.IsRunning()) {
    engine::Log::Warning("Ads SDK: the clock is chosen before the first call; it stays as it is");
    return;
  }
  std::lock_guard<std::mutex> guard(state.lock);
  state.steppedClock = stepped;
}

void MobileAds::AdvanceTo(double time, int64_t frame) {
  SdkState& state = SdkInternals::State();
  // Stored first, so that events the worker delivers during this advance are recorded under the
  // new frame. Banners are synced last, to pick up what those events changed. No SDK lock may be
  // held here, as the steps being waited for take them.
  state.frame.store(frame);
  state.worker.AdvanceTo(time);
  SdkInternals::SyncBanners();
}

// A null recorder turns recording off. Calls and events arrive on different threads, possibly at
// once, so the recorder must do its own locking.
void MobileAds::SetRecorder(std::function<void(const SdkRecord&)> recorder) {
  SdkState& state = SdkInternals::State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.recorder = std::move(recorder);
}

void MobileAds::Shutdown() {
  SdkState& state = SdkInternals::State();
  // Comes before the lock is taken: a step still in progress may need state.lock, and waiting for
  // it while holding that lock would never end.
  state.worker.Stop();
  std::lock_guard<std::mutex> guard(state.lock);
  state.configuration = {};
  state.pauseOnBackground = false;
  state.steppedClock = false;
  state.network = SdkState::DefaultNetwork();
  state.loads.clear();
  state.turns.clear();
  state.recorder = nullptr;
  state.banners.clear();
  state.frame.store(0);
  // The screen belongs to the main loop, so Shutdown has to be called there too.
  state.screen = nullptr;
}

}  // namespace ads_sdk
