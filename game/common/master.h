#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/ui/event_trigger.h"

namespace engine {
class Canvas;
class Component;
class Graphic;
class SpriteRenderer;
}  // namespace engine

namespace JVT::Common {

/// Small one-line helpers of the common library.
class Master {
 public:
  /// "07", "01:05", "01:02:05", then "1d 01:01:01" from one day on.
  static std::string ConvertSecond(int second);
  /// Minutes and seconds only, whole hours dropped: 3725 gives "02:05".
  static std::string ConvertSecond2(int second);
  /// "45s", "01m 05s", "01h 02m 05s", then "> 2 days" from one day on.
  static std::string ConvertSecondWithPara(int second);
  /// "45m", "1h 30m", "2h", "1d 2h 5m", leaving out zero parts after the first.
  static std::string ConvertMinute(int minute);
  /// st wrapped in a rich-text colour tag; hexaColor comes without the '#'.
  static std::string ColorRichText(std::string_view st, std::string_view hexaColor);

  /// True on Android; there is no editor build, so the desktop answers false.
  static bool IsAndroid();
  /// True when the screen is narrower than it is high; a square screen is landscape.
  static bool IsPortrait();
  /// Sets the alpha of an image's or a text's colour (both are graphics), keeping its red,
  /// green and blue. Null is ignored.
  static void ChangeAlpha(engine::Graphic* graphic, float a);
  static void ChangeAlpha(engine::SpriteRenderer* spriteRen, float a);

  /// The first object named childName among parent and all its descendants, inactive ones
  /// included, depth-first; null when there is none.
  static engine::SceneObject* GetChildByName(engine::SceneObject* parent, std::string_view childName);
  /// Every T on the active scene's objects, inactive ones included, root by root; objects
  /// kept across scene loads belong to no scene and are left out.
  template <typename T>
  static std::vector<T*> FindAllObjectsOfType() {
    std::vector<T*> found;
    for (engine::SceneObject* root : engine::World::Roots()) {
      if (!root->SurvivesSceneLoad()) root->GetComponentsInChildren<T>(found, true);
    }
    return found;
  }
  /// The first active canvas on the component's object or above it; null when none.
  static engine::Canvas* GetNearestCanvas(const engine::Component* component);
  /// The last (outermost) active canvas on the component's object or above it; null when none.
  static engine::Canvas* GetTopmostCanvas(const engine::Component* component);
  /// Whether the primary pointer (first touch or left mouse button) is held down now.
  static bool HasTouchScreen();
  /// Moves a UI object's pivot without moving its rectangle on screen.
  static void SetPivot(engine::SceneObject* rectObject, engine::Vec2 pivot);

  /// Adds a listener to the trigger's first entry for eventType, appending an entry when
  /// there is none. The listener is anything engine::Event::Subscribe takes (a callable, or
  /// a receiver and member function); it stays on the trigger while the subscription is kept.
  template <typename... Listener>
  static engine::Subscription AddEventTriggerListener(engine::EventTrigger* trigger,
                                                      engine::PointerEventType eventType,
                                                      Listener&&... listener) {
    return EntryFor(trigger, eventType).callback.Subscribe(std::forward<Listener>(listener)...);
  }
  /// Removes every entry for eventType.
  static void RemoveAllEventTriggerListener(engine::EventTrigger* trigger,
                                            engine::PointerEventType eventType);

 private:
  static engine::EventTrigger::Entry* FindEntry(engine::EventTrigger* trigger,
                                                engine::PointerEventType eventType);
  static engine::EventTrigger::Entry& EntryFor(engine::EventTrigger* trigger,
                                               engine::PointerEventType eventType);
};

}  // namespace JVT::Common
