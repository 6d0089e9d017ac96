/*
 * Fills an answer from its JSON, where answerSprite is the one field read.
 */
#include "game/core/answer.h"

#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/asset_context.h"

bool engine::AssetTraits<Answer>::Read(Answer& answer, const nlohmann::json& json, AssetContext& context) {
  return context.Reference(json, "answerSprite", answer.answerSprite);
}
