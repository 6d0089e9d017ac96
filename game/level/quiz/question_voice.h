#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

/// The quiz's question read out again when the child taps its ribbon: for one who cannot read
/// it, the ribbon is where the question lives.
class QuestionVoice : public engine::Component {
 public:
  /// The ribbon, tappable.
  engine::Ref<engine::Button> ribbon;
  /// The question's words, which are also its voice line's name.
  engine::Ref<engine::Text> question;

  void OnStart() override;

 private:
  void SayQuestion();
};
