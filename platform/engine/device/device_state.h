#pragma once

// The machine's facts read so far, held by the engine context. Engine-internal.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct DeviceState {
  std::filesystem::path systemRoot = "/";
  std::optional<std::string> uniqueId;
  std::optional<std::string> model;
  std::optional<std::string> operatingSystem;
};

}  // namespace engine
