#pragma once

#include "platform/engine/core/component.h"

class Sticker;

/// Reports the stickers a child places in the sticker book of the main menu: each new copy
/// put on a board, and how many were placed between opening the book and closing it.
class MainMenuLoggingBehaviour : public engine::Component {
 public:
  /// Stickers placed on a board since the sticker book was last opened.
  int countRecentlyUseSticker = 0;

  void OnCreate() override;

  void SetDefaultTrackValue();
  void TrackNewDropStickerOnBoard(Sticker* sticker);
  void TrackNumberOfStickerUsed();
};
