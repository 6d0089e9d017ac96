#pragma once

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class SceneObject;
class Sprite;
}  // namespace engine

/// The fixed row of the maker's other apps that ship with the game: on its first frame each
/// child of content shows the sprite of icons at its index.
class CrossPromo : public engine::Component {
 public:
  /// Its children each carry an ItemCrossPromo.
  engine::Ref<engine::SceneObject> content;
  /// Each sprite is named after the app it shows.
  std::vector<engine::Sprite*> icons;

  void OnStart() override;
};
