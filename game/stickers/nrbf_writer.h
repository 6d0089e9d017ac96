#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/stickers/local_data.h"

/// Writes a LocalData as the binary object-graph message of a saved-data file, with the ids
/// the common writer assigns: root 1, library 2, data array 3, its string 4.
class NrbfWriter {
 public:
  /// The library that the saved classes are recorded as coming from.
  static constexpr std::string_view kLibraryName =
      "Pimbo, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  static std::vector<std::uint8_t> Write(const LocalData& data);
};
