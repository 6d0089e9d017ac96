/*
 * Hands a scratch card its cover and a brush size converted to the card's local units. Setting the
 * card or the surface goes through CoverCard, which starts the card afresh, or does nothing while
 * no card is set.
 */
#include "platform/scratch/scratch_card_manager.h"

#include <cmath>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/canvas.h"
#include "platform/scratch/scratch_card.h"

namespace scratch {

void ScratchCardManager::SetCard(ScratchCard* newCard) {
  card = newCard;
  CoverCard();
}

void ScratchCardManager::SetScratchSurfaceSprite(engine::Sprite* sprite) {
  surface = sprite;
  CoverCard();
}

float ScratchCardManager::BrushDiameterOnCard() const {
  const ScratchCard* target = card.Get();
  if (!target) return brushSize;
  const engine::SceneObject* object = target->Owner();
  if (brushUnit == BrushUnit::CardWidth) return brushSize * object->LocalRect().width;
  // Canvas units differ from the card's own when something between them is scaled.
  const auto* canvas = object->GetComponentInParent<engine::Canvas>();
  float canvasScale = canvas ? std::fabs(canvas->Owner()->LossyScale().x) : 1.0f;
  float cardScale = std::fabs(object->LossyScale().x);
  // With brushSize 90, a canvas scale of 0.5 and a card scale of 0.25, this gives 90 * 0.5 / 0.25
  // = 180. A card scaled to zero keeps brushSize, as there is nothing to divide by.
  return cardScale > 0 ? brushSize * canvasScale / cardScale : brushSize;
}

void ScratchCardManager::CoverCard() {
  if (ScratchCard* target = card.Get()) target->SetCover(surface, BrushDiameterOnCard());
}

}  // namespace scratch
