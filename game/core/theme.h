#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/resources/asset.h"
#include "platform/engine/resources/asset_traits.h"

namespace engine {
class ParticleEffect;
class Sprite;
}  // namespace engine
namespace AnimationSheet {
class SpriteSheetSO;
}
class Level;

/// A theme ("Animals", "Ocean"): its pictures, the mascot's animations and its levels.
class Theme : public engine::Asset {
 public:
  /// Picture on the theme's button in the theme selection.
  engine::Sprite* themeThumbnail = nullptr;
  /// Picture for the rewarded-interstitial prompt; carried, shown nowhere.
  engine::Sprite* themeInterRewardThumb = nullptr;
  engine::Sprite* themeSelectLevelBackground = nullptr;
  engine::Sprite* themeIngameBackground = nullptr;
  /// The intro's far and near background layers.
  std::vector<engine::Sprite*> themeIntroBackground{nullptr, nullptr};
  /// A connect-the-dots point before it is tapped.
  engine::Sprite* themePointSprite = nullptr;
  /// Placed inside every connect-the-dots point.
  engine::ParticleEffect* pointAndClickParticle = nullptr;
  /// Played where a jigsaw piece snaps home.
  engine::ParticleEffect* jigsawParticle = nullptr;
  /// The vehicle landing in the full intro.
  AnimationSheet::SpriteSheetSO* verhicleParking = nullptr;
  /// The vehicle's arrival in the full intro.
  engine::ParticleEffect* verhicleParticle = nullptr;
  /// The mascot's first picture in the intro.
  engine::Sprite* pimboComeOut = nullptr;
  AnimationSheet::SpriteSheetSO* pimboJump = nullptr;
  AnimationSheet::SpriteSheetSO* pimboWalk = nullptr;
  AnimationSheet::SpriteSheetSO* pimboHappyJump = nullptr;
  AnimationSheet::SpriteSheetSO* pimboIdle = nullptr;
  /// One is picked at random per win screen.
  std::vector<engine::Sprite*> pimboWinSprites;
  /// In play order; a level's index here is its level id.
  std::vector<Level*> levels;
  /// The levels that start locked until the previous level's next-level button opens them.
  std::vector<Level*> lockedLevels;
};

template <>
struct engine::AssetTraits<Theme> {
  static constexpr std::string_view kExtension = ".theme.json";
  static bool Read(Theme& theme, const nlohmann::json& json, AssetContext& context);
};
