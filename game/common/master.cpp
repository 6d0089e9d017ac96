/*
 * Stateless helpers that turn durations into text, search the scene tree, adjust graphics and
 * pivots, and edit event triggers. The duration functions use integer division for each unit and
 * the remainder for what is left over. Tree searches go down by recursion or up through Parent(),
 * and give null when nothing matches. Listener registration goes through EntryFor, which reuses
 * what FindEntry returns or appends an entry.
 */
#include "game/common/master.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/engine/core/input.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/device/application.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/graphic.h"

namespace JVT::Common {
namespace {

constexpr int kMinute = 60;
constexpr int kHour = 60 * kMinute;
constexpr int kDay = 24 * kHour;
constexpr int kMinutesPerDay = 24 * 60;

std::string TwoDigits(int value) {
  // The width is a minimum, so 7 gives "07" and 123 stays "123"; 16 characters hold any 32-bit int
  // with its sign and terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string Clock(int hours, int minutes, int seconds) {
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace

std::string Master::ConvertSecond(int second) {
  if (second < kMinute) return TwoDigits(second);
  if (second < kHour) return TwoDigits(second / kMinute) + ":" + TwoDigits(second % kMinute);
  // Whole days are taken off here and put in front below: 90061 seconds is 25 hours, so hours
  // becomes 1, the clock reads 01:01:01 and the day count is 1.
  const int hours = second / kHour % 24;
  const std::string clock = Clock(hours, second / kMinute % 60, second % kMinute);
  if (second < kDay) return clock;
  return std::to_string(second / kDay) + "d " + clock;
}

std::string Master::ConvertSecond2(int second) {
  return TwoDigits(second / kMinute % 60) + ":" + TwoDigits(second % kMinute);
}

std::string Master::ConvertSecondWithPara(int second) {
  if (second < kMinute) return std::to_string(second) + "s";
  if (second < kHour) return TwoDigits(second / kMinute) + "m " + TwoDigits(second % kMinute) + "s";
  if (second < kDay) {
    return TwoDigits(second / kHour) + "h " + TwoDigits(second / kMinute % 60) + "m " +
           TwoDigits(second % kMinute) + "s";
  }
  return "> 2 days";
}

std::string Master::ConvertMinute(int minute) {
  if (minute < 60) return std::to_string(minute) + "m";
  std::string text = minute < kMinutesPerDay ? std::to_string(minute / 60) + "h"
                                             : std::to_string(minute / kMinutesPerDay) + "d";
  const int hours = minute / 60 % 24;
  const int minutes = minute % 60;
  // Below a day the text already starts with the hours, so they are added only after a day count:
  // 1565 minutes gives 1d, then 26 % 24 = 2h, then 5m, while 1440 gives just 1d.
  if (minute >= kMinutesPerDay && hours != 0) text.append(" ").append(std::to_string(hours)).append("h");
  if (minutes != 0) text.append(" ").append(std::to_string(minutes)).append("m");
  return text;
}

std::string Master::ColorRichText(std::string_view st, std::string_view hexaColor) {
  return "<color=#" + std::string(hexaColor) + ">" + std::string(st) + "</color>";
}

bool Master::IsAndroid() {
  return engine::Application::IsAndroid();
}

bool Master::IsPortrait() {
  return engine::Screen::Width() < engine::Screen::Height();
}

void Master::ChangeAlpha(engine::Graphic* graphic, float a) {
  if (graphic) graphic->color.a = a;
}

void Master::ChangeAlpha(engine::SpriteRenderer* spriteRen, float a) {
  if (spriteRen) spriteRen->color.a = a;
}

engine::SceneObject* Master::GetChildByName(engine::SceneObject* parent, std::string_view childName) {
  if (!parent) return nullptr;
  // The parent itself is tested before its children, so a match here hides one of the same name
  // deeper down.
  if (parent->name == childName) return parent;
  for (engine::SceneObject* child : parent->Children()) {
    if (engine::SceneObject* found = GetChildByName(child, childName)) return found;
  }
  return nullptr;
}

engine::Canvas* Master::GetNearestCanvas(const engine::Component* component) {
  for (engine::SceneObject* o = component ? component->Owner() : nullptr; o; o = o->Parent()) {
    auto* canvas = o->GetComponent<engine::Canvas>();
    if (canvas && canvas->IsActiveAndEnabled()) return canvas;
  }
  return nullptr;
}

engine::Canvas* Master::GetTopmostCanvas(const engine::Component* component) {
  engine::Canvas* topmost = nullptr;
  for (engine::SceneObject* o = component ? component->Owner() : nullptr; o; o = o->Parent()) {
    auto* canvas = o->GetComponent<engine::Canvas>();
    // Each match overwrites the one before, and the loop runs on to the root, so the outermost is
    // left at the end.
    if (canvas && canvas->IsActiveAndEnabled()) topmost = canvas;
  }
  return topmost;
}

bool Master::HasTouchScreen() {
  return engine::Input::PointerHeld();
}

void Master::SetPivot(engine::SceneObject* rectObject, engine::Vec2 pivot) {
  if (!rectObject || !rectObject->HasRect()) return;
  const engine::Rect rect = rectObject->LocalRect();
  engine::RectTransform& transform = rectObject->Rect();
  const engine::Vec3 scale = rectObject->LocalScale();
  // The distance between the old and new pivot points, with the object's scale applied: moving the
  // pivot of an unscaled, unturned 100-wide rectangle from 0.5 to 0 gives 50, and the position
  // then moves 50 to the left.
  const engine::Vec2 shift =
      engine::Vec2{rect.width, rect.height} * (transform.pivot - pivot) * engine::Vec2{scale.x, scale.y};
  // The shift lies along the rectangle's own axes, so it is turned by the z rotation before it is
  // taken from the position, which is in the parent's axes.
  const float turn = rectObject->LocalEulerAngles().z * engine::kDegToRad;
  const engine::Vec2 offset{shift.x * std::cos(turn) - shift.y * std::sin(turn),
                            shift.x * std::sin(turn) + shift.y * std::cos(turn)};
  // The position is the pivot's, and where it stands depends on the pivot: read it first.
  const engine::Vec3 position = rectObject->LocalPosition();
  transform.pivot = pivot;
  rectObject->SetLocalPosition({position.x - offset.x, position.y - offset.y, position.z});
}

void Master::RemoveAllEventTriggerListener(engine::EventTrigger* trigger,
                                           engine::PointerEventType eventType) {
  if (!trigger) return;
  std::erase_if(trigger->triggers, [&](const auto& entry) { return entry->eventID == eventType; });
}

engine::EventTrigger::Entry* Master::FindEntry(engine::EventTrigger* trigger,
                                               engine::PointerEventType eventType) {
  if (!trigger) return nullptr;
  for (auto& entry : trigger->triggers) {
    if (entry->eventID == eventType) return entry.get();
  }
  return nullptr;
}

engine::EventTrigger::Entry& Master::EntryFor(engine::EventTrigger* trigger,
                                              engine::PointerEventType eventType) {
  assert(trigger && "a listener needs a trigger to go on");
  if (engine::EventTrigger::Entry* entry = FindEntry(trigger, eventType)) return *entry;
  // Entries are held by pointer, so the reference returned stays good while triggers grows;
  // RemoveAllEventTriggerListener ends it by destroying the entry.
  return *trigger->triggers.emplace_back(std::make_unique<engine::EventTrigger::Entry>(eventType));
}

}  // namespace JVT::Common
