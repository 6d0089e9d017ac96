#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/resources/resources.h"

namespace AnimationSheet {
class SpriteSheetSO;
}
class Answer;
class Level;
class Sticker;
class Theme;

/// Every content asset of the content tree, each once, in the order the folders list them.
class ContentCatalogue {
 public:
  /// Loads ThemesData, LevelsData, StickerData, AnswersData and Sheets under the content
  /// root, together with whatever the themes and levels reference from elsewhere, and the
  /// sound list.
  static ContentCatalogue Load();

  /// The listing of `pimbo content list`: each theme with its levels in play order (id,
  /// locked, stickers, correct and wrong answers) and its locked levels, by asset name.
  /// An entry that did not load is null.
  static nlohmann::ordered_json ToJson(const std::vector<Theme*>& themes);

  std::vector<Theme*> themes;
  std::vector<Level*> levels;
  std::vector<Sticker*> stickers;
  std::vector<Answer*> answers;
  std::vector<AnimationSheet::SpriteSheetSO*> sheets;
  /// The entries of Sounds/sounds.json; empty when it could not be read.
  nlohmann::json sounds = nlohmann::json::array();
  /// Every file that was found but could not be read, the sound list and settings among them.
  std::vector<engine::Resources::LoadFailure> unreadable;
};
