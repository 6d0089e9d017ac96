#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "game/common/expected.h"

namespace JVT::Common {

/// Whole-file reads and writes for the files the game keeps for itself, in the game's
/// Expected form, on engine::DurableFile.
class DataFile {
 public:
  /// Files above this size are refused rather than read into memory.
  static constexpr std::uintmax_t kMaxReadSize = 64u << 20;

  static bool Exists(const std::filesystem::path& path);
  /// The whole content of a regular file.
  static Expected<std::vector<std::uint8_t>> Read(const std::filesystem::path& path);
  /// Replaces the file's content all at once: a crash or a full disk leaves either the old
  /// content or the new one, never a mix.
  static Expected<void> WriteAtomically(const std::filesystem::path& path,
                                        std::span<const std::uint8_t> bytes);
  static Expected<void> WriteAtomically(const std::filesystem::path& path, std::string_view text);
};

}  // namespace JVT::Common
