#include "platform/engine/resources/resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/resources/resources_state.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {

ResourcesState& State() {
  return *EngineContext::Current().resources;
}

std::filesystem::path CleanFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  std::filesystem::path clean = std::filesystem::absolute(folder).lexically_normal();
  if (!clean.has_filename() && clean.has_relative_path()) clean = clean.parent_path();
  return clean;
}

// Once per content root: a missing root is a start-up fault, and every load would repeat it.
bool HasContentRoot(std::string_view wanted) {
  ResourcesState& state = State();
  if (!state.contentRoot.empty()) return true;
  if (!state.missingRootReported) {
    Log::Error("Resources: no content root is set; cannot load '" + std::string(wanted) + "'");
    state.missingRootReported = true;
  }
  return false;
}

// Paths are keys, so "a/./b" and "a/b" must meet; a path that leaves the root names nothing.
std::optional<std::string> NormalisedPath(std::string_view path) {
  std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
  if (normal.is_absolute() || (!normal.empty() && *normal.begin() == "..")) {
    Log::Warning("Resources: '" + std::string(path) + "' lies outside the content root");
    return std::nullopt;
  }
  std::string text = normal.generic_string();
  return text == "." ? std::string() : text;
}

std::string NameOf(const std::string& path, std::string_view extension) {
  std::string file = std::filesystem::path(path).filename().string();
  return file.substr(0, file.size() - extension.size());
}

// The library's messages lead with their own error id; what follows is what helps.
std::string WithoutErrorId(std::string_view message) {
  if (auto end = message.find("] "); message.starts_with("[") && end != std::string_view::npos) {
    message.remove_prefix(end + 2);
  }
  return std::string(message);
}

// The error, when there is one, reads well after "<file>: ".
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& parseError) {
    error = "not valid JSON: " + WithoutErrorId(parseError.what());
    return std::nullopt;
  }
}

std::optional<nlohmann::json> ReadSettingsFile(const std::filesystem::path& file) {
  std::string error;
  std::optional<nlohmann::json> json = ReadJsonFile(file, error);
  if (!json) Log::Error("Resources: " + file.string() + ": " + error);
  return json;
}

}  // namespace

void Resources::SetContentRoot(const std::filesystem::path& root) {
  ResourcesState& state = State();
  state.contentRoot = CleanFolder(root);
  state.missingRootReported = false;
}

const std::filesystem::path& Resources::ContentRoot() {
  return State().contentRoot;
}

void Resources::SetSettingsOverride(const std::filesystem::path& folder) {
  State().settingsOverride = CleanFolder(folder);
}

void Resources::UnloadAll() {
  State().cache.clear();
}

Asset* Resources::LoadAsset(const AssetKind& kind, std::string_view path) {
  if (!HasContentRoot(path)) return nullptr;
  std::optional<std::string> normal = NormalisedPath(path);
  if (!normal) return nullptr;
  if (!normal->ends_with(kind.extension)) *normal += kind.extension;

  ResourcesState& state = State();
  auto key = std::make_pair(kind.type, *normal);
  if (auto found = state.cache.find(key); found != state.cache.end()) {
    return found->second.failed ? nullptr : found->second.asset.get();
  }
  std::filesystem::path file = state.contentRoot / *normal;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return nullptr;

  // Cached before it reads its fields: a reference cycle back to this path must resolve to
  // this very object instead of starting a second copy. Map nodes stay put while the reader
  // loads more assets.
  CachedAsset& entry = state.cache[key];
  entry.asset = kind.create();
  entry.asset->name = NameOf(*normal, kind.extension);
  entry.asset->path = *normal;
  AssetContext context(file);
  bool read = ReadAsset(kind, *entry.asset, context);
  if (!read && !context.Failed()) context.Fail("could not be read");
  entry.failed = context.Failed();
  return entry.failed ? nullptr : entry.asset.get();
}

bool Resources::ReadAsset(const AssetKind& kind, Asset& asset, AssetContext& context) {
  // A reader that reaches for the throwing JSON accessors must not take the game down.
  try {
    if (kind.readFile != nullptr) return kind.readFile(asset, context.File(), context);
    std::string error;
    std::optional<nlohmann::json> json = ReadJsonFile(context.File(), error);
    if (!json) {
      context.Fail(error);
      return false;
    }
    return kind.readJson(asset, *json, context);
  } catch (const nlohmann::json::exception& error) {
    context.Fail(WithoutErrorId(error.what()));
    return false;
  }
}

std::vector<std::string> Resources::FindAll(std::string_view folder, std::string_view extension) {
  std::vector<std::string> paths;
  if (!HasContentRoot(folder)) return paths;
  std::optional<std::string> normal = NormalisedPath(folder);
  if (!normal) return paths;
  const std::filesystem::path& root = State().contentRoot;
  std::error_code error;
  std::filesystem::recursive_directory_iterator it(
      root / *normal, std::filesystem::directory_options::skip_permission_denied, error);
  std::filesystem::recursive_directory_iterator end;
  if (error) return paths;
  for (; it != end; it.increment(error)) {
    if (error) break;
    const std::string file = it->path().filename().string();
    if (it->is_regular_file(error) && file.ends_with(extension)) {
      paths.push_back(it->path().lexically_relative(root).generic_string());
    }
  }
  if (error) Log::Error("Resources: cannot list " + (root / *normal).string() + ": " + error.message());
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::optional<nlohmann::json> Resources::LoadSettings(std::string_view name) {
  const std::string file = std::string(name) + ".json";
  ResourcesState& state = State();
  std::error_code error;
  // An override that does not parse is still logged, but the packaged settings then stand:
  // a typo in a tester's file should not switch a service off.
  if (!state.settingsOverride.empty() && std::filesystem::exists(state.settingsOverride / file, error)) {
    if (auto json = ReadSettingsFile(state.settingsOverride / file)) return json;
  }
  if (!HasContentRoot(name)) return std::nullopt;
  std::filesystem::path packaged = state.contentRoot / "Settings" / file;
  if (!std::filesystem::exists(packaged, error)) return std::nullopt;
  return ReadSettingsFile(packaged);
}

}  // namespace engine
