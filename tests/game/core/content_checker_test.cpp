#include "game/core/content_checker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/content_catalogue.h"
#include "tests/game/core/catalogue_fixture.h"

namespace {

using ::testing::HasSubstr;

// The good tree's levels have two jigsaw pieces each.
constexpr int kScatterPlaces = 2;

std::string Describe(const std::vector<ContentProblem>& problems) {
  std::string text;
  for (const ContentProblem& problem : problems) text += problem.Describe() + "\n";
  return text;
}

TEST_F(CatalogueTest, GoodTreePasses) {
  UseGoodTree();
  std::vector<ContentProblem> problems = ContentChecker::Check(ContentCatalogue::Load(), kScatterPlaces);
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

struct BrokenTree {
  const char* overlay;
  const char* kind;
  const char* asset;
  ContentRule rule;
  const char* message;
  /// A file that cannot be read also leaves the fields naming it empty.
  size_t problems = 1;
};

class BrokenTreeTest : public CatalogueTest, public ::testing::WithParamInterface<BrokenTree> {};

TEST_P(BrokenTreeTest, FailsWithTheAssetAndTheRule) {
  const BrokenTree& tree = GetParam();
  UseBrokenTree(tree.overlay);
  std::vector<ContentProblem> problems = ContentChecker::Check(ContentCatalogue::Load(), kScatterPlaces);

  ASSERT_EQ(problems.size(), tree.problems) << Describe(problems);
  auto found = std::ranges::find(problems, tree.rule, &ContentProblem::rule);
  ASSERT_NE(found, problems.end()) << Describe(problems);
  EXPECT_EQ(found->kind, tree.kind);
  EXPECT_EQ(found->asset, tree.asset);
  EXPECT_THAT(found->message, HasSubstr(tree.message));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenTreeTest,
    ::testing::Values(
        BrokenTree{"points_short", "level", "Cat", ContentRule::PointsForSegments,
                   "2 points for 2 segments; needs 3"},
        BrokenTree{"three_answers", "level", "Dog", ContentRule::AnswerCount,
                   "3 answers for 2 answer buttons"},
        BrokenTree{"no_sticker", "level", "Cat", ContentRule::HasSticker, "no sticker"},
        BrokenTree{"duplicate_sticker", "sticker", "CatHeart", ContentRule::UniqueName,
                   "StickerData/Animals/CatHeart.sticker.json, StickerData/Ocean/CatHeart.sticker.json"},
        BrokenTree{"theme_named_like_level", "theme", "Ocean", ContentRule::ThemeNamedLikeLevel,
                   "LevelsData/Ocean/Ocean.level.json"},
        BrokenTree{"missing_picture", "level", "Dog", ContentRule::MissingReference, "puzzleWinSprite"},
        BrokenTree{"unreadable_template", "level", "Dog", ContentRule::MissingReference, "jigsawLevelPrefab",
                   2},
        BrokenTree{"missing_particle", "theme", "Ocean", ContentRule::MissingReference, "jigsawParticle"},
        BrokenTree{"empty_sheet", "sheet", "PimboWalk", ContentRule::EmptySheet, "no frames"},
        BrokenTree{"sticker_in_another_theme", "sticker", "DogBone", ContentRule::StickerFolder,
                   "belongs to Ocean but lies at StickerData/Animals/DogBone.sticker.json"},
        BrokenTree{"no_right_answer", "level", "Cat", ContentRule::QuizRightAnswer,
                   "under the normal question 0 of 2 answers are right"},
        BrokenTree{"no_smaller_answer", "level", "Crab", ContentRule::QuizRightAnswer,
                   "under the reversed question 0 of 2 answers are right"},
        BrokenTree{"jigsaw_without_pieces", "level", "Cat", ContentRule::JigsawPieces, "has no pieces"},
        BrokenTree{"piece_off_picture", "level", "Dog", ContentRule::JigsawPieces,
                   "pieces[1].home (0.75, 0) lies off the picture"},
        BrokenTree{"piece_without_size", "level", "Dog", ContentRule::JigsawPieces,
                   "pieces[0].size (0.5, 0) is not positive"},
        BrokenTree{"piece_at_infinity", "file", "Templates/Animals/Dog.jigsaw.json",
                   ContentRule::UnreadableFile, "'home' should be an array, every element a number in range",
                   2},
        BrokenTree{"one_dot", "level", "Cat", ContentRule::DotPoints,
                   "has 1 points; connect-the-dots needs at least 2"},
        BrokenTree{"dot_off_picture", "level", "Dog", ContentRule::DotPoints,
                   "points[2] (0.25, 2.5) lies off the picture"},
        BrokenTree{"sounds_unparsable", "file", "Sounds/sounds.json", ContentRule::UnreadableFile,
                   "not valid JSON: parse error at line 3"},
        BrokenTree{"number_overflow", "file", "ThemesData/Space.theme.json", ContentRule::UnreadableFile,
                   "number overflow parsing '1e999'"},
        BrokenTree{"settings_not_object", "file", "Settings/GA setting.json", ContentRule::UnreadableFile,
                   "is not a JSON object"},
        BrokenTree{"folder_as_theme", "file", "ThemesData/Space.theme.json", ContentRule::UnreadableFile,
                   "is a folder, not a regular file"},
        BrokenTree{"sidecar_folder", "file", "Sprites/win.png", ContentRule::UnreadableFile,
                   "its sidecar win.sprite.json is a folder, not a regular file", 2},
        BrokenTree{"unreadable_skeleton", "skeleton", "Hand", ContentRule::UnreadableSkeleton,
                   "Skeletons/Hand.skeleton.json does not load: animations/click/bones/root/rotate[0]: "
                   "missing \"time\""},
        BrokenTree{"no_voice_line", "level", "Dog", ContentRule::VoiceLine,
                   "no voice line \"A puppy!\" among the sounds"},
        BrokenTree{"unspoken_name", "level", "Cat", ContentRule::VoiceLine, "spokenName is empty"},
        BrokenTree{"unspoken_question", "question", "Which one is smaller?", ContentRule::VoiceLine,
                   "no voice line"},
        BrokenTree{"voice_clip_absent", "sound", "A cat!", ContentRule::SoundList,
                   "clip Sounds/voice_a_kitten.wav does not exist"}),
    [](const ::testing::TestParamInfo<BrokenTree>& test) { return std::string(test.param.overlay); });

TEST_F(CatalogueTest, TooFewScatterPlacesFailEveryLevelWithMorePieces) {
  UseGoodTree();
  std::vector<ContentProblem> problems = ContentChecker::Check(ContentCatalogue::Load(), 1);

  ASSERT_EQ(problems.size(), 2u) << Describe(problems);
  EXPECT_EQ(problems[0].Describe(), "level Cat: scatter-places: 2 jigsaw pieces for 1 scatter places");
  EXPECT_EQ(problems[1].asset, "Dog");
}

// A theme file that names nothing at all reports every field, so a half-written manifest
// shows all its holes at once; the default two intro layers count as two holes.
TEST_F(CatalogueTest, EmptyThemeReportsEveryMissingField) {
  folder.Write("ThemesData/Space.theme.json", "{}");
  folder.Write("Sounds/sounds.json", "[]");
  engine::Resources::SetContentRoot(folder.path);
  std::vector<ContentProblem> problems = ContentChecker::Check(ContentCatalogue::Load(), kScatterPlaces);

  std::vector<std::string> fields;
  for (const ContentProblem& problem : problems) {
    EXPECT_EQ(problem.rule, ContentRule::MissingReference);
    fields.push_back(problem.message.substr(0, problem.message.find(' ')));
  }
  EXPECT_THAT(fields,
              ::testing::ElementsAre("themeThumbnail", "themeInterRewardThumb", "themeSelectLevelBackground",
                                     "themeIngameBackground", "themeIntroBackground[0]",
                                     "themeIntroBackground[1]", "themePointSprite", "pointAndClickParticle",
                                     "jigsawParticle", "verhicleParking", "verhicleParticle", "pimboComeOut",
                                     "pimboJump", "pimboWalk", "pimboHappyJump", "pimboIdle"));
}

}  // namespace
