#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/engine/core/math.h"

namespace engine {
class Sprite;
}

namespace JVT::Tutorial {

/// The tutorial's settings asset: how its canvas sorts and scales, how long a quiet spell lasts
/// before a hint, how the hand looks and moves, and how the focus mask frames its target. A
/// key the file leaves out keeps its default.
class TutorialSettings {
 public:
  static constexpr std::string_view AssetName = "Tutorial setting";

  /// Makes the tutorial manager now rather than on first use.
  static void Preload();

  /// False, after a log line naming the key, when a value has the wrong type or an
  /// impossible value (a wait below 0, a velocity or scale of 0 or less).
  bool ReadSettings(const nlohmann::json& json);

  /// The engine numbers its sorting layers; particles under the hand draw at OrderInLayer + 1.
  int SortingLayer() const { return sortingLayer; }
  int OrderInLayer() const { return orderInLayer; }
  engine::Vec2 ReferenceResolution() const { return referenceResolution; }
  /// Seconds without a touch before a tutorial's first hint.
  float DelayStartTime() const { return delayStartTime; }
  void SetDelayStartTime(float seconds) { delayStartTime = seconds; }
  /// Seconds without a touch before a hint comes back after the player touched.
  float NoReactTime() const { return noReactTime; }
  void SetNoReactTime(float seconds) { noReactTime = seconds; }
  float PointerScale() const { return pointerScale; }
  /// World units per second of the hand along a path.
  float PointerVelocity() const { return pointerVelocity; }
  void SetPointerVelocity(float velocity) { pointerVelocity = velocity; }
  /// When set, every spin-arrow image shows it.
  engine::Sprite* SpinArrowSprite() const { return spinArrowSprite; }
  void SetSpinArrowSprite(engine::Sprite* sprite) { spinArrowSprite = sprite; }
  /// Canvas units added to the focused target's width and height.
  int FocusExpand() const { return focusExpand; }
  void SetFocusExpand(int units) { focusExpand = units; }
  float FocusAlpha() const { return focusAlpha; }
  void SetFocusAlpha(float alpha) { focusAlpha = alpha; }

 private:
  int sortingLayer = 0;
  int orderInLayer = 0;
  engine::Vec2 referenceResolution{2208, 1242};
  float delayStartTime = 3;
  float noReactTime = 5;
  float pointerScale = 1;
  float pointerVelocity = 7;
  engine::Sprite* spinArrowSprite = nullptr;
  int focusExpand = 50;
  float focusAlpha = 0.66f;
};

}  // namespace JVT::Tutorial
