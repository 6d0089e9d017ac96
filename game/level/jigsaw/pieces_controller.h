#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

/// One jigsaw piece: scatters from its home when the step is shown, then snaps home
/// when dropped close enough.
class PiecesController : public engine::Component {
 public:
  /// A piece dropped closer than this (world units) to its home snaps in.
  static constexpr float kSnapDistance = 1.5f;

  bool isCorrectPosition = false;
  /// Being dragged.
  bool isSelected = false;
  /// Its home, in world units.
  engine::Vec3 correctPosition;
  /// The scatter has finished and the piece may snap.
  bool isJigsawGameStart = false;

  void OnStart() override;
  void OnUpdate() override;

  void RandomStartPosition();

 private:
  void SnapHome();
};
