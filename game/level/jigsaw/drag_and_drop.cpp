/*
 * Moves one jigsaw piece with the pointer. Each frame turns the pointer into world coordinates,
 * then handles a press, a release and the movement, in that order. The piece and the grab point
 * are remembered at the press; whether a released piece is home is judged by its PiecesController,
 * which waits for isSelected to clear.
 */
#include "game/level/jigsaw/drag_and_drop.h"

#include <algorithm>

#include "game/common/do_tween_manager.h"
#include "game/level/jigsaw/pieces_controller.h"
#include "platform/engine/core/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"

using engine::SceneObject;
using JVT::Common::DOTweenManager;

namespace {

constexpr float kPickedScale = 1.2f;
constexpr float kScaleTime = 0.15f;
// How near the window's edges a dragged piece's centre may come, world units.
constexpr float kScreenMargin = 0.4f;

}  // namespace

void DragAndDrop::OnUpdate() {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const engine::Vec3 pointer = camera->ScreenToWorldPoint(engine::Input::PointerPosition());
  if (engine::Input::PointerDown()) Pick(pointer);
  if (engine::Input::PointerUp() && selectedPiece) Drop();
  // Drop has emptied selectedPiece on a release, so the piece stays where the frame before put it.
  if (SceneObject* piece = selectedPiece.Get()) {
    engine::Vec3 moved = selectedPieceStartPos + (pointer - mouseStartPos);
    // Within the reach the board allows, and on screen however narrow the window.
    const engine::Vec3 centre = camera->Owner()->Position();
    const float halfHeight = camera->orthographicSize - kScreenMargin;
    const float halfWidth = camera->orthographicSize * engine::Screen::Aspect() - kScreenMargin;
    // The board's limits come first, then the window's: with size 5, aspect 1 and the camera at 0,
    // a move to 7 becomes 6, then 4.6.
    moved.x = std::clamp(std::clamp(moved.x, kMinX, kMaxX), centre.x - halfWidth, centre.x + halfWidth);
    moved.y = std::clamp(std::clamp(moved.y, kMinY, kMaxY), centre.y - halfHeight, centre.y + halfHeight);
    moved.z = selectedPieceStartPos.z;
    piece->SetPosition(moved);
  }
}

void DragAndDrop::Pick(engine::Vec3 pointer) {
  SceneObject* hit = engine::Physics2D::OverlapPoint({pointer.x, pointer.y});
  if (!hit || hit->tag != "Puzzle") return;
  auto* piece = hit->GetComponent<PiecesController>();
  if (!piece || piece->isCorrectPosition) return;
  selectedPiece = hit;
  piece->isSelected = true;
  hit->SetAsLastSibling();
  DOTweenManager::TweenScale(hit, kPickedScale, kScaleTime);
  // The piece moves by the pointer's offset from this point, so one grabbed off centre does not
  // jump to the pointer.
  mouseStartPos = pointer;
  selectedPieceStartPos = hit->Position();
}

void DragAndDrop::Drop() {
  SceneObject* piece = selectedPiece.Get();
  DOTweenManager::TweenScale(piece, 1.0f, kScaleTime);
  if (auto* controller = piece->GetComponent<PiecesController>()) controller->isSelected = false;
  selectedPiece = nullptr;
}
