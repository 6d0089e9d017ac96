#pragma once

#include <string>

namespace engine {

/// Base of every asset that Resources loads. The name travels with the object, so the game
/// compares and keys progress by `theme->name` without asking the store. Resources fills
/// both fields before the asset reads itself.
class Asset {
 public:
  virtual ~Asset() = default;

  /// The file name without its type extension: "CatWave" for
  /// StickerData/Animals/CatWave.sticker.json. Unique per type; the asset's identity.
  std::string name;
  /// The file's path under the content root, normalised, with its extension.
  std::string path;
};

}  // namespace engine
