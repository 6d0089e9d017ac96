/*
 * Fills a level from its JSON by resolving pictures, stickers, templates and answers in one chain.
 * The chain stops at the first field that reports failure, leaving later fields as they were. The
 * spoken name comes last and cannot fail the level.
 */
#include "game/core/level.h"

#include "game/core/answer.h"
#include "game/core/jigsaw_template.h"
#include "game/core/points_template.h"
#include "game/core/sticker.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/asset_context.h"

namespace {

// Optional: a level without it still plays, silent, and the content check names it.
bool ReadSpokenName(Level& level, const nlohmann::json& json) {
  auto spoken = json.find("spokenName");
  if (spoken != json.end() && spoken->is_string()) level.spokenName = spoken->get<std::string>();
  return true;
}

}  // namespace

// A new field must join the chain with its own &&, or its failure will not reach the caller.
bool engine::AssetTraits<Level>::Read(Level& level, const nlohmann::json& json, AssetContext& context) {
  return context.Reference(json, "levelThumbnail", level.levelThumbnail) &&
         context.Reference(json, "levelGrayThumbnail", level.levelGrayThumbnail) &&
         context.Reference(json, "puzzleSprite", level.puzzleSprite) &&
         context.Reference(json, "puzzleGraySprite", level.puzzleGraySprite) &&
         context.Reference(json, "dashlineSprite", level.dashlineSprite) &&
         context.References(json, "linesSprite", level.linesSprite) &&
         context.References(json, "stickers", level.stickers) &&
         context.Reference(json, "puzzleWinSprite", level.puzzleWinSprite) &&
         context.Reference(json, "pointLevelPrefab", level.pointLevelPrefab) &&
         context.Reference(json, "jigsawLevelPrefab", level.jigsawLevelPrefab) &&
         context.References(json, "correctAnswer", level.correctAnswer) &&
         context.References(json, "wrongAnswer", level.wrongAnswer) && ReadSpokenName(level, json);
}
