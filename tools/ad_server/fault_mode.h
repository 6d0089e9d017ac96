#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ad_server {

/// One way of misbehaving, chosen for a whole run so that a client's tests can meet it.
enum class Fault {
  None,
  NotJson,       ///< command replies are an HTML error page served as 200
  CodeString,    ///< "code" is the string "200"
  Code401,       ///< HTTP 200 whose "code" is 401
  Http500,       ///< HTTP status 500
  Stall,         ///< the connection stays open, unanswered, for the stall time; then the normal reply
  HugeBody,      ///< a JSON reply far larger than any client should accept
  TruncatedPng,  ///< icons and banners cut to half their bytes
  TruncatedMp4,  ///< videos cut to half their bytes
  ZeroAds,       ///< the ad list holds no ad
  Icon404,       ///< the first ad's icon is never found
};

/// The run's fault and where it applies.
class FaultMode {
 public:
  /// The name used on the command line for each fault, "none" included.
  static const std::vector<std::pair<std::string, Fault>>& Names();
  static std::optional<Fault> Parse(std::string_view name);
  static std::string NameOf(Fault fault);
  /// What the reply faults may be aimed at: the five commands and "geo", the geolocation lookup.
  static const std::vector<std::string>& Targets();

  FaultMode() = default;
  /// `targets` empty means every command (not the geolocation lookup).
  FaultMode(Fault fault, std::set<std::string> targets, std::chrono::milliseconds stall, size_t hugeBytes);

  Fault Kind() const { return fault; }
  /// Whether a reply fault (not JSON, code string or 401, HTTP 500, stall, huge body) hits this
  /// command, or "geo".
  bool HitsReply(const std::string& target) const;
  std::chrono::milliseconds StallTime() const { return stall; }
  size_t HugeBytes() const { return hugeBytes; }

 private:
  Fault fault = Fault::None;
  std::set<std::string> targets;
  std::chrono::milliseconds stall{30000};
  size_t hugeBytes = 20u << 20;
};

}  // namespace ad_server
