#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

/// An on/off switch of the parents' area, on an object with a button: a tap flips it and
/// raises onValueChanged. On and off differ by the knob's side and the word on the track
/// as well as by colour.
class ParentsSwitch : public engine::Component {
 public:
  engine::Ref<engine::Image> track;
  engine::Ref<engine::SceneObject> knob;
  engine::Ref<engine::Text> stateText;
  /// The new state, after a tap.
  engine::Event<bool> onValueChanged;

  bool IsOn() const { return isOn; }
  /// Shows a state without raising onValueChanged, as when the area reads the stored settings.
  void SetIsOnWithoutNotify(bool on);

  void OnStart() override;

 private:
  void Flip();
  void Show() const;

  bool isOn = false;
};
