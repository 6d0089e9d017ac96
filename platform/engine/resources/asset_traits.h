#pragma once

#include <concepts>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/engine/resources/asset.h"

namespace engine {

class AssetContext;

/// Tells Resources how to find and read one asset type; specialise it next to the type:
///
///   template <> struct AssetTraits<Theme> {
///     static constexpr std::string_view kExtension = ".theme.json";
///     static bool Read(Theme& theme, const nlohmann::json& json, AssetContext& context);
///   };
///
/// A type kept in a file of its own format (a PNG picture) gives, instead of Read,
///     static bool ReadFile(Sprite& sprite, const std::filesystem::path& file, AssetContext& context);
/// A reader returns false when the asset is unusable; an error logged through the context
/// makes it unusable too. Declare every specialisation in the types' headers and define the
/// readers in source files: a reader that loads another type needs that type's traits seen.
template <class T>
struct AssetTraits;

template <class T>
concept JsonAsset = std::derived_from<T, Asset> &&
    requires(T& asset, const nlohmann::json& json, AssetContext& context) {
  { AssetTraits<T>::kExtension } -> std::convertible_to<std::string_view>;
  { AssetTraits<T>::Read(asset, json, context) } -> std::same_as<bool>;
};

template <class T>
concept FileAsset = std::derived_from<T, Asset> &&
    requires(T& asset, const std::filesystem::path& file, AssetContext& context) {
  { AssetTraits<T>::kExtension } -> std::convertible_to<std::string_view>;
  { AssetTraits<T>::ReadFile(asset, file, context) } -> std::same_as<bool>;
};

template <class T>
concept LoadableAsset = JsonAsset<T> || FileAsset<T>;

}  // namespace engine
