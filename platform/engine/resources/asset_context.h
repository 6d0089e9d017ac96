#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/resources/asset_traits.h"

namespace engine {

/// Handed to a reader while one asset is read: the file, field readers that report a value
/// of the wrong kind against that file, and references to other assets. Absent or null
/// fields keep the value they have, so a type's defaults stand. Every reader returns true
/// when the field was absent or well formed.
class AssetContext {
 public:
  explicit AssetContext(std::filesystem::path file);

  /// The full path of the file being read.
  const std::filesystem::path& File() const { return file; }

  /// Logs "Resources: <file>: <message>" as an error; the asset then counts as missing.
  void Fail(std::string_view message);
  bool Failed() const { return failed; }
  /// The message of the first Fail; empty while none.
  const std::string& Failure() const { return failure; }

  /// Reads json[key] into out. Kinds: bool, integers, floating point, std::string, and
  /// std::vector of those.
  template <class V>
  bool Field(const nlohmann::json& json, std::string_view key, V& out);

  /// Reads json[key], the path of another asset under the content root, and loads it. A path
  /// that names no asset leaves out null with a warning. Inside a cycle of references this
  /// hands back an asset that is still being read; it is complete once the outer load returns.
  template <LoadableAsset T>
  bool Reference(const nlohmann::json& json, std::string_view key, T*& out);

  /// Reads json[key], an array of asset paths. An entry that names no asset stays null in its
  /// place, so positions keep their meaning (a level's index is its id).
  template <LoadableAsset T>
  bool References(const nlohmann::json& json, std::string_view key, std::vector<T*>& out);

 private:
  /// json[key] when present and not null; fails the asset when json is not an object.
  const nlohmann::json* Member(const nlohmann::json& json, std::string_view key);
  bool WrongKind(std::string_view key, const nlohmann::json& found, std::string_view expected);
  void MissingReference(std::string_view key, const std::string& path);

  template <class V>
  static bool HasKind(const nlohmann::json& value);
  template <class V>
  static std::string KindName();

  std::filesystem::path file;
  std::string failure;
  bool failed = false;
};

namespace asset_context_detail {
template <class V>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};
}  // namespace asset_context_detail

template <class V>
bool AssetContext::HasKind(const nlohmann::json& value) {
  if constexpr (std::is_same_v<V, bool>) {
    return value.is_boolean();
  } else if constexpr (std::is_integral_v<V>) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<V>::max();
    return value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<V>::min() &&
           value.get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<V>::max());
  } else if constexpr (std::is_floating_point_v<V>) {
    // A float too large would read as infinite, which no size or position can use.
    return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<V>::max();
  } else if constexpr (std::is_same_v<V, std::string>) {
    return value.is_string();
  } else {
    static_assert(asset_context_detail::IsVector<V>::value,
                  "Field reads bools, numbers, strings and vectors");
    if (!value.is_array()) return false;
    for (const auto& element : value) {
      if (!HasKind<typename V::value_type>(element)) return false;
    }
    return true;
  }
}

template <class V>
std::string AssetContext::KindName() {
  if constexpr (std::is_same_v<V, bool>) {
    return "a boolean";
  } else if constexpr (std::is_integral_v<V>) {
    return "an integer in range";
  } else if constexpr (std::is_floating_point_v<V>) {
    return "a number in range";
  } else if constexpr (std::is_same_v<V, std::string>) {
    return "a string";
  } else {
    return "an array, every element " + KindName<typename V::value_type>();
  }
}

template <class V>
bool AssetContext::Field(const nlohmann::json& json, std::string_view key, V& out) {
  const nlohmann::json* value = Member(json, key);
  if (value == nullptr) return !failed;
  if (!HasKind<V>(*value)) return WrongKind(key, *value, KindName<V>());
  value->get_to(out);
  return true;
}

}  // namespace engine

// Reference and References load through Resources, which in turn hands readers a context.
#include "platform/engine/resources/resources.h"
