#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/event.h"
#include "platform/engine/core/routine.h"
#include "platform/engine/core/template.h"

namespace engine {

class Component;
class SceneObject;

/// Where a system (the UI's pointer events, tweens, drawing) runs in the frame.
enum class FrameStage { AfterInput, Tweens, Draw, AfterFrame };

/// What one frame cost on the steady clock: the whole frame and its Draw stage.
struct FrameTiming {
  double frameSeconds = 0;
  double drawSeconds = 0;
};

/// Owns every scene object and runs the frame:
/// input → physics steps → OnUpdate → routines → tweens → OnLateUpdate → draw →
/// end-of-frame routines → deferred destroys → a requested scene load.
class World {
 public:
  static SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  /// An object with a UI rectangle.
  static SceneObject* CreateUIObject(std::string name, SceneObject* parent = nullptr);
  /// Destruction takes effect at the end of the frame and takes the children along.
  static void Destroy(SceneObject* object);
  static void Destroy(Component* component);

  /// Builds a template's hierarchy under `parent`; its components wake once it is complete.
  static SceneObject* Instantiate(const Template& objectTemplate, SceneObject* parent);
  /// Copies a live object with its children and its components' state.
  static SceneObject* Instantiate(const SceneObject& original, SceneObject* parent);

  /// Root objects in creation order: survivors of scene loads and the active scene's.
  static const std::vector<SceneObject*>& Roots();
  /// The first active object matching a name or a slash-separated path of names, depth-first.
  static SceneObject* Find(std::string_view path);
  /// As Find, but inactive objects count too (active matches are preferred).
  static SceneObject* FindAny(std::string_view path);

  // Scenes.
  static void RegisterScene(const std::string& name, std::function<void()> builder);
  static bool HasScene(const std::string& name);
  /// The registered scenes' names, sorted.
  static std::vector<std::string> SceneNames();
  /// Loads the scene at the end of this frame, destroying every object that does not survive scene loads.
  static void LoadScene(const std::string& name);
  static const std::string& ActiveSceneName();
  static Event<const std::string&>& OnSceneLoaded();

  // The frame.
  static void Frame(double realDelta);
  static void AddSystem(FrameStage stage, std::function<void()> system);
  /// Opt-in, for benchmarks: `timer` hears every frame's cost as the frame ends. Without
  /// one (the default, or after an empty function) the frame reads no clock.
  static void SetFrameTimer(std::function<void(const FrameTiming&)> timer);
  static void AppPause(bool paused);
  static void AppQuit();

  // Used by Component and SceneObject.
  static RoutineHandle StartRoutine(Component* host, Routine routine);
  static void StopRoutine(RoutineHandle handle);
  static void StopRoutinesOf(const Component* host);
  static void RegisterComponent(Component* component);
  static void OnActiveChanged(SceneObject* object, bool nowActive);
  static void ReparentRoot(SceneObject* object, SceneObject* oldParent, SceneObject* newParent);
  static void WakeOrDefer(Component* component);
  static size_t RunningRoutineCount();
};

}  // namespace engine
