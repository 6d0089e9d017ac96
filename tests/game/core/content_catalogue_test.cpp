/*
 * Loads small content trees and checks what ContentCatalogue makes of them: the list for each
 * asset type, the references between assets, and the JSON listing built from the themes. Each case
 * first points the content root at a fixture tree or at files it has just written, because loading
 * reads from whatever root is set. The last case goes past the catalogue and loads template files
 * directly, to check the errors their readers report.
 */
#include "game/core/content_catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>

#include "game/animation/sprite_sheet_so.h"
#include "game/core/answer.h"
#include "game/core/jigsaw_template.h"
#include "game/core/level.h"
#include "game/core/points_template.h"
#include "game/core/sticker.h"
#include "game/core/theme.h"
#include "platform/engine/particles/particle_effect.h"
#include "platform/engine/render/sprite.h"
#include "tests/game/core/catalogue_fixture.h"
#include "tests/platform/engine/storage/log_capture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Keeps the order of the list and turns an empty slot into a visible "<null>", so a reference that
// failed to load shows up in the mismatch and is not dereferenced.
template <class T>
std::vector<std::string> NamesOf(const std::vector<T*>& assets) {
  std::vector<std::string> names;
  for (const T* asset : assets) names.push_back(asset ? asset->name : "<null>");
  return names;
}

// Follows the references from theme to level to answer, template and sticker, and back to the
// theme, checking both contents and pointer identity.
TEST_F(CatalogueTest, LoadsEveryTypeWithItsReferencesResolved) {
  UseGoodTree();
  ContentCatalogue catalogue = ContentCatalogue::Load();

  // ElementsAre compares order as well as content, so these lines also fix the order in which
  // assets are listed.
  EXPECT_THAT(NamesOf(catalogue.themes), ElementsAre("Animals", "Ocean"));
  EXPECT_THAT(NamesOf(catalogue.levels), ElementsAre("Cat", "Dog"));
  EXPECT_THAT(NamesOf(catalogue.stickers), ElementsAre("CatHeart", "DogBone"));
  EXPECT_THAT(NamesOf(catalogue.answers), ElementsAre("Bone", "Fish", "Milk"));
  EXPECT_THAT(NamesOf(catalogue.sheets), ElementsAre("PimboWalk"));

  const Theme& animals = *catalogue.themes[0];
  EXPECT_THAT(NamesOf(animals.levels), ElementsAre("Cat", "Dog"));
  EXPECT_THAT(NamesOf(animals.lockedLevels), ElementsAre("Dog"));
  EXPECT_EQ(animals.lockedLevels[0], animals.levels[1]) << "the same asset, not a copy";
  EXPECT_EQ(animals.themeIntroBackground.size(), 2u);
  EXPECT_EQ(animals.pimboWinSprites.size(), 3u);
  EXPECT_EQ(animals.pimboIdle, catalogue.sheets[0]);
  // The pointer checks that use ASSERT guard the dereferences after them; a plain EXPECT would
  // carry on into a null pointer.
  ASSERT_NE(animals.jigsawParticle, nullptr);
  EXPECT_EQ(animals.jigsawParticle->name, "Sparkle");
  EXPECT_NE(animals.themeThumbnail, nullptr);

  const Level& dog = *animals.levels[1];
  EXPECT_EQ(dog.linesSprite.size(), 2u);
  EXPECT_THAT(NamesOf(dog.correctAnswer), ElementsAre("Bone"));
  EXPECT_THAT(NamesOf(dog.wrongAnswer), ElementsAre("Milk"));
  // Milk is the second correct answer of Cat and the wrong answer of Dog. Both levels must point
  // at one object, or comparing answers by pointer would fail.
  EXPECT_EQ(dog.wrongAnswer[0], animals.levels[0]->correctAnswer[1]) << "answers compare by identity";
  ASSERT_NE(dog.pointLevelPrefab, nullptr);
  EXPECT_EQ(dog.pointLevelPrefab->points.size(), 3u);
  EXPECT_FLOAT_EQ(dog.pointLevelPrefab->points[1].y, -0.25f);
  ASSERT_NE(dog.jigsawLevelPrefab, nullptr);
  ASSERT_EQ(dog.jigsawLevelPrefab->pieces.size(), 2u);
  // Reads an x from one pair and a y from the other, so both halves of a pair are covered.
  EXPECT_FLOAT_EQ(dog.jigsawLevelPrefab->pieces[1].home.x, 0.25f);
  EXPECT_FLOAT_EQ(dog.jigsawLevelPrefab->pieces[1].size.y, 1.0f);
  EXPECT_NE(dog.jigsawLevelPrefab->pieces[1].sprite, nullptr);

  const Sticker& bone = *dog.stickers[0];
  EXPECT_TRUE(bone.isBigSticker);
  EXPECT_EQ(bone.stickerTheme, &animals) << "a sticker's theme closes the reference cycle";
  // A theme without levels is still listed, with an empty list.
  EXPECT_EQ(catalogue.themes[1]->levels.size(), 0u);
}

