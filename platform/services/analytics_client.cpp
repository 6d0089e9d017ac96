#include "platform/services/analytics_client.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/engine/core/log.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;

// Names and texts come from content and may hold broken UTF-8; a bad byte must not lose the event.
std::string DumpLine(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ParametersJson(std::span<const EventParameter> parameters) {
  Json object = Json::object();
  for (const auto& parameter : parameters) {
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
  MakeRoomFor(line.size());
  if (OpenEventsFile()) {
    // Flushed per event so a killed app keeps everything it reported.
    eventsFile << line << std::flush;
    eventsFileBytes += line.size();
    if (!eventsFile) {
      engine::Log::Error("Analytics: could not write to " + EventsPath().string() +
                         "; events are no longer stored");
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

bool AnalyticsClient::OpenEventsFile() {
  if (storeFailed) return false;
  if (eventsFile.is_open()) return true;
  std::error_code error;
  std::filesystem::create_directories(dataFolder, error);
  eventsFile.open(EventsPath(), std::ios::app);
  if (!eventsFile) {
    engine::Log::Error("Analytics: could not open " + EventsPath().string() + "; events are not stored");
    storeFailed = true;
    return false;
  }
  eventsFileBytes = std::filesystem::file_size(EventsPath(), error);
  if (error) eventsFileBytes = 0;
  return true;
}

void AnalyticsClient::MakeRoomFor(uintmax_t incoming) {
  if (storeFailed || !OpenEventsFile()) return;
  if (eventsFileBytes == 0 || eventsFileBytes + incoming <= maxEventsFileBytes) return;
  eventsFile.close();
  std::error_code error;
  std::filesystem::rename(EventsPath(), OlderEventsPath(), error);
  if (!error) return;
  // The bound matters more than the old events: start the file over rather than let it grow.
  engine::Log::Warning("Analytics: could not set " + EventsPath().string() + " aside (" + error.message() +
                       "); starting it over");
  std::filesystem::resize_file(EventsPath(), 0, error);
  if (!error) return;
  engine::Log::Error("Analytics: could not empty " + EventsPath().string() + " (" + error.message() +
                     "); events are no longer stored");
  storeFailed = true;
}

void AnalyticsClient::LoadUserProperties() {
  std::ifstream file(UserPropertiesPath());
  if (!file) return;
  Json json = Json::parse(file, nullptr, false);
  if (!json.is_object()) {
    engine::Log::Warning("Analytics: " + UserPropertiesPath().string() +
                         " is not a JSON object; starting without user properties");
    return;
  }
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) userProperties.insert_or_assign(key, value.get<std::string>());
  }
}

void AnalyticsClient::SaveUserProperties() {
  Json json = Json::object();
  for (const auto& [key, value] : userProperties) json[key] = value;
  std::error_code error;
  std::filesystem::create_directories(dataFolder, error);
  // Written aside and renamed, so a crash mid-write never leaves half a file behind.
  auto temporary = UserPropertiesPath();
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::trunc);
    file << DumpLine(json) << '\n';
    if (!file.flush()) {
      engine::Log::Error("Analytics: could not write " + temporary.string());
      return;
    }
  }
  std::filesystem::rename(temporary, UserPropertiesPath(), error);
  if (error) engine::Log::Error("Analytics: could not store user properties: " + error.message());
}

}  // namespace services
