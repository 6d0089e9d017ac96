#pragma once

namespace engine {
class SceneObject;
}

/// The cross-promotion rows: the maker's other apps that ship with the game, the in-house
/// network's ads as icons, and its first ad as a banner.
class CrossPromoLayout {
 public:
  /// The desktop entry ids of the apps the shipped row shows; their icons are Sprites/UI/<id>.png.
  static constexpr const char* kShippedApps[] = {"org.pimbo.Animals", "org.pimbo.Ocean"};

  /// Builds the rows one above the other, with titles, as a new "crossPromoRows" UI object
  /// filling parent (a panel of about 1000 x 1000); returns it.
  static engine::SceneObject* Build(engine::SceneObject* parent);
  /// Builds the same as one line as tall as parent, "crossPromoStrip", which scrolls sideways
  /// where parent is too narrow for it; returns it.
  static engine::SceneObject* BuildStrip(engine::SceneObject* parent);
  /// Makes the kept object that puts the strip into the parents' area's "More from the
  /// makers" at its first opening while the in-house network is on.
  static void OfferToParentsArea();
};
