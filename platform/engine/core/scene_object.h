#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/object_base.h"
#include "platform/engine/core/rect_transform.h"

namespace engine {

/// A node of the scene: name, tag, own active flag, a transform (local position,
/// Euler rotation, scale; world values through the parent chain), children and
/// components. UI objects also carry a RectTransform. Create objects with
/// World::CreateObject; destroy them with World::Destroy (deferred to the frame's end).
class SceneObject : public ObjectBase {
 public:
  ~SceneObject() override;

  std::string name;
  std::string tag;

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* Child(int index) const;
  /// Moves the object under a new parent (null: a root of its scene). With
  /// keepWorld the world position, rotation and scale stay; otherwise the local ones.
  void SetParent(SceneObject* parent, bool keepWorld = false);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// The first descendant (depth-first, itself excluded) with this name, or a
  /// slash-separated path of names ("Panel/Button").
  SceneObject* Find(std::string_view path) const;
  bool IsChildOf(const SceneObject* ancestor) const;

  // Activity.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Transform.
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 position);
  Vec3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 degrees) { localEuler_ = degrees; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) { localScale_ = scale; }
  Vec3 Position() const;
  void SetPosition(Vec3 position);
  Vec3 EulerAngles() const;
  void SetEulerAngles(Vec3 degrees);
  /// Product of the scales up the chain.
  Vec3 LossyScale() const;
  Affine2 LocalMatrix() const;
  Affine2 WorldMatrix() const;

  // UI rectangle.
  bool HasRect() const { return hasRect_; }
  RectTransform& Rect();
  const RectTransform& Rect() const;
  /// This object's rectangle in its own local space (origin at the pivot).
  engine::Rect LocalRect() const;
  /// The four corners of the rectangle in world space: bottom-left, top-left, top-right, bottom-right.
  void WorldCorners(Vec2 corners[4]) const;

  // Components.
  template <typename T, typename... A>
  T* AddComponent(A&&... args) {
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    }
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Keeps the object (its root, in fact) across scene loads.
  void DontDestroyOnLoad();
  bool SurvivesSceneLoad() const;
  /// The name of the scene the object was created in ("" for survivors created before any).
  const std::string& SceneName() const { return sceneName_; }

 private:
  friend class World;
  friend struct WorldInternals;
  SceneObject(std::string objectName, bool withRect);

  void Attach(std::unique_ptr<Component> component);
  void PropagateActive(bool nowActive);
  Vec2 AnchorReference() const;
  Vec2 ParentRectSize() const;

  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool dontDestroyOnLoad_ = false;
  bool hasRect_ = false;
  Vec3 localPosition_;  // for a UI object only z is used: x and y come from the rectangle
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
  RectTransform rect_;
  std::string sceneName_;
};

template <typename T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (SceneObject* child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <typename T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  }
  for (SceneObject* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
