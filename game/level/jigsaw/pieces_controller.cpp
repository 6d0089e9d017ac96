/*
 * Takes a jigsaw piece from its home to a random scatter place and back. After the scatter
 * DragAndDrop can pick it; each frame then compares its position with the recorded home, and a
 * piece let go near enough snaps in and reports it. Three flags hold its state: isJigsawGameStart
 * after the scatter, isSelected while dragged and isCorrectPosition once home.
 */
#include "game/level/jigsaw/pieces_controller.h"

#include "game/common/do_tween_manager.h"
#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/level/jigsaw/jigsaw_game_coltroller.h"
#include "platform/engine/core/box_collider.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween_manager.h"

using engine::SceneObject;

void PiecesController::OnStart() {
  RandomStartPosition();
}

void PiecesController::RandomStartPosition() {
  auto& places = JigsawGameColtroller::piecesStartPosition;
  if (places.empty()) {
    engine::Log::Warning("No scatter place left for jigsaw piece " + Owner()->name);
    return;
  }
  const int picked = engine::Random::Range(0, static_cast<int>(places.size()));
  engine::Ref<SceneObject> place = places[static_cast<size_t>(picked)];
  // Taken off the shared list, so that no later piece draws the same entry.
  places.erase(places.begin() + picked);

  SceneObject* piece = Owner();
  auto* collider = GetComponent<engine::BoxCollider>();
  tween::TweenManager& tweens = tween::TweenManager::Instance();
  tween::Sequence sequence = tweens.CreateSequence();
  sequence.SetTarget(Id().Packed());
  // Keeps the piece from being picked until the scatter ends, 1 + 1 + 0.3 + 0.5 = 2.8 s later.
  sequence.AppendCallback([collider] { collider->SetEnabled(false); });
  sequence.AppendInterval(1);
  // Read after the wait, not at the start: showing the board scales it for half a second, which
  // shifts homes in world space.
  sequence.AppendCallback([this, piece] { correctPosition = piece->Position(); });
  sequence.Append(tweens
                      .Shake([piece] { return piece->LocalEulerAngles(); },
                             [piece](engine::Vec3 angles) { piece->SetLocalEulerAngles(angles); }, 1.0,
                             engine::Vec3{0, 0, 45}, {.vibrato = 10, .randomness = 90, .fadeOut = true})
                      .SetTarget(piece->Id().Packed()));
  sequence.AppendInterval(0.3);
  sequence.Append(tweens
                      .To([piece] { return piece->Position(); },
                          [piece](engine::Vec3 position) { piece->SetPosition(position); },
                          place ? place->Position() : piece->Position(), 0.5)
                      .SetTarget(piece->Id().Packed()));
  sequence.AppendCallback([this, collider] {
    collider->SetEnabled(true);
    isJigsawGameStart = true;
  });
}

void PiecesController::OnUpdate() {
  // Before the scatter the piece lies at its home and would snap at once; once home, the last test
  // keeps it from being counted again.
  if (!isJigsawGameStart || isSelected || isCorrectPosition) return;
  if (engine::Vec3::Distance(Owner()->Position(), correctPosition) < kSnapDistance) SnapHome();
}

void PiecesController::SnapHome() {
  SceneObject* piece = Owner();
  AudioManager::PlayCorrectSFX();
  piece->SetPosition(correctPosition);
  isCorrectPosition = true;
  piece->SetAsFirstSibling();
  GetComponent<engine::BoxCollider>()->SetEnabled(false);
  if (auto* image = piece->GetComponent<engine::Image>()) image->raycastTarget = false;
  if (piece->ChildCount() > 0) {
    if (auto* picture = piece->Child(0)->GetComponent<engine::Image>()) picture->raycastTarget = false;
  }
  // Raised last, so listeners already see the piece as home and the restarted hint passes over it.
  GameManager::OnCorrectPuzzlePiece.Raise(correctPosition);
}
