#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content_build {

struct StickerSource {
  std::string name;
  std::string prop;   ///< stem of content/art/stickers/<prop>.svg
  double rotate = 0;  ///< degrees, clockwise on screen
  double scale = 1;
  bool isBigSticker = false;
};

struct LevelSource {
  std::string id;    ///< file stem: catalogue/<theme>/<id>.json, art/levels/<theme>/<id>.svg
  std::string name;  ///< asset name
  /// The creature named aloud ("A cat!"): the words of its voice line, or empty, which the
  /// content check reports.
  std::string spokenName;
  int points = 0;  ///< connect-the-dots points, one more than segments
  int pieces = 0;
  std::vector<std::string> correctAnswer;  ///< answer asset names
  std::vector<std::string> wrongAnswer;
  std::vector<std::string> foods;  ///< stems of the art/answers pictures among the answers
  std::vector<StickerSource> stickers;
  /// The quiz shows this level's own creature as its answers (the bigger/smaller question).
  bool usesOwnCreature = false;
  std::filesystem::path manifest;
  std::filesystem::path drawing;
};

struct ThemeSource {
  std::string id;    ///< folder name under catalogue/ and art/themes/
  std::string name;  ///< asset name ("Animals")
  std::string vehicle;
  std::vector<std::string> pimboWin;      ///< pose names of the win screen
  std::vector<LevelSource> levels;        ///< play order
  std::vector<std::string> lockedLevels;  ///< level ids
  std::vector<std::string> foods;         ///< stems of the art/answers pictures this theme's levels use
  std::filesystem::path manifest;
};

/// The authored catalogue under content/catalogue, checked against the art that must exist.
class Catalogue {
 public:
  /// Every theme with its levels; absent when any manifest is broken (each fault logged, naming its file).
  static std::optional<std::vector<ThemeSource>> Load(const std::filesystem::path& contentRoot);
  /// How log lines name a source file: "content/art/levels/animals/cat.svg".
  static std::string SourceName(const std::filesystem::path& contentRoot, const std::filesystem::path& file);
  /// "fish" -> "Fish", "ice_cream" -> "IceCream": the asset name of an authored stem.
  static std::string AssetName(const std::string& stem);
};

}  // namespace content_build
