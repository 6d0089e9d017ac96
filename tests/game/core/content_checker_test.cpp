/*
 * Runs ContentChecker over loaded catalogues and compares the problems it reports. The good tree
 * must give none. A parameterised test then lays one faulty overlay at a time over a copy of that
 * tree and expects a single problem with the right asset, rule and message. The closing cases
 * lower the number of scatter places and load a theme file with no fields, where several problems
 * are expected in a fixed order.
 */
#include "game/core/content_checker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/content_catalogue.h"
#include "tests/game/core/catalogue_fixture.h"

namespace {

using ::testing::HasSubstr;

// The good tree's levels have two jigsaw pieces each.
constexpr int kScatterPlaces = 2;

// Puts one problem on each line for failure messages, so an unexpected problem can be read
// straight from the test output.
std::string Describe(const std::vector<ContentProblem>& problems) {
  std::string text;
  for (const ContentProblem& problem : problems) text += problem.Describe() + "\n";
  return text;
}

// Two pieces for two scatter places is the limit case, so this also shows that an equal count is
// accepted.
TEST_F(CatalogueTest, GoodTreePasses) {
  UseGoodTree();
  std::vector<ContentProblem> problems = ContentChecker::Check(ContentCatalogue::Load(), kScatterPlaces);
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

// One row of the table: the overlay folder to apply and the problem it must cause. The message is
// matched as a substring, so a row can give just the telling part, such as a field name.
struct BrokenTree {
  const char* overlay;
  const char* kind;
  const char* asset;
  ContentRule rule;
  const char* message;
};

// CatalogueTest supplies the trees and the second base supplies GetParam; both are needed because
// CatalogueTest takes no parameter itself.
class BrokenTreeTest : public CatalogueTest, public ::testing::WithParamInterface<BrokenTree> {};

TEST_P(BrokenTreeTest, FailsWithTheAssetAndTheRule) {
  const BrokenTree& tree = GetParam();
  UseBrokenTree(tree.overlay);
  std::vector<ContentProblem> problems = ContentChecker::Check(ContentCatalogue::Load(), kScatterPlaces);

  // Exactly one problem is required, so a fault must not set off follow-up reports under other
  // rules. The ASSERT also protects the reads of problems[0].
  ASSERT_EQ(problems.size(), 1u) << Describe(problems);
  EXPECT_EQ(problems[0].kind, tree.kind);
  EXPECT_EQ(problems[0].asset, tree.asset);
  EXPECT_EQ(problems[0].rule, tree.rule);
  EXPECT_THAT(problems[0].message, HasSubstr(tree.message));
}

// A level needs one point more than it has segments, so two segments with two points fail as
// "needs 3". An unreadable template is reported on the level that refers to it, under the field's
// name. For a question the asset is the spoken sentence itself, and for a sound it is the sound's
// name. The overlay name doubles as the test name, so it must be unique and made of letters,
// digits and underscores.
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
        BrokenTree{"unreadable_template", "level", "Dog", ContentRule::MissingReference, "jigsawLevelPrefab"},
        BrokenTree{"missing_particle", "theme", "Ocean", ContentRule::MissingReference, "jigsawParticle"},
        BrokenTree{"empty_sheet", "sheet", "PimboWalk", ContentRule::EmptySheet, "no frames"},
        BrokenTree{"sticker_in_another_theme", "sticker", "DogBone", ContentRule::StickerFolder,
                   "belongs to Ocean but lies at StickerData/Animals/DogBone.sticker.json"},
        BrokenTree{"unreadable_skeleton", "skeleton", "Hand", ContentRule::UnreadableSkeleton,
                   "Skeletons/Hand.skeleton.json does not load"},
        BrokenTree{"no_voice_line", "level", "Dog", ContentRule::VoiceLine,
                   "no voice line \"A puppy!\" among the sounds"},
        BrokenTree{"unspoken_name", "level", "Cat", ContentRule::VoiceLine, "spokenName is empty"},
        BrokenTree{"unspoken_question", "question", "Which one is smaller?", ContentRule::VoiceLine,
                   "no voice line"},
        BrokenTree{"voice_clip_absent", "sound", "A cat!", ContentRule::MissingReference, "clip"}),
    [](const ::testing::TestParamInfo<BrokenTree>& test) { return std::string(test.param.overlay); });

// With one place, both levels of the good tree fail, since each has two pieces. Cat is reported
// before Dog.
TEST_F(CatalogueTest, TooFewScatterPlacesFailEveryLevelWithMorePieces) {
  UseGoodTree();
  std::vector<ContentProblem> problems = ContentChecker::Check(ContentCatalogue::Load(), 1);

  ASSERT_EQ(problems.size(), 2u) << Describe(problems);
  // The full text fixes the format of a description: kind and asset, then the rule, then the
  // message.
  EXPECT_EQ(problems[0].Describe(), "level Cat: scatter-places: 2 jigsaw pieces for 1 scatter places");
  EXPECT_EQ(problems[1].asset, "Dog");
}

// A theme file that names nothing at all reports every field, so a half-written manifest
// shows all its holes at once; the default two intro layers count as two holes.
TEST_F(CatalogueTest, EmptyThemeReportsEveryMissingField) {
  // This theme is the sole file in the folder, so the problems below all come from it.
  folder.Write("ThemesData/Space.theme.json", "{}");
  engine::Resources::SetContentRoot(folder.path);
  std::vector<ContentProblem> problems = ContentChecker::Check(ContentCatalogue::Load(), kScatterPlaces);

  std::vector<std::string> fields;
  for (const ContentProblem& problem : problems) {
    EXPECT_EQ(problem.rule, ContentRule::MissingReference);
    // Messages begin with the field name, so the text before the first space identifies the field.
    // Array fields carry their index, as in themeIntroBackground[1].
    fields.push_back(problem.message.substr(0, problem.message.find(' ')));
  }
  // The order is part of the expectation: a field that is moved, added or dropped in the check
  // fails here.
  EXPECT_THAT(fields,
              ::testing::ElementsAre("themeThumbnail", "themeInterRewardThumb", "themeSelectLevelBackground",
                                     "themeIngameBackground", "themeIntroBackground[0]",
                                     "themeIntroBackground[1]", "themePointSprite", "pointAndClickParticle",
                                     "jigsawParticle", "verhicleParking", "verhicleParticle", "pimboComeOut",
                                     "pimboJump", "pimboWalk", "pimboHappyJump", "pimboIdle"));
}

}  // namespace
