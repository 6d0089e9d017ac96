#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/skeleton/skeleton_json.h"

namespace skeleton {

/// A 4 x 4 white picture standing for every sprite a test skeleton names, and the reader over it.
class SkeletonFixture {
 public:
  SkeletonFixture() {
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    picture = engine::Sprite::Create(engine::Texture::FromPixels(4, 4, white.data()));
  }

  /// A root, a middle and a tip bone 10 units apart along x; one 4 x 4 region slot on the tip
  /// ("hat", with a second look in the skin "party"), one on the middle shown only by the
  /// animation "swap". The animation "bend" turns the root to 90 degrees and the middle back
  /// to -90, stretches the middle to 3 along x and lifts the tip by 4, all in 1 s.
  static nlohmann::json Chain() {
    return nlohmann::json::parse(R"({
      "format": "pimbo-skeleton", "version": 1,
      "atlas": {"image": "atlas.png", "regions": {"plain": [0, 0, 4, 4], "half": [0, 0, 2, 4]}},
      "bones": [{"name": "root"}, {"name": "middle", "parent": "root", "x": 10},
                {"name": "tip", "parent": "middle", "x": 10}],
      "slots": [{"name": "body", "bone": "middle"},
                {"name": "hat", "bone": "tip", "color": [1, 1, 1, 1], "attachment": "hat"}],
      "skins": {"default": {"hat": {"hat": {"region": "plain"}}, "body": {"body": {"region": "half"}}},
                "party": {"hat": {"hat": {"region": "half", "y": 3}}}},
      "animations": {
        "bend": {"bones": {
          "root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
          "middle": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": -90}],
                     "scale": [{"time": 0, "x": 1}, {"time": 1, "x": 3}]},
          "tip": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 4}]}}},
        "swap": {"duration": 2, "slots": {
          "body": {"attachment": [{"time": 0.5, "name": "body"}],
                   "color": [{"time": 0, "color": [1, 0, 0, 1]}, {"time": 1, "color": [0, 0, 1, 1]}]},
          "hat": {"attachment": [{"time": 0, "name": "hat"}, {"time": 1, "name": ""}]}}}
      }})");
  }

  Result<SkeletonData> Read(const nlohmann::json& json) const {
    return SkeletonJson::Read(json, "test.skeleton.json",
                              [this](const std::string&) { return picture.get(); });
  }
  SkeletonData ReadChain() const { return Read(Chain()).Value(); }

  std::unique_ptr<engine::Sprite> picture;
};

}  // namespace skeleton