// An id is the level's position in its theme, and locked tells whether the level is also in
// lockedLevels: Dog is, so it shows true, and Cat shows false.
TEST_F(CatalogueTest, ListingShowsThemesLevelsInOrderAndWhatEachLevelHolds) {
  UseGoodTree();
  nlohmann::ordered_json listing = ContentCatalogue::ToJson(ContentCatalogue::Load().themes);

  // Parsing and dumping the expected text removes its layout. The ordered type keeps the keys as
  // written, so a changed key order fails too.
  EXPECT_EQ(listing.dump(), nlohmann::ordered_json::parse(R"({"themes": [
    {"name": "Animals", "levels": [
      {"id": 0, "name": "Cat", "locked": false, "stickers": ["CatHeart"],
       "correctAnswer": ["Fish", "Milk"], "wrongAnswer": []},
      {"id": 1, "name": "Dog", "locked": true, "stickers": ["DogBone"],
       "correctAnswer": ["Bone"], "wrongAnswer": ["Milk"]}],
     "lockedLevels": ["Dog"]},
    {"name": "Ocean", "levels": [], "lockedLevels": []}]})")
                                .dump());
}

// The theme names a level file that is not written, so its slot holds null. The listing keeps that
// slot with its id, and levels after such a gap would keep their numbers.
TEST_F(CatalogueTest, ListingKeepsTheSlotOfALevelThatDidNotLoad) {
  folder.Write("ThemesData/Space.theme.json", R"({"levels": ["LevelsData/Space/Moon.level.json"]})");
  engine::Resources::SetContentRoot(folder.path);
  nlohmann::ordered_json listing = ContentCatalogue::ToJson(ContentCatalogue::Load().themes);

  EXPECT_EQ(listing["themes"][0]["levels"].dump(), R"([{"id":0,"name":null}])");
}

// The template readers check the [x, y] shape themselves; the field readers only see numbers.
TEST_F(CatalogueTest, TemplateWithAMalformedPairDoesNotLoad) {
  struct Case {
    const char* file;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"Templates/A.points.json", R"({"points": [[0, 0], [1]]})", "points[1] should be [x, y]"},
      {"Templates/B.jigsaw.json", R"({"pieces": [{"home": [0, 0, 0], "size": [1, 1]}]})",
       "pieces[0].home should be [x, y]"},
      {"Templates/C.jigsaw.json", R"({"pieces": [3]})", "pieces[0] should be an object"},
      {"Templates/D.jigsaw.json", R"({"pieces": {}})", "'pieces' should be an array"},
  };
  for (const Case& c : cases) folder.Write(c.file, c.text);
  engine::Resources::SetContentRoot(folder.path);
  // Capturing starts after the files are written, so the errors counted below come from the loads.
  engine::LogCapture log;

  // The first case is a points template and the others are jigsaws, hence the separate load and
  // the span that skips one.
  EXPECT_EQ(engine::Resources::Load<PointsTemplate>(cases[0].file), nullptr);
  for (const Case& c : std::span(cases).subspan(1))
    EXPECT_EQ(engine::Resources::Load<JigsawTemplate>(c.file), nullptr) << c.file;
  // One error per file, in load order, is what lets the loop match error i with case i.
  ASSERT_EQ(log.Errors().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_THAT(log.Errors()[i], HasSubstr(cases[i].error));
}

}  // namespace
