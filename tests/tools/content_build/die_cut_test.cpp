#include "tools/content_build/die_cut.h"

#include <gtest/gtest.h>

#include "platform/engine/core/math.h"
#include "tests/tools/content_build/fixture.h"

namespace content_build {
namespace {

TEST(DieCutTest, WhiteRimSurroundsTheArtAndTheShadowStaysFaint) {
  // The fixture circle has radius 320 of 1024: 160 pixels at 512, centred.
  Image art = testing::RenderFixture("circle.svg", 512);
  Image sticker = DieCut::Apply(art, 16);
  ASSERT_EQ(sticker.Width(), 512);

  PixelRect artBox = art.OpaqueBounds(128), stickerBox = sticker.OpaqueBounds(128);
  EXPECT_GE(stickerBox.width, artBox.width + 2 * 15);
  EXPECT_GE(stickerBox.height, artBox.height + 2 * 15);

  for (engine::Vec2 rim :
       {engine::Vec2{256 + 168, 256}, engine::Vec2{256 - 168, 256}, engine::Vec2{256, 256 - 168}}) {
    uint32_t p = sticker.Pixel(static_cast<int>(rim.x), static_cast<int>(rim.y));
    EXPECT_EQ(p >> 24, 255u) << rim.x << "," << rim.y;
    EXPECT_GE((p >> 16) & 0xff, 250u);
    EXPECT_GE(p & 0xff, 250u);
  }
  EXPECT_EQ(sticker.Pixel(256, 300), art.Pixel(256, 300)) << "the art itself is untouched";
  // Beyond the rim only the shadow remains: faint, and offset down and to the right.
  EXPECT_LT(sticker.Alpha(256, 256 + 186), 64);
  EXPECT_EQ(sticker.Alpha(256, 256 - 190), 0);
  EXPECT_GT(sticker.Alpha(256, 256 + 180), sticker.Alpha(256, 256 - 180));
}

}  // namespace
}  // namespace content_build
