#pragma once

// The world's state, held by the engine context. Engine-internal.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/event.h"
#include "platform/engine/core/object_id.h"
#include "platform/engine/core/routine.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

namespace engine {

struct RoutineEntry {
  uint64_t id = 0;
  ObjectId host;
  std::vector<std::coroutine_handle<>> stack;  // the running routine and the children it awaits
  WaitCondition wait;
  int64_t waitFrame = 0;
  bool waitSetAtEndOfFrame = false;
  bool stopped = false;
  bool running = false;

  void DestroyFrames() {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
    stack.clear();
  }
};

struct WorldState {
  std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> objects;
  std::vector<SceneObject*> roots;
  std::vector<Component*> components;  // creation order; null where destroyed
  std::vector<ObjectId> pendingDestroyObjects;
  std::vector<ObjectId> pendingDestroyComponents;
  int batchDepth = 0;
  std::vector<ObjectId> pendingWake;

  std::vector<std::unique_ptr<RoutineEntry>> routines;  // start order; null where ended
  uint64_t nextRoutineId = 1;
  RoutineEntry* currentRoutine = nullptr;
  bool inEndOfFramePhase = false;

  std::map<std::string, std::function<void()>> scenes;
  std::vector<std::string> sceneRequests;
  std::string activeScene;
  Event<const std::string&> sceneLoaded;
  std::map<FrameStage, std::vector<std::function<void()>>> systems;
  std::function<void(const FrameTiming&)> frameTimer;
};

/// Destroys every scene object at once (their components hear OnDisable and OnDestroy), ends
/// every routine and forgets scenes, systems and the frame timer.
void ReleaseWorld();

}  // namespace engine
