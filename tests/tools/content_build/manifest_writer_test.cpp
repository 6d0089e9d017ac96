/*
 * Builds a small ocean theme in memory and checks the manifests made from it: the order of their
 * keys, the paths they hold and the answer files that a whole theme leaves on disk. Keys are
 * compared letter by letter, so spellings such as "verhicleParking" are part of the expected
 * format.
 */
#include "tools/content_build/manifest_writer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace content_build {
namespace {

using nlohmann::ordered_json;

// ordered_json iterates in insertion order, so the list also shows the order in which the writer
// added the fields.
std::vector<std::string> Keys(const ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

ThemeSource Ocean() {
  LevelSource crab{.id = "crab",
                   .name = "Crab",
                   .points = 6,
                   .pieces = 4,
                   .correctAnswer = {"CrabBig"},
                   .wrongAnswer = {"CrabSmall"},
                   .stickers = {{.name = "CrabStar", .prop = "star"}},
                   .usesOwnCreature = true};
  // The fish differs from the crab only in id and name, so its answers and sticker still carry the
  // crab's names.
  LevelSource fish = crab;
  fish.id = "fish";
  fish.name = "Fish";
  return {.id = "ocean",
          .name = "Ocean",
          .vehicle = "submarine",
          .pimboWin = {"PimboCheer"},
          .levels = {crab, fish},
          .lockedLevels = {"fish"}};
}

TEST(ManifestWriterTest, FieldsComeInDeclarationOrderAsPathsFromTheContentRoot) {
  ThemeSource theme = Ocean();
  ordered_json themeManifest = ManifestWriter::ThemeManifest(theme);
  EXPECT_EQ(Keys(themeManifest),
            (std::vector<std::string>{
                "themeThumbnail", "themeInterRewardThumb", "themeSelectLevelBackground",
                "themeIngameBackground", "themeIntroBackground", "themePointSprite", "pointAndClickParticle",
                "jigsawParticle", "verhicleParking", "verhicleParticle", "pimboComeOut", "pimboJump",
                "pimboWalk", "pimboHappyJump", "pimboIdle", "pimboWinSprites", "levels", "lockedLevels"}));
  EXPECT_EQ(themeManifest["themeIntroBackground"].size(), 2u);
  // The file name joins the theme's name and the capitalised vehicle: "Ocean" and "submarine" give
  // OceanSubmarineLanding.
  EXPECT_EQ(themeManifest["verhicleParking"], "Sheets/Ocean/OceanSubmarineLanding.sheet.json");
  // The theme locks the level by its id, "fish", and the manifest turns that into the path of the
  // level's own file.
  EXPECT_EQ(themeManifest["lockedLevels"], ordered_json({"LevelsData/Ocean/Fish.level.json"}));

  ordered_json level = ManifestWriter::LevelManifest(theme, theme.levels[0]);
  EXPECT_EQ(Keys(level),
            (std::vector<std::string>{"levelThumbnail", "levelGrayThumbnail", "puzzleSprite",
                                      "puzzleGraySprite", "dashlineSprite", "linesSprite", "stickers",
                                      "puzzleWinSprite", "pointLevelPrefab", "jigsawLevelPrefab",
                                      "correctAnswer", "wrongAnswer", "spokenName"}));
  EXPECT_EQ(level["linesSprite"].size(), 5u) << "one segment fewer than points";
  EXPECT_EQ(level["correctAnswer"], ordered_json({"AnswersData/Ocean/CrabBig.answer.json"}));

  ordered_json sticker = ManifestWriter::StickerManifest(theme, theme.levels[0].stickers[0]);
  EXPECT_EQ(Keys(sticker), (std::vector<std::string>{"stickerSprite", "isBigSticker", "stickerTheme"}));
  EXPECT_TRUE(sticker["isBigSticker"].is_boolean());
  EXPECT_EQ(sticker["stickerTheme"], "ThemesData/Ocean.theme.json");
}

TEST(ManifestWriterTest, BothSizeAnswersShowTheCreatureItself) {
  std::filesystem::path root = std::filesystem::temp_directory_path() / "pimbo_manifest_writer_test";
  std::vector<std::string> written;
  // The written paths are relative to root: the same strings are looked up in the list and
  // appended to root below.
  ASSERT_TRUE(ManifestWriter::WriteTheme(root, Ocean(), &written));
  for (const char* answer :
       {"AnswersData/Ocean/CrabBig.answer.json", "AnswersData/Ocean/CrabSmall.answer.json"}) {
    EXPECT_NE(std::find(written.begin(), written.end(), answer), written.end()) << answer;
    // The right and the wrong answer must hold the same manifest, that of the plain Crab.png,
    // although their names differ by size.
    EXPECT_EQ(ManifestWriter::AnswerManifest("Sprites/Answers/Ocean/Crab.png"),
              ordered_json::parse(std::ifstream(root / answer)));
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace content_build
