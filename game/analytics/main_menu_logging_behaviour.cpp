/*
 * Counts sticker drops between two panel events and sends the total to GAManagerCustom, along with
 * each sticker that has its asset. Opening the collection panel zeroes the counter, a drop raises
 * it and hiding the panel reports it.
 */
#include "game/analytics/main_menu_logging_behaviour.h"

#include "game/analytics/ga_manager_custom.h"
#include "game/core/game_manager.h"
#include "platform/engine/core/log.h"

void MainMenuLoggingBehaviour::OnCreate() {
  Listen(GameManager::OnShowCollectionPanel, &MainMenuLoggingBehaviour::SetDefaultTrackValue);
  Listen(GameManager::OnDropNewStickerToBoard, &MainMenuLoggingBehaviour::TrackNewDropStickerOnBoard);
  Listen(GameManager::OnHideCollectionPanel, &MainMenuLoggingBehaviour::TrackNumberOfStickerUsed);
}

void MainMenuLoggingBehaviour::SetDefaultTrackValue() {
  countRecentlyUseSticker = 0;
}

void MainMenuLoggingBehaviour::TrackNewDropStickerOnBoard(Sticker* sticker) {
  if (sticker) {
    GAManagerCustom::Instance()->TrackUseSticker(*sticker);
  } else {
    engine::Log::Warning(
        "MainMenuLoggingBehaviour: a sticker without its asset was placed; only the count has it");
  }
  ++countRecentlyUseSticker;
}

void MainMenuLoggingBehaviour::TrackNumberOfStickerUsed() {
  // The counter is not cleared here; the next opening does that. Closing with no drop since
  // opening reports 0.
  GAManagerCustom::Instance()->TrackAverageStickerUsed(countRecentlyUseSticker);
}
