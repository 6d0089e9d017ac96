#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace services {

/// The analytics service's predefined name for a level that starts.
inline constexpr std::string_view kLevelStartEventName = "level_start";

/// A named event parameter holding a text, an integer or a real value.
struct EventParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};

/// One event as it was sent: its name, parameters and the time the caller's clock gave.
struct AnalyticsEvent {
  std::string name;
  std::vector<EventParameter> parameters;
  double time = 0;
};

/// The analytics service: events and user properties kept in a local store under the
/// persistent data folder, one JSON line per event. The store is bounded: once the events
/// file would grow past its limit it becomes the older file (replacing the one before) and a
/// new one starts, so at most two files of the limit are kept. Main thread only.
class AnalyticsClient {
 public:
  /// Seconds on whatever clock the caller runs on; headless runs pass the simulated one.
  using TimeSource = std::function<double()>;
  using EventListener = std::function<void(const AnalyticsEvent&)>;

  static constexpr std::string_view kEventsFileName = "analytics_events.jsonl";
  static constexpr std::string_view kOlderEventsFileName = "analytics_events.1.jsonl";
  static constexpr std::string_view kUserPropertiesFileName = "analytics_user_properties.json";
  static constexpr uintmax_t kDefaultMaxEventsFileBytes = uintmax_t{1} << 20;

  AnalyticsClient(std::filesystem::path dataFolder, TimeSource clock);

  /// With collection off, events and properties are dropped: nothing is stored or echoed.
  void SetCollectionEnabled(bool enabled) { collectionEnabled = enabled; }
  bool IsCollectionEnabled() const { return collectionEnabled; }
  /// The size past which the events file is set aside as the older one.
  void SetMaxEventsFileBytes(uintmax_t bytes) { maxEventsFileBytes = bytes; }

  void LogEvent(std::string_view name, std::span<const EventParameter> parameters = {});
  void SetUserProperty(std::string_view name, std::string_view value);
  const std::map<std::string, std::string, std::less<>>& UserProperties() const { return userProperties; }

  /// Called with every event that is sent (the automation record listens here).
  void SetEventListener(EventListener listener) { eventListener = std::move(listener); }

  std::filesystem::path EventsPath() const { return dataFolder / kEventsFileName; }
  std::filesystem::path OlderEventsPath() const { return dataFolder / kOlderEventsFileName; }
  std::filesystem::path UserPropertiesPath() const { return dataFolder / kUserPropertiesFileName; }

 private:
  /// Reads the events file's size once a run; false when events cannot be stored.
  bool CheckEventsFile();
  /// Sets the events file aside when `incoming` more bytes would take it past the limit.
  void MakeRoomFor(uintmax_t incoming);
  void LoadUserProperties();
  void SaveUserProperties();

  std::filesystem::path dataFolder;
  TimeSource clock;
  EventListener eventListener;
  bool collectionEnabled = true;
  bool storeFailed = false;
  /// The events file's size has been read in this run.
  bool eventsFileChecked = false;
  uintmax_t eventsFileBytes = 0;
  uintmax_t maxEventsFileBytes = kDefaultMaxEventsFileBytes;
  std::map<std::string, std::string, std::less<>> userProperties;
};

}  // namespace services
