/*
 * Tests the mask by itself, with no world, input or renderer: cover pixels go in, strokes and
 * stamps lower their alpha, and a progress share and a changed rectangle come out. Positions are
 * in mask pixels and may lie outside the mask. The helpers build a cover from a function of the
 * pixel's place and read single alphas back, so expected results can be worked out from the brush
 * radius alone.
 */
#include "platform/scratch/scratch_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace scratch {
namespace {

using engine::Vec2;

// A grey cover whose alpha at each pixel comes from `alphaAt`.
std::vector<uint8_t> MakeCover(int width, int height, const std::function<uint8_t(int, int)>& alphaAt) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 128);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) rgba[(y * width + x) * 4 + 3] = alphaAt(x, y);
  }
  return rgba;
}

// The cover is opaque unless a test passes its own alpha. Callers must pass a size and settings
// that Create accepts, because the result is unwrapped here.
ScratchMask MakeMask(
    int width, int height, ScratchMask::Settings settings,
    const std::function<uint8_t(int, int)>& alphaAt = [](int, int) { return uint8_t{255}; }) {
  auto mask = ScratchMask::Create(width, height, MakeCover(width, height, alphaAt), settings);
  EXPECT_TRUE(mask.has_value());
  return *std::move(mask);
}

uint8_t AlphaAt(const ScratchMask& mask, int x, int y) {
  return mask.Rgba()[(y * mask.Width() + x) * 4 + 3];
}

TEST(ScratchMask, StrokeAcrossTheMiddleUncoversItsBand) {
  // A full-width stroke rubs a band as high as the brush; a soft edge counts its partial rub.
  struct Case {
    float softEdge;
    float expectedShare;
  };
  // Radius 10 rubs 20 of 100 rows, a share of 0.2. With a soft edge of 0.5 the inner 10 rows are
  // rubbed fully and the outer 10 by half on average: 10 + 5 = 15 rows, or 0.15.
  for (Case c : {Case{0.0f, 0.2f}, Case{0.5f, 0.15f}}) {
    ScratchMask mask = MakeMask(200, 100, {.brushRadius = 10, .softEdge = c.softEdge});
    // Starts and ends 20 pixels outside, so the brush's round ends leave no corners in the band.
    mask.Stroke({-20, 50}, {220, 50});
    EXPECT_NEAR(mask.Progress(), c.expectedShare, 0.01) << "soft edge " << c.softEdge;
  }
}

TEST(ScratchMask, FastStrokeLeavesNoGapAlongItsLine) {
  ScratchMask mask = MakeMask(400, 60, {.brushRadius = 8, .softEdge = 0.25f});
  mask.Stroke({5, 30}, {395, 30});  // one pointer move, far longer than the brush
  for (int x = 5; x < 395; ++x) {
    // A soft edge of 0.25 leaves a fully rubbed core of 8 * 0.75 = 6 pixels around the line, and
    // these rows lie inside it.
    for (int y = 25; y <= 35; ++y) ASSERT_EQ(AlphaAt(mask, x, y), 0) << x << ", " << y;
  }
}

TEST(ScratchMask, WildPointerIsClippedAndBrokenOnesIgnored) {
  ScratchMask mask = MakeMask(100, 20, {.brushRadius = 4});
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // One bad end is enough to drop the whole stroke.
  mask.Stroke({kNaN, 10}, {50, 10});
  mask.Stamp({kNaN, kNaN});
  EXPECT_EQ(mask.Progress(), 0);
  // Two billion pixels long: without clipping, stamps would be laid far outside the 100 columns
  // that matter.
  mask.Stroke({-1e9f, 10}, {1e9f, 10});
  for (int x = 0; x < 100; ++x) ASSERT_EQ(AlphaAt(mask, x, 10), 0) << x;
}

TEST(ScratchMask, ShareNeverDecreasesAndFillAllMakesItExactlyOne) {
  ScratchMask mask = MakeMask(128, 96, {.brushRadius = 7});
  // The fixed seed gives the same path on every run.
  std::mt19937 pointer(7);
  Vec2 last{64, 48};
  float previous = 0;
  for (int move = 0; move < 30; ++move) {
    // Reaches about 16 pixels past each side, x from -16 to 143 on a width of 128. The cast comes
    // before the subtraction because the generator's numbers are unsigned and would wrap below
    // zero.
    Vec2 next{static_cast<float>(pointer() % 160) - 16, static_cast<float>(pointer() % 128) - 16};
    mask.Stroke(last, next);
    last = next;
    ASSERT_GE(mask.Progress(), previous);
    ASSERT_LE(mask.Progress(), 1);
    previous = mask.Progress();
  }
  // Some cover must be left, or FillAll would have nothing to prove.
  ASSERT_LT(previous, 1);
  mask.FillAll();
  EXPECT_EQ(mask.Progress(), 1.0f);
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) ASSERT_EQ(AlphaAt(mask, x, y), 0);
  }
}

