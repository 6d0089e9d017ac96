#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/expected.h"
#include "game/stickers/binary_data.h"
#include "game/stickers/user_data.h"

/// The root object of the saved-data file: one string that carries the JSON text of UserData.
class LocalData : public BinaryData {
 public:
  /// The class and member names the file records.
  static constexpr std::string_view kClassName = "LocalData";
  static constexpr std::string_view kMemberName = "data";

  /// data[0] is the JSON text of UserData; empty when nothing is stored.
  std::array<std::string, 1> data;

  void SetupDefault() override;

  /// The UserData in data[0]; an empty data[0] reads as a fresh record.
  JVT::Common::Expected<UserData> ReadUserData() const;

  /// The record stored in a saved-data file, or why the bytes do not hold one (they are
  /// not a LocalData message, or data[0] is not UserData JSON).
  static JVT::Common::Expected<LocalData> FromBytes(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> ToBytes() const;
};
