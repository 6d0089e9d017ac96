#include "platform/engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(device.OpenOffscreen(200, 200, why)) << why;
    texture = device.CreateTexture(40, 40);
    ASSERT_NE(texture, nullptr);
  }
  void TearDown() override { device.Close(); }

  // A frame of one copy of the whole texture.
  DrawList Frame(Rect destination, double degrees, bool wholePixels) const {
    DrawList list;
    list.Begin(200, 200, {0, 0, 0, 255}, wholePixels);
    list.Copy(texture, {}, {0, 0, 40, 40}, destination, degrees, false);
    return list;
  }

  RenderDevice device;
  RenderTexture* texture = nullptr;
};

// Whole pixels: the device drops the fractions, so a copy redraws only when its pixels move, and a
// size a hair under a pixel is that pixel.
TEST_F(DrawListTest, OnWholePixelsCopiesAFractionApartAreTheSame) {
  struct Case {
    Rect from, to;
    bool wholePixels, changed;
  };
  const std::vector<Case> cases = {
      {{10.2f, 10, 40, 40}, {10.7f, 10.9f, 40, 40}, true, false},
      {{10.7f, 10, 40, 40}, {11.1f, 10, 40, 40}, true, true},
      {{10, 10, 40, 40}, {10, 10, 39.999f, 40.004f}, true, false},
      {{10, 10, 40, 40}, {10, 10, 39.97f, 40}, true, false},
      {{10, 10, 40, 40}, {10, 10, 39.5f, 40}, true, true},
      {{10.2f, 10, 40, 40}, {10.7f, 10, 40, 40}, false, true},
  };
  for (const Case& c : cases) {
    const DrawList from = Frame(c.from, 0, c.wholePixels), to = Frame(c.to, 0, c.wholePixels);
    EXPECT_EQ(!to.Changes(from).empty(), c.changed) << c.to.x << " " << c.to.width;
  }
}

// A slow turn stays as drawn until its farthest corner has moved the given distance from where
// it was drawn, however many small steps that takes; then it is drawn where it is.
TEST_F(DrawListTest, ASmallMoveIsHeldAtTheShownFrameUntilItShows) {
  DrawList shown = Frame({50, 50, 40, 40}, 10, true);
  // A corner 28 px from the centre moves about half a pixel per degree.
  for (double degrees : {10.5, 11.0, 11.5}) {
    DrawList frame = Frame({50, 50, 40, 40}, degrees, true);
    frame.HoldSmallMoves(shown, 1);
    EXPECT_TRUE(frame.Changes(shown).empty()) << degrees;
    shown = frame;
  }
  DrawList frame = Frame({50, 50, 40, 40}, 12.5, true);
  frame.HoldSmallMoves(shown, 1);
  EXPECT_FALSE(frame.Changes(shown).empty());

  // Another picture in the same place is never held.
  RenderTexture* other = device.CreateTexture(40, 40);
  DrawList replaced;
  replaced.Begin(200, 200, {0, 0, 0, 255}, true);
  replaced.Copy(other, {}, {0, 0, 40, 40}, {50, 50, 40, 40}, 10, false);
  replaced.HoldSmallMoves(Frame({50, 50, 40, 40}, 10, true), 1);
  EXPECT_FALSE(replaced.Changes(Frame({50, 50, 40, 40}, 10, true)).empty());
}

}  // namespace
}  // namespace engine
