#pragma once

#include <memory>
#include <optional>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/scratch/scratch_mask.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace scratch {

/// A picture under a cover that the child rubs away with the primary pointer. Sits on a
/// UI object whose Image shows the card: the card hands that Image a picture of the cover
/// with the rubbed parts transparent, so whatever lies beneath shows through.
///
/// A stroke starts only with a press on the card (not a press that began elsewhere and
/// slid over it, nor, when the card's Image is a raycast target, a press on something laid
/// over the card) and follows the pointer from frame to frame, joining the points so that
/// a fast stroke leaves no gap. Nothing rubs while the card's object is not active.
class ScratchCard : public engine::Component {
 public:
  /// Starts afresh over `cover`, nothing rubbed; with null there is nothing to rub (the
  /// Image is left showing the last cover whole).
  /// `brushDiameter` is in the card's local units (its rectangle's units).
  void SetCover(engine::Sprite* cover, float brushDiameter);
  engine::Sprite* Cover() const { return cover; }
  /// Rubs the whole cover away at once.
  void FillInstantly();
  /// The rubbed-off share of the cover, 0 to 1 (0 with no cover).
  float Progress() const;
  /// The rub state, or null with no cover.
  const ScratchMask* Mask() const { return mask ? &*mask : nullptr; }

  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Image* CardImage();
  /// The cover's pixels (only its piece of the canvas when trimmed), rows top to bottom.
  std::optional<ScratchMask> BuildMask(float brushDiameter);
  /// A screen point in the card's local space; nothing without a camera.
  std::optional<engine::Vec2> ScreenToLocal(engine::Vec2 screen) const;
  bool PressStartsHere(engine::Vec2 screen) const;
  /// A screen point in mask pixels; nothing without a camera.
  std::optional<engine::Vec2> ScreenToMask(engine::Vec2 screen) const;
  /// Copies what the mask changed into the revealed picture's texture.
  void UploadChanges();

  engine::Sprite* cover = nullptr;
  std::optional<ScratchMask> mask;
  // The cover as it now looks, laid out like the cover; what the card's Image draws.
  std::unique_ptr<engine::Sprite> revealed;
  engine::Ref<engine::Image> image;
  bool rubbing = false;
  engine::Vec2 lastPoint;  // mask pixels
};

}  // namespace scratch
