/*
 * Turns a theme from the catalogue into the JSON files that tie the built content together.
 * WriteTheme drives it: for the theme and for its levels, stickers and answers it asks a manifest
 * function for the fields and passes them to WriteJson. ContentPaths supplies both the file names
 * written and the references inside them, so a reference matches its file as long as both sides
 * use the same path function with the same names. ordered_json keeps keys in the order they are
 * assigned, so moving an assignment changes the output.
 */
#include "tools/content_build/manifest_writer.h"

#include <fstream>

#include "platform/engine/core/log.h"
#include "tools/content_build/content_paths.h"

namespace content_build {

using nlohmann::ordered_json;
using P = ContentPaths;

bool ManifestWriter::WriteJson(const std::filesystem::path& file, const ordered_json& value) {
  // The error code keeps create_directories from throwing, and its value is not read. If the
  // folder is not there, the stream fails to open and the test after the write reports it.
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file);
  out << value.dump(2) << '\n';
  if (!out) {
    engine::Log::Error("content build: cannot write " + file.string());
    return false;
  }
  return true;
}

ordered_json ManifestWriter::ThemeManifest(const ThemeSource& theme) {
  const std::string& t = theme.name;
  std::string vehicle = Catalogue::AssetName(theme.vehicle);
  ordered_json m;
  m["themeThumbnail"] = P::ThemeSprite(t, "thumbnail");
  m["themeInterRewardThumb"] = P::ThemeSprite(t, "thumbnail");
  m["themeSelectLevelBackground"] = P::ThemeSprite(t, "select_level_background");
  m["themeIngameBackground"] = P::ThemeSprite(t, "sky");
  // Two plain strings in braces make a JSON array, far layer first. The library would build an
  // object only if each element were itself a pair starting with a string.
  m["themeIntroBackground"] = {P::ThemeSprite(t, "intro_far"), P::ThemeSprite(t, "intro_near")};
  m["themePointSprite"] = P::ThemeSprite(t, "point");
  m["pointAndClickParticle"] = P::Particle(t, "PointSparkle");
  m["jigsawParticle"] = P::Particle(t, "JigsawStars");
  m["verhicleParking"] = P::Sheet(t, vehicle + "Landing");
  m["verhicleParticle"] = P::Particle(t, "VehicleArrival");
  m["pimboComeOut"] = P::Pose("PimboComeOut");
  m["pimboJump"] = P::Sheet(t, "PimboJump");
  m["pimboWalk"] = P::Sheet(t, "PimboWalk");
  m["pimboHappyJump"] = P::Sheet(t, "PimboHappyJump");
  m["pimboIdle"] = P::Sheet(t, "PimboIdle");
  // Starting from an explicit array keeps the key in the file as [] when there is nothing to add.
  // The other lists here do the same.
  m["pimboWinSprites"] = ordered_json::array();
  for (const std::string& pose : theme.pimboWin) m["pimboWinSprites"].push_back(P::Pose(pose));
  m["levels"] = ordered_json::array();
  m["lockedLevels"] = ordered_json::array();
  for (const LevelSource& level : theme.levels) {
    m["levels"].push_back(P::Level(t, level.name));
    // Locked levels are listed in the catalogue by id but written as paths. A locked level stays
    // in "levels" too, so "lockedLevels" is a subset of it.
    if (std::find(theme.lockedLevels.begin(), theme.lockedLevels.end(), level.id) !=
        theme.lockedLevels.end()) {
      m["lockedLevels"].push_back(P::Level(t, level.name));
    }
  }
  return m;
}

ordered_json ManifestWriter::LevelManifest(const ThemeSource& theme, const LevelSource& level) {
  const std::string& t = theme.name;
  const std::string& l = level.name;
  ordered_json m;
  m["levelThumbnail"] = P::LevelSprite(t, l, "Thumb");
  m["levelGrayThumbnail"] = P::LevelSprite(t, l, "GrayThumb");
  m["puzzleSprite"] = P::LevelSprite(t, l, "");
  m["puzzleGraySprite"] = P::LevelSprite(t, l, "Gray");
  m["dashlineSprite"] = P::LevelSprite(t, l, "Dashline");
  m["linesSprite"] = ordered_json::array();
  // One line joins each point to the next, so there is one line fewer than points: 5 points give
  // sprites 0 to 3. With 0 or 1 points the list stays empty.
  for (int k = 0; k + 1 < level.points; ++k) m["linesSprite"].push_back(P::LineSprite(t, l, k));
  m["stickers"] = ordered_json::array();
  for (const StickerSource& sticker : level.stickers) m["stickers"].push_back(P::Sticker(t, sticker.name));
  m["puzzleWinSprite"] = P::LevelSprite(t, l, "Win");
  m["pointLevelPrefab"] = P::Points(t, l);
  m["jigsawLevelPrefab"] = P::Jigsaw(t, l);
  m["correctAnswer"] = ordered_json::array();
  for (const std::string& answer : level.correctAnswer) m["correctAnswer"].push_back(P::Answer(t, answer));
  m["wrongAnswer"] = ordered_json::array();
  for (const std::string& answer : level.wrongAnswer) m["wrongAnswer"].push_back(P::Answer(t, answer));
  m["spokenName"] = level.spokenName;
  return m;
}

ordered_json ManifestWriter::StickerManifest(const ThemeSource& theme, const StickerSource& sticker) {
  ordered_json m;
  m["stickerSprite"] = P::StickerSprite(theme.name, sticker.name);
  m["isBigSticker"] = sticker.isBigSticker;
  m["stickerTheme"] = P::Theme(theme.name);
  return m;
}

// Takes a finished path because creature and food pictures come from different ContentPaths
// functions.
ordered_json ManifestWriter::AnswerManifest(const std::string& sprite) {
  ordered_json m;
  m["answerSprite"] = sprite;
  return m;
}

bool ManifestWriter::WriteTheme(const std::filesystem::path& root, const ThemeSource& theme,
                                std::vector<std::string>* written) {
  bool ok = true;
  auto write = [&](const std::string& relative, const ordered_json& value) {
    // WriteJson stands first so that && cannot skip it after an earlier failure. The remaining
    // manifests are still attempted, and one failure makes the final result false.
    ok = WriteJson(root / relative, value) && ok;
    written->push_back(relative);
  };
  const std::string& t = theme.name;
  write(P::Theme(t), ThemeManifest(theme));
  for (const LevelSource& level : theme.levels) {
    write(P::Level(t, level.name), LevelManifest(theme, level));
    // The path depends on the theme and the sticker's name, not on the level, so a name used by
    // two levels of a theme leads to one file, holding what was written last.
    for (const StickerSource& sticker : level.stickers)
      write(P::Sticker(t, sticker.name), StickerManifest(theme, sticker));
    if (level.usesOwnCreature) {
      // Both answers show the creature itself; the quiz draws the bigger one at twice the size.
      for (const char* size : {"Big", "Small"}) {
        write(P::Answer(t, level.name + size), AnswerManifest(P::CreatureAnswerSprite(t, level.name)));
      }
    }
  }
  for (const std::string& food : theme.foods) {
    std::string name = Catalogue::AssetName(food);
    write(P::Answer(t, name), AnswerManifest(P::FoodSprite(name)));
  }
  return ok;
}

}  // namespace content_build
