/*
 * Records how far each pixel of a cover is rubbed, and keeps the faded picture, the rubbed share
 * and the rectangle to redraw in step with it. Create checks the input, and the constructor
 * prepares the brush footprint once. Stroke breaks a line into calls of Stamp, which lays the
 * footprint on the mask row by row through RubRow. FillAll only sets the share, the dirty
 * rectangle and a flag; ApplyPendingFill has to run before pixels are read or rubbed again.
 */
#include "platform/scratch/scratch_mask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/core/log.h"

namespace scratch {
namespace {

constexpr uint8_t kGone = 255;
// A brush wider than this is a content mistake, not a finger.
constexpr float kMaxBrushRadius = 2048;

// Adding kGone / 2 rounds to the nearest value: alpha 200 rubbed by 100 gives (200 * 155 + 127) /
// 255 = 122. Rubbed 0 returns alpha unchanged, and 255 returns 0.
uint8_t FadedAlpha(uint8_t alpha, uint8_t rubbed) {
  return static_cast<uint8_t>((alpha * (kGone - rubbed) + kGone / 2) / kGone);
}

// Cuts the segment to `box` (Liang-Barsky); false when none of it lies inside.
bool ClipSegment(engine::Vec2& from, engine::Vec2& to, engine::Rect box) {
  engine::Vec2 delta = to - from;
  float enter = 0, leave = 1;
  const float p[] = {-delta.x, delta.x, -delta.y, delta.y};
  const float q[] = {from.x - box.x, box.xMax() - from.x, from.y - box.y, box.yMax() - from.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side, so there is no crossing to compute: the segment is outside for its
    // whole length, or this side does not limit it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    float t = q[i] / p[i];
    if (p[i] < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
  }
  if (enter > leave) return false;
  engine::Vec2 start = from;
  from = start + delta * enter;
  to = start + delta * leave;
  return true;
}

}  // namespace

std::optional<ScratchMask> ScratchMask::Create(int width, int height, std::span<const uint8_t> coverRgba,
                                               const Settings& settings) {
  // Pixel offsets are ints; a cover this large is a content mistake anyway.
  if (static_cast<int64_t>(width) * height > std::numeric_limits<int>::max() / 4) {
    engine::Log::Error("Scratch card: a cover of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels is too large");
    return std::nullopt;
  }
  if (width <= 0 || height <= 0 || coverRgba.size() != static_cast<size_t>(width) * height * 4) {
    engine::Log::Error("Scratch card: the cover is " + std::to_string(width) + " x " +
                       std::to_string(height) + " but holds " + std::to_string(coverRgba.size()) +
                       " bytes of pixels");
    return std::nullopt;
  }
  // A NaN fails these comparisons too. A positive radius and spacing keep Stroke's step above
  // zero.
  bool brushUsable = std::isfinite(settings.brushRadius) && settings.brushRadius >= 0.5f &&
                     settings.brushRadius <= kMaxBrushRadius && settings.softEdge >= 0 &&
                     settings.softEdge <= 1 && settings.stampSpacing > 0 && settings.stampSpacing <= 1;
  if (!brushUsable) {
    engine::Log::Error("Scratch card: brush radius " + std::to_string(settings.brushRadius) + ", soft edge " +
                       std::to_string(settings.softEdge) + ", stamp spacing " +
                       std::to_string(settings.stampSpacing) + " cannot rub the cover");
    return std::nullopt;
  }
  return ScratchMask(width, height, coverRgba, settings);
}

ScratchMask::ScratchMask(int width, int height, std::span<const uint8_t> coverRgba, const Settings& settings)
    : width(width),
      height(height),
      settings(settings),
      rubbed(static_cast<size_t>(width) * height, 0),
      coverAlpha(rubbed.size()),
      rgba(coverRgba.begin(), coverRgba.end()) {
  for (size_t i = 0; i < coverAlpha.size(); ++i) {
    coverAlpha[i] = rgba[i * 4 + 3];
    if (coverAlpha[i] > settings.coverThreshold) ++coveredCount;
  }
  if (coveredCount == 0)
    engine::Log::Warning("Scratch card: the cover has no opaque pixels; it counts as rubbed off");

  float radius = settings.brushRadius;
  float solid = radius * (1 - settings.softEdge);
  reach = static_cast<int>(std::ceil(radius));
  int side = 2 * reach + 1;
  brush.resize(static_cast<size_t>(side) * side);
  brushSpans.assign(side, {side, -side});  // empty until a column rubs
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      // With radius 30 and softEdge 0.25, solid is 22.5, so a distance of 27 gives (30 - 27) / 7.5
      // = 0.4, stored as 102.
      float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      float strength =
          distance <= solid ? 1.0f : std::clamp((radius - distance) / (radius - solid), 0.0f, 1.0f);
      uint8_t amount = static_cast<uint8_t>(std::lround(strength * kGone));
      brush[(dy + reach) * side + dx + reach] = amount;
      if (amount == 0) continue;
      auto& span = brushSpans[dy + reach];
      span = {std::min(span.first, dx), std::max(span.second, dx)};
    }
  }
}

