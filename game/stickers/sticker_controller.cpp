/*
 * Moves a sticker with the pointer and decides what its release means. Pointer down stores the
 * starting positions, drag works from them, and pointer up either places the sticker, sends it
 * back or destroys it. Objects talk through GameManager events: the Setup handlers compare the
 * event's object with their own and set up a strip sticker, a fresh copy or one restored from its
 * record. The flag isThisStickerDragFromCollection picks the branch in drag and drop, and is
 * cleared once a copy is on the board.
 */
#include "game/stickers/sticker_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/common/do_tween_manager.h"
#include "game/core/game_manager.h"
#include "game/core/sticker.h"
#include "game/level/point_and_click/master_custom.h"
#include "game/stickers/collection_panel.h"
#include "game/stickers/sticker_status.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/world.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/pointer_event.h"

using engine::PointerEventType;
using engine::SceneObject;
using engine::Vec3;
using engine::World;
using JVT::Common::DOTweenManager;

void StickerController::OnCreate() {
  // The list is taken once, here; SetupAsLoadedSticker searches it by name, so it must be filled
  // before a saved sticker is announced.
  if (GameManager* game = GameManager::Instance()) allStickers = game->allSticker;
  Listen(GameManager::OnBeginDragSticker_feedback, &StickerController::SetStickerParentTrans);
  Listen(GameManager::OnDropSticker, &StickerController::SetupAsCloneSticker);
  Listen(GameManager::OnSpawnStickerToCollection, &StickerController::SetupAsBaseSticker);
  Listen(GameManager::OnSpawnStickerToBoard, &StickerController::SetupAsLoadedSticker);
}

void StickerController::OnStart() {
  auto* trigger = GetComponent<engine::EventTrigger>();
  if (!trigger) trigger = Owner()->AddComponent<engine::EventTrigger>();
  Keep(MasterCustom::AddEventTriggerListener(trigger, PointerEventType::PointerDown, this,
                                             &StickerController::BeginDragSticker));
  Keep(MasterCustom::AddEventTriggerListener(trigger, PointerEventType::Drag, this,
                                             &StickerController::DragSticker));
  Keep(MasterCustom::AddEventTriggerListener(trigger, PointerEventType::PointerUp, this,
                                             &StickerController::DropSticker));
}

// Without a main camera the event's own world position is used.
Vec3 StickerController::PointerWorld(const engine::PointerEventData& data) {
  const engine::Camera* camera = engine::Camera::Main();
  return camera ? camera->ScreenToWorldPoint(data.position) : data.worldPosition;
}

// The point is brought into the board's local space, so the board's own scale and rotation do not
// matter. A point exactly on an edge counts as off the board.
bool StickerController::IsOnBoard(Vec3 position, const SceneObject& board) {
  const engine::Vec2 local = board.WorldMatrix().Inverse().Apply({position.x, position.y});
  const engine::Rect r = board.LocalRect();
  return local.x > r.x && local.x < r.xMax() && local.y > r.y && local.y < r.yMax();
}

SceneObject* StickerController::Board() const {
  return isThisStickerDragFromCollection ? stickerBoardTrans.Get() : Owner()->Parent();
}

void StickerController::BeginDragSticker(engine::PointerEventData& data) {
  // Read afresh at each press, because DragSticker turns its margin into world units with it.
  if (GameManager* game = GameManager::Instance()) canvasScale = game->canvasScale;
  stickerStartPos = Owner()->Position();
  // Only a placed sticker changes its order among its siblings; a strip sticker springs back and
  // must keep its slot.
  if (!isThisStickerDragFromCollection) Owner()->SetAsLastSibling();
  mouseStartPos = PointerWorld(data);
  stickerCurrentPos = Owner()->Position();
  GameManager::OnBeginDragSticker.Raise(isThisStickerDragFromCollection);
  // Off the strip's mask, or the sticker would vanish as it leaves the strip's window.
  SetMaskable(false);
}

