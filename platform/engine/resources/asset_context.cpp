/*
 * Collects what goes wrong while one asset is read: Member and WrongKind send bad values through
 * Fail, which marks the asset failed, while MissingReference only warns and leaves it usable.
 */
#include "platform/engine/resources/asset_context.h"

#include <utility>

#include "platform/engine/core/log.h"

namespace engine {

AssetContext::AssetContext(std::filesystem::path file) : file(std::move(file)) {}

void AssetContext::Fail(std::string_view message) {
  if (!failed) failure = message;
  failed = true;
  Log::Error("Resources: " + file.string() + ": " + std::string(message));
}

const nlohmann::json* AssetContext::Member(const nlohmann::json& json, std::string_view key) {
  if (!json.is_object()) {
    Fail("expected a JSON object holding '" + std::string(key) + "', found " + json.type_name());
    return nullptr;
  }
  auto found = json.find(key);
  // Absent and null both give nullptr without failing, so a null result alone is no error; Field
  // looks at failed as well.
  if (found == json.end() || found->is_null()) return nullptr;
  return &*found;
}

bool AssetContext::WrongKind(std::string_view key, const nlohmann::json& found, std::string_view expected) {
  std::string shown = found.dump();
  // Longer text is cut to 57 bytes plus three dots, so at most 60 are shown.
  if (shown.size() > 60) {
    shown.resize(57);
    shown += "...";
  }
  // Built by appending: GCC 12 at -O3 warns falsely on a one-letter literal + std::string.
  std::string message = "'";
  message.append(key).append("' should be ").append(expected).append(", found ").append(shown);
  Fail(message);
  return false;
}

void AssetContext::MissingReference(std::string_view key, const std::string& path) {
  Log::Warning("Resources: " + file.string() + ": '" + std::string(key) + "' names '" + path +
               "', which could not be loaded");
}

}  // namespace engine
