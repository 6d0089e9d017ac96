#pragma once

#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Text;
}

/// Keeps a ribbon's words on its plate: the ribbon grows with its text up to `maxWidth`, and
/// past that the words are set smaller, so no letter ever sits on the ribbon's ends.
class RibbonSizer : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  /// The ribbon's width that its tails and rounded ends take, where no word may go.
  float endsWidth = 200;
  float minWidth = 1000;
  float maxWidth = 1000;
  /// The words' size when they fit at it.
  float fontSize = 56;

  /// Sizes the ribbon and the words for the text it shows now.
  void Fit();

  void OnLateUpdate() override;

 private:
  std::string fittedFor;
  bool fitted = false;
};
