#include "platform/scratch/erase_progress.h"

#include "platform/engine/core/scene_object.h"
#include "platform/scratch/scratch_card.h"

namespace scratch {

float EraseProgress::Progress() const {
  const ScratchCard* target = Card();
  return target ? target->Progress() : 0.0f;
}

void EraseProgress::OnLateUpdate() {
  // A hidden card has stopped: what changed meanwhile (an instant fill as the step is
  // hidden) is not reported, so whoever ends a step on a report ends it once.
  ScratchCard* target = Card();
  if (!target || !target->IsActiveAndEnabled()) return;
  float progress = target->Progress();
  if (progress == reported) return;
  reported = progress;
  OnProgress.Raise(progress);
}

ScratchCard* EraseProgress::Card() const {
  return card ? card.Get() : GetComponent<ScratchCard>();
}

}  // namespace scratch