// The place is worked out from the values stored at the press, not from the last frame, so no
// error builds up and the sticker keeps its distance from the pointer. Pressed at x 110 with the
// sticker at 100, a pointer now at 150 puts it at 140.
void StickerController::DragSticker(engine::PointerEventData& data) {
  const Vec3 pointer = PointerWorld(data);
  Vec3 to{stickerCurrentPos.x + pointer.x - mouseStartPos.x,
          stickerCurrentPos.y + pointer.y - mouseStartPos.y, stickerStartPos.z};
  // The sticker's centre stays on screen, whatever shape the window has.
  if (const engine::Camera* camera = engine::Camera::Main()) {
    const float margin = kDragMargin * canvasScale;
    const engine::Vec3 centre = camera->Owner()->Position();
    // The orthographic size is half the view's height, and the aspect turns it into half the
    // width. With size 5, aspect 2 and canvas scale 0.01 the margin is 0.4, so the centre may go
    // 4.6 up or down and 9.6 sideways.
    const float halfHeight = camera->orthographicSize - margin;
    const float halfWidth = camera->orthographicSize * engine::Screen::Aspect() - margin;
    to.x = std::clamp(to.x, centre.x - halfWidth, centre.x + halfWidth);
    to.y = std::clamp(to.y, centre.y - halfHeight, centre.y + halfHeight);
  }
  Owner()->SetPosition(to);
}

void StickerController::DropSticker(engine::PointerEventData& /*data*/) {
  SceneObject* self = Owner();
  const Vec3 position = self->Position();
  SceneObject* landing = Board();
  // Only the sticker's centre is tested; one that overlaps the board's edge still lands and is
  // moved in by PutOnBoard.
  if (!landing || !IsOnBoard(position, *landing)) {
    if (isThisStickerDragFromCollection) {
      self->SetPosition(stickerStartPos);
    } else {
      World::Destroy(self);
    }
    GameManager::OnDropSticker.Raise(self, false);
  } else if (isThisStickerDragFromCollection) {
    SceneObject* board = stickerBoardTrans.Get();
    if (!board) {
      engine::Log::Warning("StickerController: no board was announced; " + self->name + " goes back");
      self->SetPosition(stickerStartPos);
      GameManager::OnDropSticker.Raise(self, false);
    } else {
      // The copy is made as a child of the board, because PutOnBoard finds the board through the
      // sticker's parent.
      SceneObject* copy = World::Instantiate(*self, board);
      PutOnBoard(*copy, position, BoardSide());
      copy->SetEulerAngles({0, 0, static_cast<float>(engine::Random::Range(-5, 5))});
      // Mirrored before the drop is told, so that the book saves the copy as it will stay.
      if (engine::Random::Range(0, 2) == 0) copy->SetLocalScale({-1, 1, 1});
      self->SetPosition(stickerStartPos);
      // The copy is passed, not this object, so the copy's SetupAsCloneSticker answers while this
      // strip sticker ignores the event.
      GameManager::OnDropSticker.Raise(copy, true);
    }
  } else {
    // A placed sticker is moved itself; its flag is already false, so SetupAsCloneSticker does
    // nothing on this event.
    PutOnBoard(*self, position, BoardSide());
    GameManager::OnDropSticker.Raise(self, true);
  }
  // Undoes the change made in BeginDragSticker, whichever way the drop went.
  SetMaskable(true);
}

void StickerController::PutOnBoard(SceneObject& sticker, Vec3 position, float side) {
  const SceneObject* board = sticker.Parent();
  if (!board) return;
  engine::Vec2 local = board->WorldMatrix().Inverse().Apply({position.x, position.y});
  // On a grid of 1/64 unit, too fine to see: a board restored from its record then lands on
  // the very same places, and draws pixel for pixel as it was left.
  auto snap = [](float v) { return std::round(v * 64) / 64; };
  const engine::Rect r = board->LocalRect();
  const float half = side / 2;
  // On a board from -500 to 500 a side of 300 limits the centre to -350 to 350, so a drop at 480
  // ends at 350. When the board is narrower than the sticker the limits would cross, and the
  // middle is taken instead.
  auto keep = [half](float v, float low, float high) {
    return low + half <= high - half ? std::clamp(v, low + half, high - half) : (low + high) / 2;
  };
  // Snapping comes before the limits, so rounding can't push the sticker back over an edge.
  local = {keep(snap(local.x), r.x, r.xMax()), keep(snap(local.y), r.y, r.yMax())};
  sticker.SetLocalPosition({local.x, local.y, sticker.LocalPosition().z});
}

