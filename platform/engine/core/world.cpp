/*
 * Runs the scene: it owns the objects, drives component hooks and coroutine routines in a fixed
 * frame order, and carries out destroys and scene loads at the frame's end. The shared lists live
 * in the current engine context. Wakes and destroys that must wait are queued as object ids and
 * looked up when their turn comes, so whatever is gone by then is skipped. Component and routine
 * lists get empty slots during a frame, and CompactLists closes the gaps once the passes are over.
 */
#include "platform/engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <memory>

#include "platform/engine/core/component.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world_state.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {

WorldState& State() {
  return *EngineContext::Current().world;
}

}  // namespace

// Keeps the wake of new components until the outermost batch (a scene build, an
// instantiation) is done, so that OnCreate sees the whole hierarchy.
class WakeBatch {
 public:
  WakeBatch() { ++State().batchDepth; }
  ~WakeBatch() {
    auto& state = State();
    // A scene builder that calls Instantiate takes the depth from 1 to 2. The inner batch drops it
    // to 1 and returns; the outer one reaches 0 and wakes what both collected.
    if (--state.batchDepth > 0) return;
    // Waking may create further components (which then wake at once); work on a copy.
    std::vector<ObjectId> pending;
    pending.swap(state.pendingWake);
    for (ObjectId id : pending) {
      if (auto* c = static_cast<Component*>(ObjectRegistry::Find(id))) World::WakeOrDefer(c);
    }
  }
};

struct WorldInternals {
  // Calls OnCreate once in a component's life and OnEnable once per enabled period. On an inactive
  // object it does nothing; OnActiveChanged brings the component back here later.
  static void Wake(Component* c) {
    SceneObject* owner = c->Owner();
    if (!owner || !owner->ActiveInHierarchy() || c->IsDestroyRequested()) return;
    // Taken before the hook: OnCreate may lead to the component's deletion, and then only the id
    // can still be used.
    ObjectId id = c->Id();
    auto alive = [id] { return ObjectRegistry::Find(id) != nullptr; };
    if (!c->awake_) {
      c->awake_ = true;
      c->OnCreate();
      if (!alive()) return;
    }
    if (c->enabled_ && !c->enabledCalled_ && c->Owner()->ActiveInHierarchy()) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }

  static void Disable(Component* c) {
    if (c->enabledCalled_) {
      // Cleared before the hook, so that a nested call from OnDisable does not run it twice.
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }

  template <typename F>
  static void ForEachInSubtree(SceneObject* object, F&& f) {
    f(object);
    // Children may change while we walk (a hook may create or move objects): copy first.
    std::vector<SceneObject*> children = object->Children();
    for (SceneObject* child : children) ForEachInSubtree(child, f);
  }

  // Takes a component out of service but does not free it; that is left to the caller. It is
  // marked destroyed before OnDestroy, so GetComponent no longer finds it there. Without an
  // earlier OnCreate there is no OnDestroy.
  static void DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    Disable(c);
    World::StopRoutinesOf(c);
    c->destroyed_ = true;
    c->subscriptions_.clear();
    if (c->awake_) c->OnDestroy();
    auto& comps = State().components;
    auto it = std::find(comps.begin(), comps.end(), c);
    // The slot is emptied, not erased: a pass may be walking the list by index, and shifting the
    // later components would make it skip one.
    if (it != comps.end()) *it = nullptr;
  }

  static void DestroyObjectNow(SceneObject* object) {
    auto& state = State();
    // Children first, so that a component's OnDestroy still finds its parent.
    std::vector<SceneObject*> children = object->Children();
    for (SceneObject* child : children) DestroyObjectNow(child);
    for (auto& c : object->components_) DestroyComponentNow(c.get());
    if (SceneObject* parent = object->parent_) {
      std::erase(parent->children_, object);
    } else {
      std::erase(state.roots, object);
    }
    object->parent_ = nullptr;
    // The map holds the owning pointer, so this deletes the object and its components; the pointer
    // must not be used afterwards.
    state.objects.erase(object);
  }

