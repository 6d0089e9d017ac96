#pragma once

#include <string_view>

#include "platform/engine/resources/asset.h"
#include "platform/engine/resources/asset_traits.h"

namespace engine {
class Sprite;
}

/// A quiz choice. Answers are compared by identity: the very same asset.
class Answer : public engine::Asset {
 public:
  /// The picture on the answer button.
  engine::Sprite* answerSprite = nullptr;
};

template <>
struct engine::AssetTraits<Answer> {
  static constexpr std::string_view kExtension = ".answer.json";
  static bool Read(Answer& answer, const nlohmann::json& json, AssetContext& context);
};
