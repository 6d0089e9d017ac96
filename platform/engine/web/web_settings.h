#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/web/web_transfer.h"

namespace engine {

/// Limits every web request lives by, from the settings asset "Web requests".
struct WebSettings {
  static constexpr std::string_view AssetName = "Web requests";

  /// Seconds to set up the connection (and TLS).
  double connectTimeoutSeconds = 10;
  /// Seconds for the whole transfer, connection included.
  double totalTimeoutSeconds = 60;
  /// Body caps by the kind of reply; a reply over its cap fails with WebError::TooLarge.
  std::size_t maxTextBytes = std::size_t{1} << 20;
  std::size_t maxImageBytes = std::size_t{8} << 20;
  std::size_t maxVideoBytes = std::size_t{64} << 20;
  /// A PEM file of certificate authorities trusted beside the system's; empty for none.
  std::string caFile;

  /// The packaged settings (or their --settings override); the defaults above for what is
  /// absent, and, with a warning line, for what is malformed.
  static WebSettings Load();
  /// The fields json names, each checked; a wrong one keeps its default with a warning.
  static WebSettings FromJson(const nlohmann::json& json);

  std::size_t MaxBodyBytes(WebBodyKind kind) const;
};

}  // namespace engine
