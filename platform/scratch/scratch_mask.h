#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/engine/core/math.h"

namespace scratch {

/// A rectangle of mask pixels: x, y is the top-left pixel.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

/// The rub-to-reveal state of a cover picture: which pixels the brush has rubbed away,
/// the share of the cover that is gone, and the cover's pixels with the rubbed parts
/// made transparent.
class ScratchMask {
 public:
  struct Settings {
    /// Brush radius in mask pixels.
    float brushRadius = 30;
    /// Pixels whose cover alpha is above this count toward the share.
    uint8_t coverThreshold = 32;
    /// The outer part of the brush, as a share of its radius, that rubs only partly.
    float softEdge = 0.25f;
    /// Distance between stamps along a stroke, as a share of the brush radius.
    float stampSpacing = 0.25f;
  };

  /// `coverRgba` holds width x height pixels, four bytes each, rows top to bottom.
  /// Nothing when the sizes do not agree or the brush is not usable.
  static std::optional<ScratchMask> Create(int width, int height, std::span<const uint8_t> coverRgba,
                                           const Settings& settings);

  /// Rubs a line of stamps from `from` to `to` (mask pixels), close enough to leave no gap.
  void Stroke(engine::Vec2 from, engine::Vec2 to);
  void Stamp(engine::Vec2 at);
  /// Rubs everything away at once. The share is 1 at once; the pixels follow when
  /// next looked at, so filling a card that is then hidden costs next to nothing.
  void FillAll();

  /// The rubbed-off share of the cover, from 0 to 1; it never decreases.
  float Progress() const;
  /// What changed since the last call, or nothing when nothing did; the next call starts afresh.
  std::optional<PixelRect> TakeDirtyRect();

  /// The cover as it now looks: rubbed pixels transparent, rows top to bottom.
  std::span<const uint8_t> Rgba() const {
    ApplyPendingFill();
    return rgba;
  }
  int Width() const { return width; }
  int Height() const { return height; }

 private:
  ScratchMask(int width, int height, std::span<const uint8_t> coverRgba, const Settings& settings);
  // Rubs pixels minX..maxX of row y up to amountAt(x); what changes is marked dirty.
  template <typename AmountAt>
  void RubRow(int y, int minX, int maxX, AmountAt amountAt);
  void MarkDirty(int x, int y);
  // Carries out a FillAll on the pixels, once, when they are next needed.
  void ApplyPendingFill() const;

  int width = 0;
  int height = 0;
  Settings settings;
  // How much each pixel is rubbed (255 = gone) and the cover alpha it started with.
  mutable std::vector<uint8_t> rubbed;
  std::vector<uint8_t> coverAlpha;
  mutable std::vector<uint8_t> rgba;
  mutable bool fillPending = false;
  // The brush footprint around its centre pixel, (2 * reach + 1) squared.
  int reach = 0;
  std::vector<uint8_t> brush;
  // Per brush row, the first and last column offsets it rubs at all.
  std::vector<std::pair<int, int>> brushSpans;
  // The share is rubbedTotal / (255 * coveredCount), kept as integers so it is exact.
  int64_t coveredCount = 0;
  int64_t rubbedTotal = 0;
  int dirtyMinX = 0, dirtyMinY = 0, dirtyMaxX = -1, dirtyMaxY = -1;
};

}  // namespace scratch