TEST(ScratchMask, OnlyCoveredPixelsCount) {
  // Left half clear, a strip at the threshold (not counted), the rest opaque.
  constexpr uint8_t kThreshold = 32;
  auto alphaAt = [](int x, int) -> uint8_t { return x < 50 ? 0 : x < 60 ? kThreshold : 255; };
  ScratchMask mask =
      MakeMask(100, 40, {.brushRadius = 5, .coverThreshold = kThreshold, .softEdge = 0}, alphaAt);

  // Stroking along every row keeps the right edge straight despite the round brush: 54 + 5 = 59,
  // the last column that does not count.
  for (float y = 0; y < 40; ++y) mask.Stroke({0, y}, {54, y});  // the brush reaches column 59
  EXPECT_EQ(mask.Progress(), 0) << "rubbing what is not covered uncovers nothing";

  // The brush reaches from 65 - 5 = 60 to 74 + 5 = 79, which is 20 of the 40 counted columns.
  for (float y = 0; y < 40; ++y) mask.Stroke({65, y}, {74, y});
  EXPECT_NEAR(mask.Progress(), 0.5f, 0.01f) << "columns 60 to 79 of 60 to 99";
}

TEST(ScratchMask, DirtyRectIsExactlyWhatChanged) {
  ScratchMask mask = MakeMask(120, 80, {.brushRadius = 6});
  EXPECT_EQ(mask.TakeDirtyRect(), std::nullopt);

  // Finds the changed area the slow way, by comparing every alpha with the copy taken before. The
  // bounds start inside out so that the first change sets them, which means the result only makes
  // sense if at least one pixel changed.
  auto changedBounds = [&](const std::vector<uint8_t>& before) {
    int minX = mask.Width(), minY = mask.Height(), maxX = -1, maxY = -1;
    for (int y = 0; y < mask.Height(); ++y) {
      for (int x = 0; x < mask.Width(); ++x) {
        if (before[(y * mask.Width() + x) * 4 + 3] == AlphaAt(mask, x, y)) continue;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
        maxY = std::max(maxY, y);
      }
    }
    // Both bounds are inclusive, hence the + 1: columns 3 to 5 are 3 wide.
    return PixelRect{minX, minY, maxX - minX + 1, maxY - minY + 1};
  };

  struct Move {
    Vec2 from, to;
  };
  // A stroke well inside, one that starts beyond the left side near the last row, and a single dot
  // in a corner, so the rectangle must also be cut to the mask.
  const Move moves[] = {{{30, 30}, {60, 40}}, {{-3, 78}, {2, 79}}, {{119, 0}, {119, 0}}};
  for (const Move& move : moves) {
    std::vector<uint8_t> before(mask.Rgba().begin(), mask.Rgba().end());
    mask.Stroke(move.from, move.to);
    EXPECT_EQ(mask.TakeDirtyRect(), changedBounds(before)) << move.from.x << ", " << move.from.y;
    EXPECT_EQ(mask.TakeDirtyRect(), std::nullopt) << "taking the rectangle clears it";
  }
  mask.Stroke({30, 30}, {60, 40});
  EXPECT_EQ(mask.TakeDirtyRect(), std::nullopt) << "rubbing a rubbed spot again changes nothing";
}

TEST(ScratchMask, UnusableCoversAndBrushesAreRefused) {
  struct Case {
    const char* what;
    int width, height;
    size_t bytes;
    ScratchMask::Settings settings;
  };
  // Each case is built so that other checks do not hide the one it names. A 10 x 10 cover needs
  // 400 bytes, so 399 is one short, while a width of 0 really does need 0. The large size has 2^31
  // pixels, one more than a 32-bit int can hold, and its 2^33 bytes would wrap to the given 0 in
  // 32-bit arithmetic.
  const Case cases[] = {
      {"pixels missing", 10, 10, 399, {}},
      {"no width", 0, 10, 0, {}},
      {"too large to index", 1 << 16, 1 << 15, 0, {}},
      {"no brush", 10, 10, 400, {.brushRadius = 0}},
      {"brush not a number", 10, 10, 400, {.brushRadius = std::numeric_limits<float>::quiet_NaN()}},
      {"stamps never advance", 10, 10, 400, {.stampSpacing = 0}},
      {"stamps too far apart for a gapless stroke", 10, 10, 400, {.stampSpacing = 1.5f}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> pixels(c.bytes, 255);
    EXPECT_EQ(ScratchMask::Create(c.width, c.height, pixels, c.settings), std::nullopt) << c.what;
  }
}

}  // namespace
}  // namespace scratch
