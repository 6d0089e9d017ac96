/*
 * Runs the step in which a cover is rubbed off the level's picture. The pictures are set while the
 * scene is created, the layout is then hidden, and the end of the point-and-click step brings it
 * back. Progress reports drive the rest: at the threshold the cover is cleared, the layout hidden
 * and the finish events raised, which the background and the jigsaw listen for.
 */
#include "game/level/coloring/coloring_game_controller.h"

#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/image.h"
#include "platform/scratch/erase_progress.h"
#include "platform/scratch/scratch_card.h"
#include "platform/scratch/scratch_card_manager.h"

void ColoringGameController::OnCreate() {
  Listen(GameManager::OnFinishPointAndClick, &ColoringGameController::ShowColoringGameplay);
  listenedProgress = eraseProgress;
  if (listenedProgress) Listen(listenedProgress->OnProgress, &ColoringGameController::OnEraseProgress);
  SetUpPictures();
}

void ColoringGameController::OnStart() {
  if (coloringGO) coloringGO->SetActive(false);
}

// Done as the scene is built rather than on the first frame: reading the grey cover and
// building its mask is the costliest step of a level, and it belongs to the loading.
void ColoringGameController::SetUpPictures() {
  GameManager* manager = GameManager::Instance();
  Level* level = manager ? manager->currentLevel : nullptr;
  if (!level || !coloringGO) {
    engine::Log::Error("Colouring cannot start: no level or no layout");
    return;
  }
  if (auto* picture = coloringGO->GetComponent<engine::Image>()) picture->sprite = level->puzzleSprite;
  // The same grey sprite goes to the scratched surface and to the image that carries it; the two
  // must match.
  if (scratchCardManager) scratchCardManager->SetScratchSurfaceSprite(level->puzzleGraySprite);
  if (scratchCardImage) scratchCardImage->sprite = level->puzzleGraySprite;
}

void ColoringGameController::ShowColoringGameplay() {
  if (coloringGO) coloringGO->SetActive(true);
}

void ColoringGameController::OnEraseProgress(float progress) {
  // A report of 0.74 is ignored, one of 0.75 ends the step.
  if (progress < kFinishProgress) return;
  if (scratchCard) scratchCard->FillInstantly();
  if (coloringGO) coloringGO->SetActive(false);
  GameManager::OnPlayerFinishAnyStep.Raise(1);
  GameManager::OnFinishColorImage.Raise();
  AudioManager::PlayClearGameSFX();
}
