#pragma once

#include <cassert>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/common/expected.h"
#include "platform/engine/resources/file_reader.h"

namespace JVT::Common {

/// Turns data records into indented JSON text and back. A record gives a to_json/from_json
/// pair for nlohmann::ordered_json: to_json lists the fields in declaration order, from_json
/// reads each one with json.value(key, field), so a missing key keeps the declared default
/// and an unknown key is ignored. Numbers are written in invariant notation; a float field
/// goes through ShortFloat so that it reads "0.1" in the file and still reads back exactly.
class JsonTool {
 public:
  static constexpr std::string_view INDENT_STRING = "    ";

  template <typename T>
  static std::string SerializeObject(const T& obj) {
    const nlohmann::ordered_json json = obj;
    // Invalid UTF-8 in a string becomes U+FFFD instead of failing the whole save.
    Expected<std::string> formatted =
        FormatJson(json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    assert(formatted && "the serialiser's own output always balances");
    return std::move(formatted).Value();
  }

  /// A new T read from st, or why st is not one (bad JSON, a value of the wrong type).
  template <typename T>
  static Expected<T> DeserializeObject(std::string_view st) {
    std::string error;
    std::optional<nlohmann::ordered_json> json =
        engine::FileReader::ParseJson<nlohmann::ordered_json>(st, error);
    if (!json) return Failure{error};
    try {
      return json->template get<T>();
    } catch (const nlohmann::ordered_json::exception& wrongType) {
      return Failure{engine::FileReader::WithoutErrorId(wrongType.what())};
    }
  }

  /// The double that prints as value's shortest decimal form ("0.1", not
  /// "0.10000000149011612") and converts back to exactly value. NaN and infinities, which
  /// JSON cannot hold, become 0 with a warning.
  static double ShortFloat(float value);
  /// value read from a JSON number, or fallback with a warning when it is infinite: a
  /// number beyond a float's range reads so, and would be written back as 0.
  static float FiniteOr(float value, float fallback);
  /// Whether value is a whole number that T holds. The JSON library would cast a fraction
  /// to T, which is undefined past T's range, and wrap a larger whole number.
  template <std::integral T>
  static bool HoldsInteger(const nlohmann::json& value) {
    if (value.is_number_unsigned())
      return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (!value.is_number_integer()) return false;
    const std::int64_t number = value.get<std::int64_t>();
    return std::cmp_greater_equal(number, std::numeric_limits<T>::min()) &&
           std::cmp_less_equal(number, std::numeric_limits<T>::max());
  }

  /// Puts every member and array element of compact JSON on its own line, indented one
  /// INDENT_STRING per level, with one space after each colon. Whitespace already in the
  /// text is kept. Fails on a closing brace or bracket that has no opener.
  static Expected<std::string> FormatJson(std::string_view str);

  /// Writes jsonString as the whole content of ApplicationDataPath() + path + ".json";
  /// path begins with a separator.
  static Expected<void> CreateJsonFile(std::string_view path, std::string_view jsonString);
  /// Replaces the content of ApplicationDataPath() + path + ".json" with jsonString.
  static Expected<void> SaveJson(std::string_view path, std::string_view jsonString);

  /// The installed app's data folder; the files above fail while it is unset.
  static void SetApplicationDataPath(std::string path);
  static const std::string& ApplicationDataPath();

 private:
  static inline std::string applicationDataPath;
};

}  // namespace JVT::Common