  // Tells whether a routine may go on in this phase. Waits on time, frames or a predicate end in
  // the regular phase, at the earliest one frame after they were set, even if the predicate is
  // already true.
  static bool WaitIsOver(const RoutineEntry& e, bool endOfFramePhase) {
    const int64_t frame = Time::FrameCount();
    if (e.wait.kind == WaitCondition::Kind::EndOfFrame) {
      if (!endOfFramePhase) return false;
      // Set during the updates of frame 7, the wait ends at the end of frame 7. Set in the
      // end-of-frame phase of frame 7, it ends in that phase of frame 8.
      return e.waitFrame < frame || !e.waitSetAtEndOfFrame;
    }
    if (endOfFramePhase || e.waitFrame >= frame) return false;
    // Summed frame times can fall short: ten steps of 0.1 s add up to 0.9999999999999999, and
    // without the tolerance a wait until 1.0 would need an eleventh.
    constexpr double kEpsilon = 1e-6;
    switch (e.wait.kind) {
      case WaitCondition::Kind::None:
        return true;
      case WaitCondition::Kind::GameSeconds:
        return Time::TimeSinceStart() + kEpsilon >= e.wait.until;
      case WaitCondition::Kind::RealSeconds:
        return Time::UnscaledTime() + kEpsilon >= e.wait.until;
      case WaitCondition::Kind::Frames:
        return frame >= e.wait.frame;
      case WaitCondition::Kind::Until:
        return !e.wait.predicate || e.wait.predicate();
      case WaitCondition::Kind::Child:
        return false;
      case WaitCondition::Kind::EndOfFrame:
        return false;
    }
    return false;
  }

  // Runs the entry's innermost routine until it waits again; a finished child hands
  // control back to the routine that awaited it, in the same frame.
  static void Resume(RoutineEntry& entry) {
    auto& state = State();
    // A running routine may start another. The outer entry must become current again afterwards,
    // or its next wait would be stored on the wrong entry.
    RoutineEntry* saved = state.currentRoutine;
    state.currentRoutine = &entry;
    // While this is set, StopRoutine only marks the entry, because a coroutine must not be
    // destroyed while it executes.
    entry.running = true;
    while (!entry.stopped && !entry.stack.empty()) {
      entry.wait = WaitCondition{};
      entry.stack.back().resume();
      // The top may now be a child pushed during the resume. If it is not done, it is suspended
      // and the entry waits; if it is done, its frame goes and the loop resumes the routine below.
      if (entry.stopped || !entry.stack.back().done()) break;
      entry.stack.back().destroy();
      entry.stack.pop_back();
    }
    entry.running = false;
    state.currentRoutine = saved;
  }

  static void EndEntry(std::unique_ptr<RoutineEntry>& slot) {
    slot->DestroyFrames();
    slot.reset();
  }

  static void ResumeRoutines(bool endOfFramePhase) {
    auto& state = State();
    state.inEndOfFramePhase = endOfFramePhase;
    // Routines started during the pass lie beyond this count: StartRoutine has already run them up
    // to their first wait.
    const size_t count = state.routines.size();
    for (size_t i = 0; i < count; ++i) {
      auto& slot = state.routines[i];
      if (!slot || slot->running) continue;
      if (slot->stopped || !ObjectRegistry::Find(slot->host)) {
        EndEntry(slot);
        continue;
      }
      if (!WaitIsOver(*slot, endOfFramePhase)) continue;
      Resume(*slot);
      // Resume may have started routines and grown the vector: index again.
      auto& after = state.routines[i];
      if (after && (after->stopped || after->stack.empty())) EndEntry(after);
    }
    state.inEndOfFramePhase = false;
  }

  // Shifts positions in both lists, so it must not run while a pass is walking them by index.
  static void CompactLists() {
    auto& state = State();
    std::erase(state.components, nullptr);
    std::erase_if(state.routines, [](const auto& r) { return !r; });
  }

