#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/core/math.h"

namespace engine {
class SceneObject;
class Sprite;
class Text;
}  // namespace engine

namespace ads_sdk {

/// The pieces the SDK's screens are drawn with, in canvas units (1080 of them high on a 16:9
/// window; the app's camera decides how many a window shows).
class AdLook {
 public:
  static constexpr int kScreenOrder = 32000;
  static constexpr int kBannerOrder = 31000;
  static constexpr engine::Color kBackdrop{0.13f, 0.11f, 0.28f, 1};
  static constexpr engine::Color kDisc{0.62f, 0.52f, 0.9f, 1};
  static constexpr engine::Color kRim{0.4f, 0.3f, 0.7f, 1};
  static constexpr engine::Color kLabel{1, 0.93f, 0.55f, 1};

  /// A root drawn above the game's canvases, kept across scene loads.
  static engine::SceneObject* TopCanvas(const std::string& name, int sortingOrder);
  /// Covers the parent's rectangle.
  static engine::SceneObject* Stretch(const std::string& name, engine::SceneObject* parent);
  /// Centred `position` from the parent's `anchor` point.
  static engine::SceneObject* Place(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchor,
                                    engine::Vec2 position, engine::Vec2 size);
  /// A picture file as a sprite; null, with an error line, when it cannot be read.
  static std::unique_ptr<engine::Sprite> Picture(const std::filesystem::path& file);
  /// A capsule (a disc when square) with a light top, a darker bottom and a rim, in pixels.
  static std::unique_ptr<engine::Sprite> Pill(int width, int height, engine::Color fill, engine::Color rim);
  /// Bold words over the whole of parent.
  static engine::Text* Label(engine::SceneObject* parent, const std::string& words, float fontSize,
                             engine::Color color);
};

}  // namespace ads_sdk
