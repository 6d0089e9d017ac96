#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/resources/asset.h"
#include "platform/engine/resources/asset_context.h"
#include "platform/engine/resources/asset_traits.h"

namespace engine {

/// The packaged content under the content root. Assets are found by path, their type given
/// by a double extension ("ThemesData/Animals.theme.json"), and kept by normalised path:
/// loading a path twice gives the same object, which lives as long as the engine context (or
/// until UnloadAll). Paths are relative to the content root; the type's extension may be left off.
/// Main thread only.
class Resources {
 public:
  /// Set once at start-up, before the first load.
  static void SetContentRoot(const std::filesystem::path& root);
  /// Absolute and normalised; empty when not set.
  static const std::filesystem::path& ContentRoot();
  /// A folder whose settings files take precedence over the packaged ones (--settings DIR).
  static void SetSettingsOverride(const std::filesystem::path& folder);

  /// The asset of type T at path, or null when there is none. Logs nothing when the file is
  /// absent (callers say what that means for them); a file that cannot be read logs an error
  /// naming it, once, and stays missing.
  template <LoadableAsset T>
  static T* Load(std::string_view path);

  /// Every readable asset of type T in folder and its subfolders, sorted by path.
  template <LoadableAsset T>
  static std::vector<T*> LoadAll(std::string_view folder);

  /// The settings file called name ("GA setting"): from the override folder when it holds a
  /// readable one, else <content root>/Settings/<name>.json. Empty when neither can be read.
  static std::optional<nlohmann::json> LoadSettings(std::string_view name);

  /// Forgets every asset; pointers handed out before dangle. For tests.
  static void UnloadAll();

 private:
  /// How the type-erased cache makes and reads one asset type.
  struct AssetKind {
    std::type_index type;
    std::string_view extension;
    std::unique_ptr<Asset> (*create)();
    bool (*readJson)(Asset& asset, const nlohmann::json& json, AssetContext& context);
    bool (*readFile)(Asset& asset, const std::filesystem::path& file, AssetContext& context);
  };

  template <LoadableAsset T>
  static const AssetKind& KindOf();

  static Asset* LoadAsset(const AssetKind& kind, std::string_view path);
  static bool ReadAsset(const AssetKind& kind, Asset& asset, AssetContext& context);
  /// The paths of every file under folder whose name ends with extension, sorted.
  static std::vector<std::string> FindAll(std::string_view folder, std::string_view extension);
};

template <LoadableAsset T>
const Resources::AssetKind& Resources::KindOf() {
  static const AssetKind kind = [] {
    AssetKind made{typeid(T), AssetTraits<T>::kExtension,
                   []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); }, nullptr, nullptr};
    if constexpr (JsonAsset<T>) {
      made.readJson = [](Asset& asset, const nlohmann::json& json, AssetContext& context) {
        return AssetTraits<T>::Read(static_cast<T&>(asset), json, context);
      };
    } else {
      made.readFile = [](Asset& asset, const std::filesystem::path& file, AssetContext& context) {
        return AssetTraits<T>::ReadFile(static_cast<T&>(asset), file, context);
      };
    }
    return made;
  }();
  return kind;
}

template <LoadableAsset T>
T* Resources::Load(std::string_view path) {
  return static_cast<T*>(LoadAsset(KindOf<T>(), path));
}

template <LoadableAsset T>
std::vector<T*> Resources::LoadAll(std::string_view folder) {
  std::vector<T*> assets;
  for (const std::string& path : FindAll(folder, AssetTraits<T>::kExtension)) {
    if (T* asset = Load<T>(path)) assets.push_back(asset);
  }
  return assets;
}

template <LoadableAsset T>
bool AssetContext::Reference(const nlohmann::json& json, std::string_view key, T*& out) {
  const nlohmann::json* value = Member(json, key);
  if (value == nullptr) return !failed;
  if (!value->is_string()) return WrongKind(key, *value, "an asset path");
  out = Resources::Load<T>(value->get_ref<const std::string&>());
  if (out == nullptr) MissingReference(key, value->get_ref<const std::string&>());
  return true;
}

template <LoadableAsset T>
bool AssetContext::References(const nlohmann::json& json, std::string_view key, std::vector<T*>& out) {
  const nlohmann::json* value = Member(json, key);
  if (value == nullptr) return !failed;
  // Null entries are empty slots, as an editor leaves them.
  bool wellFormed = value->is_array();
  for (const auto& element : *value) wellFormed = wellFormed && (element.is_string() || element.is_null());
  if (!wellFormed) return WrongKind(key, *value, "an array of asset paths");
  out.clear();
  for (const auto& element : *value) {
    T* asset = nullptr;
    if (element.is_string()) {
      asset = Resources::Load<T>(element.get_ref<const std::string&>());
      if (asset == nullptr) MissingReference(key, element.get_ref<const std::string&>());
    }
    out.push_back(asset);
  }
  return true;
}

}  // namespace engine
