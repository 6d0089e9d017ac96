/*
 * Keeps one on/off value and draws the track colour, knob side and word from it. A tap and a
 * silent set both store the value before redrawing, but only the tap goes on to tell listeners.
 */
#include "game/parents/parents_switch.h"

#include "platform/engine/core/scene_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace {

constexpr engine::Color kOnColor{0.42f, 0.78f, 0.33f, 1};
constexpr engine::Color kOffColor{0.72f, 0.71f, 0.76f, 1};
constexpr float kKnobTravel = 58;

}  // namespace

void ParentsSwitch::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  Show();
}

void ParentsSwitch::OnStart() {
  if (auto* button = GetComponent<engine::Button>()) Listen(button->onClick, &ParentsSwitch::Flip);
  Show();
}

void ParentsSwitch::Flip() {
  isOn = !isOn;
  Show();
  // Raised last, so a listener already reads the new state from IsOn() and may set it back
  // silently.
  onValueChanged.Raise(isOn);
}

void ParentsSwitch::Show() const {
  if (track) track->color = isOn ? kOnColor : kOffColor;
  if (knob) {
    engine::Vec2 position = knob->Rect().anchoredPosition;
    position.x = isOn ? kKnobTravel : -kKnobTravel;
    knob->Rect().anchoredPosition = position;
  }
  if (stateText) {
    stateText->text = isOn ? "On" : "Off";
    stateText->alignment = isOn ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleRight;
  }
}