template <typename AmountAt>
void ScratchMask::RubRow(int y, int minX, int maxX, AmountAt amountAt) {
  int row = y * width;
  int changedMin = maxX + 1, changedMax = -1;
  for (int x = minX; x <= maxX; ++x) {
    uint8_t amount = amountAt(x);
    int index = row + x;
    // A pixel keeps its strongest rub instead of adding them up, so overlapping stamps do not wear
    // through the soft edge and rubbedTotal never falls.
    if (amount <= rubbed[index]) continue;
    if (coverAlpha[index] > settings.coverThreshold) rubbedTotal += amount - rubbed[index];
    rubbed[index] = amount;
    // Faded from the original alpha, since fading the current one would count earlier rubs twice.
    rgba[index * 4 + 3] = FadedAlpha(coverAlpha[index], amount);
    changedMin = std::min(changedMin, x);
    changedMax = x;
  }
  if (changedMax < 0) return;
  MarkDirty(changedMin, y);
  MarkDirty(changedMax, y);
}

void ScratchMask::Stroke(engine::Vec2 from, engine::Vec2 to) {
  ApplyPendingFill();
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
    return;
  // Only the part that can touch the cover is stamped, so a wild pointer costs nothing.
  float margin = static_cast<float>(reach + 1);
  engine::Rect reachable{-margin, -margin, width + 2 * margin, height + 2 * margin};
  if (!ClipSegment(from, to, reachable)) return;
  float step = settings.stampSpacing * settings.brushRadius;
  // A 100 pixel stroke at radius 30 and spacing 0.25 has a step of 7.5, so 14 steps and 15 stamps.
  // When both ends are equal, steps is 0 and the single stamp below avoids dividing 0 by 0.
  int steps = static_cast<int>(std::ceil((to - from).Length() / step));
  for (int i = 0; i <= steps; ++i) {
    Stamp(steps == 0 ? from : from + (to - from) * (static_cast<float>(i) / steps));
  }
}

void ScratchMask::Stamp(engine::Vec2 at) {
  // Without this, a rub after FillAll would find rubbed still low and add to a rubbedTotal that is
  // already full.
  ApplyPendingFill();
  float margin = static_cast<float>(reach + 1);
  // Negated so that NaN is refused too, and tested before the conversion to int, which is
  // undefined for values out of range.
  if (!(at.x > -margin && at.y > -margin && at.x < width + margin && at.y < height + margin)) return;
  // floor rather than a plain cast, so that -0.5 belongs to pixel -1 and not to pixel 0.
  int centreX = static_cast<int>(std::floor(at.x));
  int centreY = static_cast<int>(std::floor(at.y));
  int side = 2 * reach + 1;
  int minY = std::max(0, centreY - reach), maxY = std::min(height - 1, centreY + reach);
  for (int y = minY; y <= maxY; ++y) {
    int brushRow = y - centreY + reach;
    const uint8_t* strength = &brush[brushRow * side + reach];
    int minX = std::max(0, centreX + brushSpans[brushRow].first);
    int maxX = std::min(width - 1, centreX + brushSpans[brushRow].second);
    RubRow(y, minX, maxX, [strength, centreX](int x) { return strength[x - centreX]; });
  }
}

void ScratchMask::FillAll() {
  // It ends the colouring step in the frame that hides the card: only the share is
  // needed at once, the pixels when someone looks.
  rubbedTotal = coveredCount * kGone;
  fillPending = true;
  // Two opposite corners stretch the dirty rectangle over the whole mask.
  MarkDirty(0, 0);
  MarkDirty(width - 1, height - 1);
}

void ScratchMask::ApplyPendingFill() const {
  if (!fillPending) return;
  fillPending = false;
  std::fill(rubbed.begin(), rubbed.end(), kGone);
  for (size_t alpha = 3; alpha < rgba.size(); alpha += 4) rgba[alpha] = 0;
}

float ScratchMask::Progress() const {
  // A cover with nothing to rub counts as done, which also avoids 0 / 0.
  if (coveredCount == 0) return 1;
  return static_cast<float>(static_cast<double>(rubbedTotal) / (static_cast<double>(coveredCount) * kGone));
}

std::optional<PixelRect> ScratchMask::TakeDirtyRect() {
  if (dirtyMaxX < dirtyMinX) return std::nullopt;
  PixelRect rect{dirtyMinX, dirtyMinY, dirtyMaxX - dirtyMinX + 1, dirtyMaxY - dirtyMinY + 1};
  dirtyMinX = dirtyMinY = 0;
  dirtyMaxX = dirtyMaxY = -1;
  return rect;
}

void ScratchMask::MarkDirty(int x, int y) {
  // dirtyMaxX below dirtyMinX means empty. The first pixel then has to replace the bounds, as a
  // minimum with the reset value 0 would pull in the left and top edges.
  if (dirtyMaxX < dirtyMinX) {
    dirtyMinX = dirtyMaxX = x;
    dirtyMinY = dirtyMaxY = y;
    return;
  }
  dirtyMinX = std::min(dirtyMinX, x);
  dirtyMaxX = std::max(dirtyMaxX, x);
  dirtyMinY = std::min(dirtyMinY, y);
  dirtyMaxY = std::max(dirtyMaxY, y);
}

}  // namespace scratch
