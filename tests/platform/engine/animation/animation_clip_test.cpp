/*
 * Checks how animation clips are put together, in code and from JSON files. Clips built in code
 * show how keys are ordered and how the length is found; clips read through Resources show the
 * file format, its defaults and its errors. The file tests write into a temporary folder that
 * stands in for the content root, then load by path without the ".clip.json" ending.
 */
#include "platform/engine/animation/animation_clip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

class AnimationClipFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Resources::SetContentRoot(folder.path); }

  TempFolder folder;
  // Built before SetUp sets the content root, and destroyed before the folder, as members go in
  // reverse order.
  EngineContext engine;
};

TEST(AnimationClipTest, ItsLengthIsTheLastKeyUnlessGiven) {
  // The rotation keys are given out of order on purpose. The length is taken across the curves:
  // alpha ends at 1.5, later than rotation at 0.5.
  AnimationClip clip = AnimationClip("Bob").WithRotation({{0.5f, 10}, {0, 0}}).WithAlpha({{1.5f, 1}});
  EXPECT_FLOAT_EQ(clip.Length(), 1.5f);
  EXPECT_FLOAT_EQ(clip.rotation->keys.front().time, 0) << "keys are kept in time order";
  EXPECT_FLOAT_EQ(clip.WithLength(3).Length(), 3);
}

TEST_F(AnimationClipFileTest, ReadsEveryCurve) {
  folder.Write("Clips/SpinArrow.clip.json", R"({"length": 2, "looping": true,
    "position": {"keys": [[0, [0, 0]], [1, [0.5, 1, 2]]], "interpolation": "smooth"},
    "rotation": {"keys": [[0, 0], [2, -360]], "relative": false},
    "scale": {"keys": [[0, 1], [1, [1.2, 0.8]]]},
    "alpha": {"keys": [[0, 0], [0.25, 1]]}})");
  AnimationClip* clip = Resources::Load<AnimationClip>("Clips/SpinArrow");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "SpinArrow");
  EXPECT_FLOAT_EQ(clip->Length(), 2);
  EXPECT_TRUE(clip->looping);
  ASSERT_TRUE(clip->position && clip->rotation && clip->scale && clip->alpha);
  EXPECT_EQ(clip->position->interpolation, Interpolation::Smooth);
  // The file leaves "relative" out here, so this is the default for position; rotation turns it
  // off explicitly.
  EXPECT_TRUE(clip->position->relative);
  EXPECT_EQ(clip->position->keys[1].value, (Vec3{0.5f, 1, 2}));
  EXPECT_FALSE(clip->rotation->relative);
  EXPECT_FLOAT_EQ(clip->rotation->keys[1].value, -360);
  EXPECT_EQ(clip->scale->keys[0].value, (Vec3{1, 1, 1})) << "a single factor is uniform";
  // Two numbers set x and y, and z stays 1.
  EXPECT_EQ(clip->scale->keys[1].value, (Vec3{1.2f, 0.8f, 1}));
  EXPECT_FALSE(clip->alpha->relative) << "alpha keys are absolute unless told";
  EXPECT_EQ(clip->alpha->interpolation, Interpolation::Linear);
}

TEST_F(AnimationClipFileTest, ABrokenFileLogsAnErrorNamingItAndLoadsNothing) {
  // In order: cut-off text, a length that is no number, a word as a scale, a single number as a
  // position (a scale may have one), no keys, a list in place of a curve, an unknown
  // interpolation, and a lone key at time 0, which would give a length of 0.
  const std::string cases[] = {
      R"({"length": 1,)",
      R"({"length": "long"})",
      R"({"scale": {"keys": [[0, 1], [1, "big"]]}})",
      R"({"position": {"keys": [[0, 1]]}})",
      R"({"rotation": {"keys": []}})",
      R"({"rotation": [[0, 1]]})",
      R"({"alpha": {"keys": [[0, 1], [1, 0]], "interpolation": "bouncy"}})",
      R"({"alpha": {"keys": [[0, 1]]}})",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // The cases share one path, so whatever was kept from the last round must go first.
    Resources::UnloadAll();
    folder.Write("Clips/Broken.clip.json", text);
    LogCapture log;
    EXPECT_EQ(Resources::Load<AnimationClip>("Clips/Broken"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("Broken.clip.json"));
  }
}

}  // namespace
}  // namespace engine
