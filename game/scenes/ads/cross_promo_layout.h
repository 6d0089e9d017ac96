#pragma once

namespace engine {
class SceneObject;
}

/// The cross-promotion rows, for a parents' screen: the maker's other apps that ship with
/// the game, the in-house network's ads as icons, and its first ad as a banner.
class CrossPromoLayout {
 public:
  /// The desktop entry ids of the apps the shipped row shows; their icons are Sprites/UI/<id>.png.
  static constexpr const char* kShippedApps[] = {"org.pimbo.Animals", "org.pimbo.Ocean"};

  /// Builds the rows as a new "crossPromoRows" UI object filling parent; returns it.
  static engine::SceneObject* Build(engine::SceneObject* parent);
};