  static void RunSystems(FrameStage stage) {
    auto it = State().systems.find(stage);
    if (it == State().systems.end()) return;
    for (auto& system : it->second) system();
  }

  template <typename F>
  static void ForEachComponent(F&& f) {
    auto& comps = State().components;
    // Components added during the pass are left out. One created in an OnUpdate of frame 7 gets
    // its OnStart in frame 8 at the earliest, and its first OnUpdate after that.
    const size_t count = comps.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = comps[i];
      if (c && c->started_ && c->IsActiveAndEnabled()) f(c);
    }
  }

  static void RunStarts() {
    auto& comps = State().components;
    // Components made in an OnStart start in the same phase.
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i];
      if (c && !c->started_ && c->awake_ && c->IsActiveAndEnabled()) {
        c->started_ = true;
        c->OnStart();
      }
    }
  }

  static void FlushDestroys() {
    auto& state = State();
    // Destroying may queue more destroys (OnDestroy hooks): loop until none are left.
    while (!state.pendingDestroyObjects.empty() || !state.pendingDestroyComponents.empty()) {
      std::vector<ObjectId> components;
      components.swap(state.pendingDestroyComponents);
      for (ObjectId id : components) {
        auto* c = static_cast<Component*>(ObjectRegistry::Find(id));
        if (!c) continue;
        DestroyComponentNow(c);
        auto& list = c->Owner()->components_;
        std::erase_if(list, [c](const auto& p) { return p.get() == c; });
      }
      std::vector<ObjectId> objects;
      objects.swap(state.pendingDestroyObjects);
      for (ObjectId id : objects) {
        // When a parent and its child are both queued, destroying the parent takes the child
        // along; the child's id then finds nothing.
        if (auto* o = static_cast<SceneObject*>(ObjectRegistry::Find(id))) DestroyObjectNow(o);
      }
    }
  }

  static void LoadRequestedScenes() {
    auto& state = State();
    while (!state.sceneRequests.empty()) {
      std::string name = state.sceneRequests.front();
      // Taken off the queue before the build, so that a scene requested by the builder or a
      // listener gets its own turn in this loop.
      state.sceneRequests.erase(state.sceneRequests.begin());
      auto it = state.scenes.find(name);
      if (it == state.scenes.end()) {
        Log::Error("Scene '" + name + "' is not registered; the load is ignored");
        continue;
      }
      std::vector<SceneObject*> roots = state.roots;
      for (SceneObject* root : roots) {
        if (!root->SurvivesSceneLoad()) DestroyObjectNow(root);
      }
      CompactLists();
      // Set before the builder runs, because CreateObject stamps this name on what it makes.
      state.activeScene = name;
      {
        WakeBatch batch;
        it->second();
      }
      state.sceneLoaded.Raise(name);
    }
  }

  // Matches the path from parts[part] on. The first name may lie at any depth, but each later one
  // must be a direct child of the match before it: "Panel/Button" finds a Button right under a
  // Panel at any level, not one nested deeper inside.
  static SceneObject* FindIn(SceneObject* object, const std::vector<std::string_view>& parts, size_t part,
                             bool activeOnly) {
    if (activeOnly && !object->ActiveInHierarchy()) return nullptr;
    if (object->name == parts[part]) {
      if (part + 1 == parts.size()) return object;
      for (SceneObject* child : object->Children()) {
        if (SceneObject* hit = FindIn(child, parts, part + 1, activeOnly)) return hit;
      }
    }
    if (part == 0) {
      for (SceneObject* child : object->Children()) {
        if (SceneObject* hit = FindIn(child, parts, 0, activeOnly)) return hit;
      }
    }
    return nullptr;
  }

  // Empty pieces are dropped: "A//B" is cut at 1, at 2 and at its end, 4, which gives A and B. A
  // path of slashes alone gives no parts, and FindPath then returns null.
  static std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
      size_t slash = path.find('/', start);
      if (slash == std::string_view::npos) slash = path.size();
      if (slash > start) parts.push_back(path.substr(start, slash - start));
      start = slash + 1;
    }
    return parts;
  }

  static SceneObject* FindPath(std::string_view path, bool activeOnly) {
    auto parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    for (SceneObject* root : State().roots) {
      if (SceneObject* hit = FindIn(root, parts, 0, activeOnly)) return hit;
    }
    return nullptr;
  }

  // Copies an object, its components and then its children. The map files each copy under its
  // original's id, so that OnCloned can look up the counterpart of anything in the original tree.
  static SceneObject* CloneTree(const SceneObject& original, SceneObject* parent, CloneMap& map,
                                std::vector<Component*>& clones) {
    SceneObject* copy = original.HasRect() ? World::CreateUIObject(original.name, parent)
                                           : World::CreateObject(original.name, parent);
    map[original.Id()] = copy;
    copy->tag = original.tag;
    // Copied before the position is set, since a UI object takes x and y from its rectangle.
    if (copy->HasRect()) copy->Rect() = original.Rect();
    copy->SetLocalPosition(original.LocalPosition());
    copy->SetLocalEulerAngles(original.LocalEulerAngles());
    copy->SetLocalScale(original.LocalScale());
    copy->SetActive(original.ActiveSelf());
    for (auto& c : original.Components()) {
      if (c->IsDestroyRequested()) continue;
      auto clone = c->Clone();
      if (!clone) {
        Log::Warning("Instantiate: a component of '" + original.name + "' cannot be copied and is left out");
        continue;
      }
      Component* raw = clone.get();
      map[c->Id()] = raw;
      copy->Attach(std::move(clone));
      clones.push_back(raw);
    }
    for (SceneObject* child : original.Children()) CloneTree(*child, copy, map, clones);
    return copy;
  }
};

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  auto& state = State();
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), false));
  SceneObject* object = owned.get();
  object->sceneName_ = state.activeScene;
  state.objects.emplace(object, std::move(owned));
  state.roots.push_back(object);
  if (parent) object->SetParent(parent);
  return object;
}

