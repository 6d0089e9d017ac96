/*
 * Reads the limits for web requests from the settings asset and picks the body cap for a kind of
 * reply. FromJson starts from the defaults and overwrites a field only after its value passes its
 * check, so one bad entry does not affect the others.
 */
#include "platform/engine/web/web_settings.h"

#include <optional>

#include "platform/engine/core/log.h"
#include "platform/engine/resources/resources.h"

namespace engine {
namespace {

void Complain(std::string_view key, std::string_view expected) {
  Log::Warning("Web requests: the setting \"" + std::string(key) + "\" must be " + std::string(expected) +
               "; its default stands");
}

// An absent key is silent, a wrong one warns, and out is written only on success: 0.5 is accepted,
// while 0, -1 and the string "5" keep the default.
void ReadSeconds(const nlohmann::json& json, std::string_view key, double& out) {
  auto found = json.find(key);
  if (found == json.end()) return;
  if (!found->is_number() || found->get<double>() <= 0) return Complain(key, "a number of seconds above 0");
  out = found->get<double>();
}

// The unsigned test turns away negative and fractional numbers before the conversion to
// std::size_t: 1048576 passes, -1 and 1.5 do not.
void ReadBytes(const nlohmann::json& json, std::string_view key, std::size_t& out) {
  auto found = json.find(key);
  if (found == json.end()) return;
  if (!found->is_number_unsigned() || found->get<std::uint64_t>() == 0) {
    return Complain(key, "a whole number of bytes above 0");
  }
  out = found->get<std::size_t>();
}

}  // namespace

WebSettings WebSettings::Load() {
  // Without content (tests, tools) there is nothing to read, and nothing worth a line.
  if (Resources::ContentRoot().empty()) return {};
  std::optional<nlohmann::json> json = Resources::LoadSettings(AssetName);
  if (!json) return {};
  return FromJson(*json);
}

WebSettings WebSettings::FromJson(const nlohmann::json& json) {
  WebSettings settings;
  if (!json.is_object()) {
    Log::Warning("Web requests: the settings must be a JSON object; the defaults stand");
    return settings;
  }
  ReadSeconds(json, "connectTimeoutSeconds", settings.connectTimeoutSeconds);
  ReadSeconds(json, "totalTimeoutSeconds", settings.totalTimeoutSeconds);
  ReadBytes(json, "maxTextBytes", settings.maxTextBytes);
  ReadBytes(json, "maxImageBytes", settings.maxImageBytes);
  ReadBytes(json, "maxVideoBytes", settings.maxVideoBytes);
  if (auto found = json.find("caFile"); found != json.end()) {
    if (found->is_string()) {
      settings.caFile = found->get<std::string>();
    } else {
      Complain("caFile", "a file path (a string)");
    }
  }
  return settings;
}

std::size_t WebSettings::MaxBodyBytes(WebBodyKind kind) const {
  switch (kind) {
    case WebBodyKind::Text:
      return maxTextBytes;
    case WebBodyKind::Image:
      return maxImageBytes;
    case WebBodyKind::Video:
      return maxVideoBytes;
  }
  // Reached only by a value outside the enum, which gets the text cap.
  return maxTextBytes;
}

}  // namespace engine
