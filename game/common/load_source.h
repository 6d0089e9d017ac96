#pragma once

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "game/common/packaged_templates.h"
#include "platform/engine/core/template.h"
#include "platform/engine/resources/asset_traits.h"
#include "platform/engine/resources/resources.h"

namespace JVT::Common {

/// A settings asset: a record that fills itself from its JSON settings file. ReadSettings
/// answers false (after saying why in the log) when the file does not describe one.
template <typename T>
concept SettingsAsset = std::default_initializable<T> && requires(T& asset, const nlohmann::json& json) {
  { asset.ReadSettings(json) } -> std::same_as<bool>;
};

/// Finds the game's packaged assets by name. It says nothing of its own when one is
/// missing: each caller knows what that means for it.
class LoadSource {
 public:
  /// The asset called path:
  /// - a settings asset (SettingsAsset): a new record read from the settings file of that
  ///   name, owned by the caller; null when the file is missing or does not describe one;
  /// - an engine::Template: the screen template registered under that name, or null;
  /// - any other asset Resources loads: the shared asset at that path, or null.
  template <typename T>
  static auto LoadObject(std::string_view path) {
    if constexpr (SettingsAsset<T>) {
      return LoadSettingsObject<T>(path);
    } else if constexpr (std::same_as<T, engine::Template>) {
      return PackagedTemplates::Find(path);
    } else {
      static_assert(engine::LoadableAsset<T>,
                    "LoadObject loads settings assets, templates and Resources' assets");
      return engine::Resources::Load<T>(path);
    }
  }

 private:
  template <SettingsAsset T>
  static std::unique_ptr<T> LoadSettingsObject(std::string_view name) {
    std::optional<nlohmann::json> json = engine::Resources::LoadSettings(name);
    if (!json) return nullptr;
    auto asset = std::make_unique<T>();
    if (!asset->ReadSettings(*json)) return nullptr;
    return asset;
  }
};

}  // namespace JVT::Common
