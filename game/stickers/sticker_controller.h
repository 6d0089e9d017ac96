#pragma once

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class SceneObject;
struct PointerEventData;
}  // namespace engine
class Sticker;
struct StickerStatus;

/// One sticker of the sticker book. A strip sticker, dragged onto the board, leaves a copy
/// there and springs back; a board sticker moves on the board and is removed when dropped
/// off it. Every sticker hears every spawn and drop and acts only on its own object.
class StickerController : public engine::Cloneable<StickerController> {
 public:
  /// Sides of a placed sticker, in the board's units.
  static constexpr float kStickerSize = 300;
  static constexpr float kBigStickerSize = 450;
  /// How close to the window's edges a drag may take a sticker's centre, canvas units.
  static constexpr float kDragMargin = 40;

  Sticker* thisSticker = nullptr;
  /// True on a strip sticker, false on a board sticker.
  bool isThisStickerDragFromCollection = true;
  /// The board, announced by the book when a strip sticker starts a drag.
  engine::Ref<engine::SceneObject> stickerBoardTrans;
  engine::Vec3 stickerStartPos;
  engine::Vec3 stickerCurrentPos;
  engine::Vec3 mouseStartPos;
  float canvasScale = 0;
  std::vector<Sticker*> allStickers;

  void BeginDragSticker(engine::PointerEventData& data);
  void DragSticker(engine::PointerEventData& data);
  void DropSticker(engine::PointerEventData& data);
  void SetupAsCloneSticker(engine::SceneObject* dropedStickerGO, bool isDropToBoard);
  void SetupAsBaseSticker(engine::SceneObject* spawnedStickerGO, Sticker* sticker);
  void SetupAsLoadedSticker(engine::SceneObject* spawnedStickerGO, StickerStatus* stickerStatus);
  void SetStickerParentTrans(engine::SceneObject* boardTrans);

  /// Whether a world position lies strictly inside the board's rectangle.
  static bool IsOnBoard(engine::Vec3 position, const engine::SceneObject& board);
  /// Puts a sticker of `side` (board units) on its parent, the board, at the world `position`,
  /// wholly on it: one dropped near an edge is moved in until it is, so none hides under the tray.
  static void PutOnBoard(engine::SceneObject& sticker, engine::Vec3 position, float side);

  void OnCreate() override;
  void OnStart() override;

 private:
  void SetMaskable(bool maskable);
  void ShowSticker();
  void SizeForBoard();
  /// The sticker's side once on the board.
  float BoardSide() const;
  static engine::Vec3 PointerWorld(const engine::PointerEventData& data);
  /// The board this sticker would land on: its own parent once placed, else the one the book announced.
  engine::SceneObject* Board() const;
};
