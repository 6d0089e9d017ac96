#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace scratch {

class ScratchCard;

/// Sets up a scratch card: the cover picture the child rubs away (the scratch surface)
/// and the size of the brush, a child's fingertip by default.
class ScratchCardManager : public engine::Component {
 public:
  enum class BrushUnit {
    /// brushSize is in canvas units (1080 to the screen's height).
    CanvasUnits,
    /// brushSize is a share of the card's width.
    CardWidth,
  };

  /// The brush's diameter; a change applies to the next cover.
  float brushSize = 90;
  BrushUnit brushUnit = BrushUnit::CanvasUnits;

  /// The card this manager sets up; it takes the current scratch surface at once.
  void SetCard(ScratchCard* card);
  ScratchCard* Card() const { return card.Get(); }
  /// The cover to rub away: the card starts afresh over it (null leaves it empty).
  void SetScratchSurfaceSprite(engine::Sprite* sprite);
  engine::Sprite* ScratchSurfaceSprite() const { return surface; }
  /// The brush's diameter in the card's own local units.
  float BrushDiameterOnCard() const;

 private:
  void CoverCard();

  engine::Ref<ScratchCard> card;
  engine::Sprite* surface = nullptr;
};

}  // namespace scratch
