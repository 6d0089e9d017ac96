/*
 * Parses clips from inline JSON and checks the eased pose of a part, the pixels of whole frames,
 * and the reports for clips or rigs that do not fit. A frame goes from the clip as SVG text to the
 * renderer, so pivots and hidden groups are tested by their effect in the picture.
 */
#include "tools/content_build/rig_animation.h"

#include <gtest/gtest.h>

#include "tests/tools/content_build/fixture.h"
#include "tools/content_build/svg_renderer.h"

namespace content_build {
namespace {

using nlohmann::json;

// A clip that does not parse fails the test with the reason; the empty clip returned then keeps
// the caller from reading an absent optional.
RigClip Clip(const char* text) {
  std::string error;
  std::optional<RigClip> clip = RigClip::Parse("Test", json::parse(text), &error);
  EXPECT_TRUE(clip) << error;
  return clip.value_or(RigClip{});
}

TEST(RigAnimationTest, PosesEaseBetweenKeysAndHoldBeyondThem) {
  RigClip clip = Clip(R"({"rig": "r", "frames": 8, "view": [0, 0, 512, 512], "size": [64, 64],
                          "tracks": {"arm": [{"frame": 0, "rotate": 0}, {"frame": 4, "rotate": 90, "y": -20}]}})");
  EXPECT_DOUBLE_EQ(clip.PoseAt("arm", 0).rotate, 0);
  // Halfway between the keys at 0 and 4 the easing meets the straight line, at 45; at frame 1 it
  // must still be below the line's 22.5.
  EXPECT_DOUBLE_EQ(clip.PoseAt("arm", 2).rotate, 45);
  EXPECT_LT(clip.PoseAt("arm", 1).rotate, 90.0 / 4) << "eases in";
  EXPECT_DOUBLE_EQ(clip.PoseAt("arm", 7).rotate, 90);
  EXPECT_DOUBLE_EQ(clip.PoseAt("arm", 7).y, -20);
  EXPECT_DOUBLE_EQ(clip.PoseAt("leg", 3).sx, 1) << "a part without a track rests";
}

TEST(RigAnimationTest, FramesTurnPartsAboutTheirPivotAndShowHiddenGroupsInTheirRanges) {
  std::string error;
  std::optional<SvgDocument> rig = SvgDocument::Parse(testing::ReadFixture("rig.svg"), &error);
  ASSERT_TRUE(rig) << error;
  // The arm reaches right from its pivot (356, 300); a quarter turn clockwise points it down.
  RigClip clip = Clip(R"({"rig": "r", "frames": 2, "view": [0, 0, 512, 512], "size": [512, 512],
                          "tracks": {"arm": [{"frame": 0}, {"frame": 1, "rotate": 90}]},
                          "show": {"blink": [[1, 1]]}})");
  std::vector<std::string> missing;
  Image rest = SvgRenderer::Render(clip.FrameSvg(*rig, 0, &missing), "rig.svg", 512, 512).value();
  Image turned = SvgRenderer::Render(clip.FrameSvg(*rig, 1, &missing), "rig.svg", 512, 512).value();
  EXPECT_TRUE(missing.empty());
  // (450, 300) lies 94 pixels right of the pivot and (356, 400) 100 below it, so the arm covers
  // the first at rest and the second once turned.
  EXPECT_GT(rest.Alpha(450, 300), 200);
  EXPECT_EQ(rest.Alpha(356, 400), 0);
  EXPECT_EQ(turned.Alpha(450, 300), 0);
  EXPECT_GT(turned.Alpha(356, 400), 200);
  // Bits 16 to 23, a single colour channel, are enough to tell the blink from what it covers.
  EXPECT_EQ((rest.Pixel(256, 250) >> 16) & 0xff, 0x80u) << "the blink is hidden at rest";
  EXPECT_EQ((turned.Pixel(256, 250) >> 16) & 0xff, 0xffu) << "and shown in its range";
}

TEST(RigAnimationTest, ReportsPartsTheRigLacksAndRejectsBrokenClips) {
  std::optional<SvgDocument> rig = SvgDocument::Parse(testing::ReadFixture("rig.svg"), nullptr);
  ASSERT_TRUE(rig);
  RigClip clip = Clip(R"({"rig": "r", "view": [0, 0, 512, 512], "size": [64, 64],
                          "tracks": {"tail": [{"frame": 0, "rotate": 5}]}})");
  std::vector<std::string> missing;
  clip.FrameSvg(*rig, 0, &missing);
  EXPECT_EQ(missing, std::vector<std::string>{"tail"});

  // In order: no rig, no view, a key without its frame, and a view with text in place of a number.
  for (const char* broken :
       {R"({"view": [0, 0, 1, 1], "size": [1, 1]})", R"({"rig": "r", "size": [1, 1]})",
        R"({"rig": "r", "view": [0, 0, 1, 1], "size": [1, 1], "tracks": {"a": [{"rotate": 1}]}})",
        R"({"rig": "r", "view": ["x", 0, 1, 1], "size": [1, 1]})"}) {
    std::string error;
    EXPECT_FALSE(RigClip::Parse("Broken", json::parse(broken), &error)) << broken;
    EXPECT_NE(error.find("clip Broken"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace content_build
