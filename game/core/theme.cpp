/*
 * Fills a theme from its JSON: backgrounds, particle effects, mascot animations, then the level
 * lists. The fields form one chain that ends at the first failure, so a bad picture early on also
 * keeps the levels from being read. References can lead back here, since a theme names levels, a
 * level names stickers and a sticker names its theme.
 */
#include "game/core/theme.h"

#include "game/animation/sprite_sheet_so.h"
#include "game/core/level.h"
#include "platform/engine/particles/particle_effect.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/asset_context.h"

// The JSON keys match the member names letter for letter, including verhicle; changing a key here
// means changing the theme files with it. Both level lists are read independently, and nothing
// here checks that a locked level also appears in levels.
bool engine::AssetTraits<Theme>::Read(Theme& theme, const nlohmann::json& json, AssetContext& context) {
  return context.Reference(json, "themeThumbnail", theme.themeThumbnail) &&
         context.Reference(json, "themeInterRewardThumb", theme.themeInterRewardThumb) &&
         context.Reference(json, "themeSelectLevelBackground", theme.themeSelectLevelBackground) &&
         context.Reference(json, "themeIngameBackground", theme.themeIngameBackground) &&
         context.References(json, "themeIntroBackground", theme.themeIntroBackground) &&
         context.Reference(json, "themePointSprite", theme.themePointSprite) &&
         context.Reference(json, "pointAndClickParticle", theme.pointAndClickParticle) &&
         context.Reference(json, "jigsawParticle", theme.jigsawParticle) &&
         context.Reference(json, "verhicleParking", theme.verhicleParking) &&
         context.Reference(json, "verhicleParticle", theme.verhicleParticle) &&
         context.Reference(json, "pimboComeOut", theme.pimboComeOut) &&
         context.Reference(json, "pimboJump", theme.pimboJump) &&
         context.Reference(json, "pimboWalk", theme.pimboWalk) &&
         context.Reference(json, "pimboHappyJump", theme.pimboHappyJump) &&
         context.Reference(json, "pimboIdle", theme.pimboIdle) &&
         context.References(json, "pimboWinSprites", theme.pimboWinSprites) &&
         context.References(json, "levels", theme.levels) &&
         context.References(json, "lockedLevels", theme.lockedLevels);
}
