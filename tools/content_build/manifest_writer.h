#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tools/content_build/catalogue.h"

namespace content_build {

/// Writes the built tree's manifests: each content type's fields in declaration order, every
/// reference as a path relative to the content root.
class ManifestWriter {
 public:
  /// Writes JSON (two-space indent), creating the folder; false after logging when it cannot.
  static bool WriteJson(const std::filesystem::path& file, const nlohmann::ordered_json& value);

  static nlohmann::ordered_json ThemeManifest(const ThemeSource& theme);
  static nlohmann::ordered_json LevelManifest(const ThemeSource& theme, const LevelSource& level);
  static nlohmann::ordered_json StickerManifest(const ThemeSource& theme, const StickerSource& sticker);
  static nlohmann::ordered_json AnswerManifest(const std::string& sprite);

  /// Every manifest of one theme (theme, levels, stickers, answers) and the files it wrote.
  static bool WriteTheme(const std::filesystem::path& root, const ThemeSource& theme,
                         std::vector<std::string>* written);
};

}  // namespace content_build
