#pragma once

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/template.h"

namespace engine {
class Button;
class Canvas;
class Image;
class ParticleSystem;
class ScrollRect;
class SceneObject;
}  // namespace engine
class Sticker;
class Theme;

/// The sticker book of the open theme: a strip of the won stickers, a board of the placed
/// ones. Opens and closes the panel, fills the strip and the board, scrolls the strip, plays
/// the drop effects and saves the board after every drop. The stickers drag themselves
/// (StickerController); the book answers their events.
class CollectionPanel : public engine::Component {
 public:
  /// A board holds at most this many stickers.
  static constexpr int kMaxStickersOnBoard = 10;

  engine::Ref<engine::SceneObject> collectionPanel;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Button> backButton;
  /// The board: parent of the placed stickers, in drawing order.
  engine::Ref<engine::SceneObject> stickerOnBoardParentTrans;
  /// Shows the open theme's board picture; may be absent.
  engine::Ref<engine::Image> boardBackground;
  /// The strip's frame, popped in on opening and shrunk on closing.
  engine::Ref<engine::SceneObject> stickerCollectedDialogTrans;
  engine::Ref<engine::ScrollRect> stickerCollectedScrollRect;
  /// Parent of the strip stickers.
  engine::Ref<engine::SceneObject> stickerCollectedContentTrans;
  engine::Ref<engine::Button> leftButton;
  engine::Ref<engine::Button> rightButton;
  /// One sticker, carrying a StickerController.
  engine::Template stickerPrefab;
  /// Drop effect for the strip and for boards of themes without their own.
  engine::Ref<engine::ParticleSystem> starParticle;
  /// Drop effect on the "Animals" board.
  engine::Ref<engine::ParticleSystem> appleParticle;
  /// Drop effect on the "Ocean" board.
  engine::Ref<engine::ParticleSystem> bubbleParticle;
  /// The open theme's stickers, loaded at each opening.
  std::vector<Sticker*> stickers;
  float canvasScale = 0;
  Theme* currentTheme = nullptr;

  void ShowCollectionPanel();
  void HideCollectionPanel();
  void LoadStickerUnlocked();
  void LoadStickerPos();
  void ScrollLeft();
  void ScrollRight();
  void SendFeedbackOnStartDragSticker(bool isStickerDragFromCollection);
  void DisableStickerScrollRect(bool isStickerDragFromCollection);
  void EnableStickerScrollRect(engine::SceneObject* dropedStickerGO, bool isDropToBoard);
  /// Limits the board, plays the drop effect and rewrites the open theme's board in the
  /// saved record.
  void SaveStickerPos(engine::SceneObject* dropedStickerGO, bool isDropToBoard);

  /// What the saved record keeps for a sticker placed on `board` (its parent): its world
  /// position with the book's page at its reference size and place, filling the canvas of a
  /// 16:9 window. The page is scaled as a whole to other windows, so a sticker keeps its spot
  /// on the picture whatever the window's shape, and records from 16:9 windows read as before.
  static engine::Vec3 SavedPosition(const engine::SceneObject& sticker, float canvasScale);
  /// The world position now of a sticker kept at `saved` on `board`.
  static engine::Vec3 PlacedPosition(const engine::SceneObject& board, engine::Vec3 saved, float canvasScale);

  void OnCreate() override;
  void OnStart() override;

 private:
  engine::ParticleSystem* DropEffect(bool isDropToBoard) const;
  void PlayEffectAt(engine::ParticleSystem* effect, engine::SceneObject* dropedStickerGO);
  void ScrollBy(float direction);
  /// Runs `then` after the deferred destroys of the frame have taken the children away.
  void ClearThen(engine::SceneObject* parent, void (CollectionPanel::*then)());
  void SpawnUnlockedStickers();
  void SpawnBoardStickers();
};
