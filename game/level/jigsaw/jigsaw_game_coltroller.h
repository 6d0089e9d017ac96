#pragma once

#include <cstdint>
#include <vector>

#include "game/tutorial/minigame_hint.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class SceneObject;
}
class Level;
namespace JVT::Tutorial {
class TutorialManager;
}

/// The jigsaw step: sets the board and its pieces up, counts the pieces that come home and
/// plays the completion. A child who stops once the pieces are loose sees the hand dragging one
/// of them home.
class JigsawGameColtroller : public engine::Component {
 public:
  /// Root of the step; its image is the board.
  engine::Ref<engine::SceneObject> jigsawGO;
  /// Its children are the places pieces scatter to.
  engine::Ref<engine::SceneObject> startPositionTrans;
  /// Parent of the pieces, inside jigsawGO.
  engine::Ref<engine::SceneObject> puzzlePiecesTrans;
  int32_t puzzlePieceCount = 0;
  int32_t puzzlePieceCorrectedCount = 0;
  std::vector<engine::SceneObject*> puzzlePieces;
  /// Scatter places not yet taken, shared by every piece of the scene.
  static inline std::vector<engine::Ref<engine::SceneObject>> piecesStartPosition;
  Level* level = nullptr;
  /// Played where a piece snaps home.
  engine::Ref<engine::SceneObject> starParticle;

  /// Builds the level's pieces (Piece0, Piece1, ...) under `parent`, each at its home in
  /// the parent's rectangle: an image, a first child with the piece's picture, a box
  /// collider, the tag "Puzzle" and a PiecesController.
  static engine::SceneObject* BuildPieces(const Level& level, engine::SceneObject* parent);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void ShowJigsawGameplay();
  void CheckIfGameFinished(engine::Vec3 starParticlePos);

 private:
  void PlayCompletion();
  /// True once every piece has scattered and may be picked.
  bool PiecesLoose() const;
  void DragHint(JVT::Tutorial::TutorialManager& tutorial);

  MinigameHint hint{[this](JVT::Tutorial::TutorialManager& tutorial) { DragHint(tutorial); }};
};
