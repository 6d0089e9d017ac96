/*
 * Appends analytics events to a local file, one JSON object per line, and keeps user properties in
 * a second file. LogEvent builds the line, lets MakeRoomFor set a full file aside, appends, and
 * then tells the listener, even when storing failed. CheckEventsFile reads the file's size from
 * disk once, and eventsFileBytes is counted on in memory from there. After a storage error
 * storeFailed stops further event writes, while user properties are still saved.
 */
#include "platform/services/analytics_client.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/storage/durable_file.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;
using engine::DurableFile;

// Far more than any set of properties the game gives; a larger file is not ours.
constexpr std::uintmax_t kMaxUserPropertiesBytes = 1 << 20;

// Names and texts come from content and may hold broken UTF-8; a bad byte must not lose the event.
std::string DumpLine(const Json& json) {
  // Indent -1 keeps the object on one line, and line breaks inside strings are escaped, so an
  // event never spans two lines.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ParametersJson(std::span<const EventParameter> parameters) {
  Json object = Json::object();
  for (const auto& parameter : parameters) {
    // visit stores the value under its own JSON type. A name given twice keeps one entry, with the
    // last value.
    std::visit([&](const auto& value) { object[parameter.name] = value; }, parameter.value);
  }
  return object;
}

}  // namespace

AnalyticsClient::AnalyticsClient(std::filesystem::path dataFolder, TimeSource clock)
    : dataFolder(std::move(dataFolder)), clock(std::move(clock)) {
  LoadUserProperties();
}

void AnalyticsClient::LogEvent(std::string_view name, std::span<const EventParameter> parameters) {
  if (!collectionEnabled) return;
  if (name.empty()) {
    engine::Log::Warning("Analytics: an event without a name was dropped");
    return;
  }
  AnalyticsEvent event{std::string(name), {parameters.begin(), parameters.end()}, clock ? clock() : 0.0};
  Json json;
  json["time"] = event.time;
  json["name"] = event.name;
  json["parameters"] = ParametersJson(event.parameters);
  const std::string line = DumpLine(json) + '\n';
  // Has to come before the append: it may move the file away, and the line then begins a new one.
  MakeRoomFor(line.size());
  if (CheckEventsFile()) {
    // Written through at once, so a killed app keeps everything it reported.
    std::string error;
    if (DurableFile::Append(EventsPath(), line, &error)) {
      eventsFileBytes += line.size();
    } else {
      engine::Log::Error("Analytics: " + error + "; events are no longer stored");
      storeFailed = true;
    }
  }
  if (eventListener) eventListener(event);
}

void AnalyticsClient::SetUserProperty(std::string_view name, std::string_view value) {
  if (!collectionEnabled) return;
  if (name.empty()) {
    engine::Log::Warning("Analytics: a user property without a name was dropped");
    return;
  }
  userProperties.insert_or_assign(std::string(name), std::string(value));
  SaveUserProperties();
}

bool AnalyticsClient::CheckEventsFile() {
  if (storeFailed) return false;
  if (eventsFileChecked) return true;
  std::error_code error;
  std::filesystem::create_directories(dataFolder, error);
  engine::DurableFileError reason = engine::DurableFileError::None;
  // A missing file is the normal first run and counts as 0 bytes. Other failures set storeFailed,
  // so later events return early instead of logging the error again.
  const std::optional<uintmax_t> size = DurableFile::Size(EventsPath(), &reason);
  if (!size && reason != engine::DurableFileError::Missing) {
    engine::Log::Error(
        "Analytics: " + EventsPath().string() +
        (reason == engine::DurableFileError::NotRegular ? " is not a regular file" : " cannot be reached") +
        "; events are not stored");
    storeFailed = true;
    return false;
  }
  eventsFileBytes = size.value_or(0);
  eventsFileChecked = true;
  return true;
}

void AnalyticsClient::MakeRoomFor(uintmax_t incoming) {
  if (storeFailed || !CheckEventsFile()) return;
  // With a limit of 1000, 950 bytes stored and 80 coming, 1030 is too much and the file is set
  // aside. An empty file takes the line whatever its length, since moving it would gain no room.
  if (eventsFileBytes == 0 || eventsFileBytes + incoming <= maxEventsFileBytes) return;
  std::string error;
  // Holds for each way out below: the file was renamed, was emptied, or is no longer written.
  eventsFileBytes = 0;
  if (DurableFile::Rename(EventsPath(), OlderEventsPath(), &error)) return;
  // The bound matters more than the old events: start the file over rather than let it grow.
  engine::Log::Warning("Analytics: could not set " + EventsPath().string() + " aside (" + error +
                       "); starting it over");
  if (DurableFile::Write(EventsPath(), std::string_view(), &error)) return;
  engine::Log::Error("Analytics: could not empty " + EventsPath().string() + " (" + error +
                     "); events are no longer stored");
  storeFailed = true;
}

void AnalyticsClient::LoadUserProperties() {
  engine::DurableRead read = DurableFile::Read(UserPropertiesPath(), kMaxUserPropertiesBytes);
  if (read.reason == engine::DurableFileError::Missing) return;
  // The last argument turns exceptions off: broken JSON gives a discarded value and a failed read
  // gives null. Neither is an object, so both end in the warning below.
  const Json json = read ? Json::parse(read.bytes->begin(), read.bytes->end(), nullptr, false) : Json();
  if (!json.is_object()) {
    engine::Log::Warning(
        "Analytics: " + (read ? UserPropertiesPath().string() + " is not a JSON object" : read.error) +
        "; starting without user properties");
    return;
  }
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) userProperties.insert_or_assign(key, value.get<std::string>());
  }
}

// Writes the whole map each time. A failure is only logged; the new value stays in memory and goes
// out with the next save.
void AnalyticsClient::SaveUserProperties() {
  Json json = Json::object();
  for (const auto& [key, value] : userProperties) json[key] = value;
  std::error_code ignored;
  std::filesystem::create_directories(dataFolder, ignored);
  std::string error;
  if (!DurableFile::Write(UserPropertiesPath(), DumpLine(json) + '\n', &error))
    engine::Log::Error("Analytics: could not store user properties: " + error);
}

}  // namespace services
