#pragma once

#include <array>

#include "platform/engine/core/math.h"

namespace engine {
class SceneObject;
}

/// Where a level's pieces go for one window shape, in canvas units from the canvas's centre.
/// A level keeps the arrangement it was built with: the minigames move their pieces in the
/// world from positions they record when they start, so a window that changes shape in the
/// middle of a level has its corners follow at once and the play area from the next level on.
struct PlayLayout {
  enum class Shape { Wide, Compact, Portrait };
  Shape shape = Shape::Wide;
  /// The picture every minigame shows, in the same place, so one hands over to the next.
  float picture = 760;
  /// The quiz's answer buttons, as laid out (the "Ocean" quiz moves them 2 units inwards).
  std::array<engine::Vec2, 2> answers{};
  /// The question's ribbon: its centre, its height and the widest it may grow.
  engine::Vec2 ribbonCentre;
  float ribbonHeight = 150;
  float ribbonMaxWidth = 1000;
  /// The gift box and the won sticker.
  engine::Vec2 giftCentre;
  float giftSize = 340;
  /// Where the jigsaw's pieces wait, within reach of a dragged piece and clear of the home button.
  std::array<engine::Vec2, 6> scatter{};
  /// The win screen: how large the photo is drawn (1 at its full size) and its centre, and
  /// the height of the restart and next buttons' centres above the screen's foot.
  float photoScale = 1;
  engine::Vec2 photoCentre;
  float winButtonsAbove = 150;

  /// The arrangement for the window as it is now; `ocean` spaces the answers for their inward move.
  static PlayLayout For(engine::Vec2 canvasSize, bool ocean);
};

// Builders for the level's minigame steps. Each builds its part under the
// gameplay canvas `parent` and returns the step's root.

/// Connect-the-dots: the root "pointAndClickGO" with its controller.
engine::SceneObject* BuildPointAndClickStep(engine::SceneObject* parent, const PlayLayout& layout);
/// Colouring: the root "coloringGO" with the scratch card.
engine::SceneObject* BuildColoringStep(engine::SceneObject* parent, const PlayLayout& layout);
/// Jigsaw: the root "jigsawGO" with the board and the scatter places.
engine::SceneObject* BuildJigsawStep(engine::SceneObject* parent, const PlayLayout& layout);
/// Quiz: the root "quizGO" with the creature and the two answer buttons.
engine::SceneObject* BuildQuizStep(engine::SceneObject* parent, const PlayLayout& layout);
/// The tutorial hand: the root "tutorialHand".
engine::SceneObject* BuildTutorialHand(engine::SceneObject* parent, const PlayLayout& layout);