SceneObject* World::CreateUIObject(std::string name, SceneObject* parent) {
  SceneObject* object = CreateObject(std::move(name), parent);
  object->hasRect_ = true;
  return object;
}

void World::Destroy(SceneObject* object) {
  if (!object || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  State().pendingDestroyObjects.push_back(object->Id());
}

void World::Destroy(Component* component) {
  if (!component || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  State().pendingDestroyComponents.push_back(component->Id());
}

SceneObject* World::Instantiate(const Template& objectTemplate, SceneObject* parent) {
  if (!objectTemplate) {
    Log::Error("Instantiate: template '" + objectTemplate.name + "' has no builder");
    return nullptr;
  }
  // Closes after the builder has returned, so the new components are woken before the caller gets
  // the root, unless an outer batch still holds them.
  WakeBatch batch;
  return objectTemplate.build(parent);
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
  WakeBatch batch;
  CloneMap map;
  std::vector<Component*> clones;
  SceneObject* copy = WorldInternals::CloneTree(original, parent, map, clones);
  // Only now does the map cover the whole tree, and the batch is still open, so OnCloned comes
  // before the deferred wakes.
  for (Component* c : clones) c->OnCloned(map);
  return copy;
}

const std::vector<SceneObject*>& World::Roots() {
  return State().roots;
}

SceneObject* World::Find(std::string_view path) {
  return WorldInternals::FindPath(path, true);
}

SceneObject* World::FindAny(std::string_view path) {
  if (SceneObject* active = WorldInternals::FindPath(path, true)) return active;
  return WorldInternals::FindPath(path, false);
}

void World::RegisterScene(const std::string& name, std::function<void()> builder) {
  State().scenes[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) {
  return State().scenes.contains(name);
}

std::vector<std::string> World::SceneNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : State().scenes) names.push_back(name);
  return names;
}

void World::LoadScene(const std::string& name) {
  State().sceneRequests.push_back(name);
}

const std::string& World::ActiveSceneName() {
  return State().activeScene;
}

Event<const std::string&>& World::OnSceneLoaded() {
  return State().sceneLoaded;
}

void World::Frame(double realDelta) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  // Read once at the start: a timer installed during the frame would have no start time, so it is
  // first called for the next one.
  const bool timed = static_cast<bool>(State().frameTimer);
  const Clock::time_point frameStart = timed ? Clock::now() : Clock::time_point{};
  Time::BeginFrame(realDelta);
  WorldInternals::RunSystems(FrameStage::AfterInput);
  WorldInternals::RunStarts();
  Time::RunFixedSteps([] { WorldInternals::ForEachComponent([](Component* c) { c->OnFixedUpdate(); }); });
  WorldInternals::ForEachComponent([](Component* c) { c->OnUpdate(); });
  WorldInternals::ResumeRoutines(false);
  WorldInternals::RunSystems(FrameStage::Tweens);
  WorldInternals::ForEachComponent([](Component* c) { c->OnLateUpdate(); });
  const Clock::time_point drawStart = timed ? Clock::now() : Clock::time_point{};
  WorldInternals::RunSystems(FrameStage::Draw);
  const Clock::time_point drawEnd = timed ? Clock::now() : Clock::time_point{};
  WorldInternals::ResumeRoutines(true);
  WorldInternals::RunSystems(FrameStage::AfterFrame);
  // Until here an object passed to Destroy is still valid for the hooks, the drawing and the
  // routines. Scene loads come last, so the new scene gets its first OnStart in the next frame.
  WorldInternals::FlushDestroys();
  WorldInternals::CompactLists();
  WorldInternals::LoadRequestedScenes();
  // The timer may have been removed by something in this frame.
  if (timed && State().frameTimer) {
    State().frameTimer(FrameTiming{seconds(frameStart, Clock::now()), seconds(drawStart, drawEnd)});
  }
}