// Without a sticker record the ordinary size applies.
float StickerController::BoardSide() const {
  return thisSticker && thisSticker->isBigSticker ? kBigStickerSize : kStickerSize;
}

void StickerController::SetupAsCloneSticker(SceneObject* dropedStickerGO, bool isDropToBoard) {
  // Only a copy that still carries the strip flag passes, so later drops of the same sticker are
  // not counted as new ones.
  if (!isDropToBoard || !isThisStickerDragFromCollection || dropedStickerGO != Owner()) return;
  GameManager::OnDropNewStickerToBoard.Raise(thisSticker);
  SizeForBoard();
  isThisStickerDragFromCollection = false;
  // The copy was made during a drag, while masking was off on the original, so it is switched on
  // here for the copy too.
  SetMaskable(true);
}

void StickerController::SetupAsBaseSticker(SceneObject* spawnedStickerGO, Sticker* sticker) {
  if (spawnedStickerGO != Owner()) return;
  // Set before ShowSticker, which reads the sprite from it.
  thisSticker = sticker;
  ShowSticker();
  isThisStickerDragFromCollection = true;
}

void StickerController::SetupAsLoadedSticker(SceneObject* spawnedStickerGO, StickerStatus* stickerStatus) {
  if (spawnedStickerGO != Owner() || !stickerStatus) return;
  // The search runs backwards, so the last of several stickers with one name wins; null entries
  // are skipped.
  auto match = std::find_if(allStickers.rbegin(), allStickers.rend(), [stickerStatus](const Sticker* s) {
    return s && s->name == stickerStatus->stickerName;
  });
  if (match == allStickers.rend()) {
    engine::Log::Warning("StickerController: no sticker is named " + stickerStatus->stickerName +
                         "; it is not shown");
    World::Destroy(Owner());
    return;
  }
  // Must be set before PutOnBoard and SizeForBoard are reached, since BoardSide reads it to choose
  // between 300 and 450.
  thisSticker = *match;
  isThisStickerDragFromCollection = false;
  ShowSticker();
  const GameManager* game = GameManager::Instance();
  if (SceneObject* board = Owner()->Parent()) {
    const Vec3 placed =
        CollectionPanel::PlacedPosition(*board, stickerStatus->stickerPos, game ? game->canvasScale : 0);
    // Goes through the same snapping and limits as a drop, so a restored sticker also ends up
    // wholly on the board.
    PutOnBoard(*Owner(), placed, BoardSide());
  }
  DOTweenManager::TweenRotate(Owner(), Vec3{0, 0, stickerStatus->stickerRotationZ}, 0.0f, false);
  const Vec3 scale = Owner()->LocalScale();
  // Only the x scale comes from the record, as it carries the mirroring; y and z keep the object's
  // own values.
  DOTweenManager::TweenScaleTime(Owner(), Vec3{stickerStatus->stickerScaleX, scale.y, scale.z}, 0.0f);
  SizeForBoard();
}

void StickerController::SetStickerParentTrans(SceneObject* boardTrans) {
  stickerBoardTrans = boardTrans;
}

void StickerController::SetMaskable(bool maskable) {
  if (auto* image = GetComponent<engine::Image>()) image->maskable = maskable;
}

void StickerController::ShowSticker() {
  auto* image = GetComponent<engine::Image>();
  if (image && thisSticker) image->sprite = thisSticker->stickerSprite;
}

void StickerController::SizeForBoard() {
  Owner()->Rect().sizeDelta = {BoardSide(), BoardSide()};
}
