#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "game/common/expected.h"

namespace JVT::Common {

/// Whole-file reads and writes for the files the game keeps for itself.
class DataFile {
 public:
  /// Files above this size are refused rather than read into memory.
  static constexpr std::uintmax_t kMaxReadSize = 64u << 20;

  static bool Exists(const std::filesystem::path& path);
  /// The whole content of a regular file.
  static Expected<std::vector<std::uint8_t>> Read(const std::filesystem::path& path);
  /// Replaces the file's content all at once: a crash or a full disk leaves either the old
  /// content or the new one, never a mix. Writes "<path>.tmp" in the same folder first.
  static Expected<void> WriteAtomically(const std::filesystem::path& path,
                                        std::span<const std::uint8_t> bytes);
  static Expected<void> WriteAtomically(const std::filesystem::path& path, std::string_view text);
  /// Renames the file (or whatever stands at path) to the first free "<path>.unreadable-N"
  /// and returns that name; nothing is deleted.
  static Expected<std::filesystem::path> MoveAside(const std::filesystem::path& path);
};

}  // namespace JVT::Common