void World::AddSystem(FrameStage stage, std::function<void()> system) {
  State().systems[stage].push_back(std::move(system));
}

void World::SetFrameTimer(std::function<void(const FrameTiming&)> timer) {
  State().frameTimer = std::move(timer);
}

void World::AppPause(bool paused) {
  auto& comps = State().components;
  const size_t count = comps.size();
  for (size_t i = 0; i < count; ++i) {
    // The enabled flag does not matter here, only being awake on an active object. AppQuit also
    // reaches awake components on inactive objects.
    if (comps[i] && comps[i]->awake_ && comps[i]->Owner()->ActiveInHierarchy()) comps[i]->OnAppPause(paused);
  }
}

void World::AppQuit() {
  auto& comps = State().components;
  const size_t count = comps.size();
  for (size_t i = 0; i < count; ++i) {
    if (comps[i] && comps[i]->awake_) comps[i]->OnAppQuit();
  }
}

// Destroys the objects while the lists are still in place, because their hooks and the stopping of
// their routines use them, and clears the rest afterwards.
void ReleaseWorld() {
  auto& state = State();
  // A component's OnDestroy may make new objects: go on until none are left.
  while (!state.roots.empty()) {
    std::vector<SceneObject*> roots = state.roots;
    for (SceneObject* root : roots) WorldInternals::DestroyObjectNow(root);
  }
  for (auto& r : state.routines) {
    if (r) WorldInternals::EndEntry(r);
  }
  state.routines.clear();
  state.components.clear();
  state.pendingDestroyObjects.clear();
  state.pendingDestroyComponents.clear();
  state.pendingWake.clear();
  state.scenes.clear();
  state.sceneRequests.clear();
  state.sceneLoaded.Clear();
  state.systems.clear();
  state.frameTimer = nullptr;
}

