#pragma once

#include <cassert>
#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/core/event.h"
#include "platform/engine/core/object_base.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/routine.h"

namespace engine {

class SceneObject;

/// Behaviour attached to a scene object. The hooks run on the main thread:
/// OnCreate once when its object is first active (or at once when added to an
/// active object), OnEnable/OnDisable as it becomes active and enabled or stops being
/// so, OnStart before its first OnUpdate, then OnFixedUpdate per physics step,
/// OnUpdate and OnLateUpdate per frame, and OnDestroy when it goes.
class Component : public ObjectBase {
 public:
  Component() = default;
  ~Component() override;

  SceneObject* Owner() const { return owner_; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, awake and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  /// Starts a routine on this component: it runs at once up to its first wait and
  /// ends with its body, when stopped, or when this component's object is
  /// deactivated or destroyed (its frame is destroyed without resuming).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Runs method, one of this component's own, at every raise of event while this
  /// component lives: the listener goes when the component is destroyed, just before its
  /// OnDestroy. A copy made by Instantiate starts without the original's listeners and
  /// subscribes in its own hooks, as the original did.
  template <typename T, typename... Args>
  void Listen(Event<Args...>& event, void (T::*method)(std::type_identity_t<Args>...)) {
    static_assert(std::is_base_of_v<Component, T>, "Listen binds a method of the listening component");
    assert(dynamic_cast<T*>(this) && "Listen binds a method of the listening component's own class");
    Keep(event.Subscribe(static_cast<T*>(this), method));
  }
  /// Runs listener at every raise of event for as long as this component lives.
  template <typename... Args, typename F>
  requires std::invocable<F&, Args...>
  void Listen(Event<Args...>& event, F&& listener) { Keep(event.Subscribe(std::forward<F>(listener))); }
  /// Keeps a subscription made elsewhere for as long as this component lives.
  void Keep(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }

  /// A copy of this component for a cloned object (see Instantiate); null when the
  /// component cannot be cloned.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  /// After a clone: fix references that pointed into the original hierarchy.
  virtual void OnCloned(const CloneMap& map) { (void)map; }

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFixedUpdate() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnAppPause(bool paused) { (void)paused; }
  virtual void OnAppQuit() {}

 protected:
  Component(const Component& other) : ObjectBase(), enabled_(other.enabled_) {}

 private:
  friend class SceneObject;
  friend class World;
  friend struct WorldInternals;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;      // OnDestroy ran
  std::vector<Subscription> subscriptions_;
};

/// Gives a component a Clone() by copy construction.
template <typename Derived, typename Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  Cloneable() = default;
  Cloneable(const Cloneable&) = default;
};

}  // namespace engine
