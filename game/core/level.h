#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/resources/asset.h"
#include "platform/engine/resources/asset_traits.h"

namespace engine {
class Sprite;
}
class Answer;
class JigsawTemplate;
class PointsTemplate;
class Sticker;

/// One level of a theme: everything its intro, its four minigames and its quiz show.
class Level : public engine::Asset {
 public:
  /// Level button picture once the level has been played.
  engine::Sprite* levelThumbnail = nullptr;
  /// Level button picture until then.
  engine::Sprite* levelGrayThumbnail = nullptr;
  /// The finished colour picture.
  engine::Sprite* puzzleSprite = nullptr;
  /// The grey cover rubbed away in the colouring.
  engine::Sprite* puzzleGraySprite = nullptr;
  /// The outline behind connect-the-dots and the jigsaw board.
  engine::Sprite* dashlineSprite = nullptr;
  /// Connect-the-dots segments: segment k joins point k and point k + 1.
  std::vector<engine::Sprite*> linesSprite;
  /// The stickers the quiz may award.
  std::vector<Sticker*> stickers;
  /// The creature shown at the end of the quiz.
  engine::Sprite* puzzleWinSprite = nullptr;
  /// Connect-the-dots points: one more than linesSprite has segments.
  PointsTemplate* pointLevelPrefab = nullptr;
  JigsawTemplate* jigsawLevelPrefab = nullptr;
  /// Right for the normal question.
  std::vector<Answer*> correctAnswer;
  /// Wrong for the normal question; right for the reversed one.
  std::vector<Answer*> wrongAnswer;
  /// The creature named aloud ("A cat!"): the name of its voice line among the sounds.
  std::string spokenName;
};

template <>
struct engine::AssetTraits<Level> {
  static constexpr std::string_view kExtension = ".level.json";
  static bool Read(Level& level, const nlohmann::json& json, AssetContext& context);
};