RoutineHandle World::StartRoutine(Component* host, Routine routine) {
  auto& state = State();
  // Release hands over the coroutine frame, so the early returns below have to destroy it.
  Routine::Handle handle = routine.Release();
  if (!host || !handle) {
    if (handle) handle.destroy();
    return {};
  }
  if (!host->Owner() || !host->Owner()->ActiveInHierarchy()) {
    Log::Warning("A routine cannot start on a component whose object '" +
                 (host->Owner() ? host->Owner()->name : std::string("?")) + "' is inactive");
    handle.destroy();
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = state.nextRoutineId++;
  entry->host = host->Id();
  entry->stack.push_back(handle);
  RoutineEntry* raw = entry.get();
  state.routines.push_back(std::move(entry));
  RoutineHandle result{raw->id};
  // Runs the first stretch inside this call. The pointer outlasts a growing vector, which moves
  // only the owning pointers. A routine that finishes without waiting yields an empty handle.
  WorldInternals::Resume(*raw);
  // The vector may have grown while the routine ran: find the entry again.
  for (auto& slot : state.routines) {
    if (slot.get() == raw) {
      if (slot->stopped || slot->stack.empty()) {
        WorldInternals::EndEntry(slot);
        return {};
      }
      break;
    }
  }
  return result;
}

void World::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  for (auto& slot : State().routines) {
    if (slot && slot->id == handle.id) {
      // A routine that stops itself is destroyed once it has suspended.
      if (slot->running) {
        slot->stopped = true;
      } else {
        WorldInternals::EndEntry(slot);
      }
      return;
    }
  }
}

void World::StopRoutinesOf(const Component* host) {
  ObjectId id = host->Id();
  for (auto& slot : State().routines) {
    if (!slot || slot->host != id) continue;
    if (slot->running) {
      slot->stopped = true;
    } else {
      WorldInternals::EndEntry(slot);
    }
  }
}

size_t World::RunningRoutineCount() {
  size_t n = 0;
  for (auto& slot : State().routines) n += (slot && !slot->stopped) ? 1 : 0;
  return n;
}

void World::RegisterComponent(Component* component) {
  State().components.push_back(component);
}

void World::WakeOrDefer(Component* component) {
  auto& state = State();
  if (state.batchDepth > 0) {
    // Queueing an id twice does no harm, since Wake checks awake_ and enabledCalled_ before it
    // calls a hook.
    state.pendingWake.push_back(component->Id());
    return;
  }
  WorldInternals::Wake(component);
}

void World::OnActiveChanged(SceneObject* object, bool nowActive) {
  WorldInternals::ForEachInSubtree(object, [nowActive](SceneObject* o) {
    // Activating a parent must not wake a child that is itself switched off.
    if (nowActive != o->ActiveInHierarchy()) return;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      if (nowActive) {
        WakeOrDefer(c);
      } else {
        WorldInternals::Disable(c);
        // Ended for good, not paused: reactivating the object calls OnEnable again but does not
        // bring its routines back.
        StopRoutinesOf(c);
      }
    }
  });
}

// Keeps the roots list to the objects without a parent. With both parents null the object moves to
// the end.
void World::ReparentRoot(SceneObject* object, SceneObject* oldParent, SceneObject* newParent) {
  auto& roots = State().roots;
  if (!oldParent) std::erase(roots, object);
  if (!newParent) roots.push_back(object);
}

namespace detail {

void SetCurrentWait(WaitCondition wait) {
  auto& state = State();
  RoutineEntry* entry = state.currentRoutine;
  assert(entry && "co_await on a routine wait outside a running routine");
  entry->wait = std::move(wait);
  // WaitIsOver uses this stamp and the phase below to keep a wait from ending too early.
  entry->waitFrame = Time::FrameCount();
  entry->waitSetAtEndOfFrame = state.inEndOfFramePhase;
}

void PushChild(std::coroutine_handle<> child) {
  RoutineEntry* entry = State().currentRoutine;
  assert(entry && "a routine awaited outside a running routine");
  // On top of the stack the child is what Resume continues, until it is done and control falls
  // back to the routine below.
  entry->stack.push_back(child);
  entry->wait = WaitCondition{WaitCondition::Kind::Child, 0, 0, {}};
}

}  // namespace detail
}  // namespace engine
