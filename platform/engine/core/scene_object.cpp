/*
 * Implements the scene tree: parent and child links, active state, UI rectangles and transforms.
 * Local values are stored and world values are worked out on each call by walking up the parents,
 * so there is no cache to refresh after a change. UI objects derive their x and y from anchors and
 * the parent's rectangle. World is told about new components, parent changes and changes of
 * effective active state.
 */
#include "platform/engine/core/scene_object.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/core/world.h"

namespace engine {

SceneObject::SceneObject(std::string objectName, bool withRect)
    : name(std::move(objectName)), hasRect_(withRect) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  assert((!parent || !parent->IsChildOf(this)) && "an object cannot become its own descendant");
  // The active state and world values must be read before the links change, as afterwards they
  // would be computed through the new parent.
  const bool wasActive = ActiveInHierarchy();
  Vec3 worldPosition = Position();
  Vec3 worldEuler = EulerAngles();
  Vec3 worldScale = LossyScale();
  SceneObject* old = parent_;
  if (old) std::erase(old->children_, this);
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  World::ReparentRoot(this, old, parent);
  if (keepWorld) {
    SetPosition(worldPosition);
    SetEulerAngles(worldEuler);
    Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
    // A parent scale of 0 cannot be divided out, so the world scale is kept as it is. Otherwise a
    // world scale of 2 under a parent scale of 4 becomes a local 0.5.
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
  }
  // Moving never alters activeSelf_, but the new ancestors can switch the effective state, and
  // then it is the opposite of what it was.
  if (wasActive != ActiveInHierarchy()) World::OnActiveChanged(this, !wasActive);
}

int SceneObject::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : World::Roots();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;  // the order of roots is their creation order
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  // The clamp follows the removal, so the index counts places among the other siblings.
  // SetAsLastSibling relies on this: with three children it passes 3, which becomes 2, the end.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void SceneObject::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->ChildCount());
}

// Tries direct children that match the first path part, then searches deeper, depth first. Each
// later part is searched the same way, so "panel/icon" also finds an icon nested further down
// inside panel. Inactive objects are found too.
SceneObject* SceneObject::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (SceneObject* child : children_) {
    if (child->name == head) {
      if (slash == std::string_view::npos) return child;
      if (SceneObject* hit = child->Find(path.substr(slash + 1))) return hit;
    }
  }
  for (SceneObject* child : children_) {
    if (SceneObject* hit = child->Find(path)) return hit;
  }
  return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_) {
    if (o == ancestor) return true;
  }
  return false;
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Below an inactive parent the effective state stays inactive either way, so only the flag is
  // stored and World hears nothing.
  const bool parentActive = !parent_ || parent_->ActiveInHierarchy();
  activeSelf_ = active;
  if (parentActive) World::OnActiveChanged(this, active);
}

Vec2 SceneObject::ParentRectSize() const {
  // Without a UI parent the size is zero, so anchors add no stretch and sizeDelta alone sets the
  // size.
  if (!parent_ || !parent_->hasRect_) return {0, 0};
  engine::Rect r = parent_->LocalRect();
  return {r.width, r.height};
}

Vec2 SceneObject::AnchorReference() const {
  if (!parent_ || !parent_->hasRect_) return {0, 0};
  engine::Rect parentRect = parent_->LocalRect();
  Vec2 size{parentRect.width, parentRect.height};
  Vec2 min{parentRect.x, parentRect.y};
  Vec2 anchorMin = min + rect_.anchorMin * size;
  Vec2 anchorMax = min + rect_.anchorMax * size;
  // The pivot picks the point between the two anchors. With a parent spanning -100 to 100, anchors
  // 0 and 1 and a pivot of 0.25, the reference is -100 + 200 * 0.25 = -50.
  return anchorMin + (anchorMax - anchorMin) * rect_.pivot;
}

// The rectangle is relative to the object's own pivot, which is its origin. Anchors 0 and 1 in a
// parent 200 wide with a sizeDelta of -20 give a width of 180, and a pivot of 0.5 puts x at -90.
engine::Rect SceneObject::LocalRect() const {
  if (!hasRect_) return {};
  Vec2 stretch = (rect_.anchorMax - rect_.anchorMin) * ParentRectSize();
  Vec2 size = stretch + rect_.sizeDelta;
  return {-rect_.pivot.x * size.x, -rect_.pivot.y * size.y, size.x, size.y};
}

RectTransform& SceneObject::Rect() {
  assert(hasRect_ && "not a UI object");
  return rect_;
}

const RectTransform& SceneObject::Rect() const {
  assert(hasRect_ && "not a UI object");
  return rect_;
}

Vec3 SceneObject::LocalPosition() const {
  if (!hasRect_) return localPosition_;
  // Worked out anew each time, so a UI child follows when its parent is resized; only z comes from
  // localPosition_.
  Vec2 p = AnchorReference() + rect_.anchoredPosition;
  return {p.x, p.y, localPosition_.z};
}

void SceneObject::SetLocalPosition(Vec3 position) {
  if (!hasRect_) {
    localPosition_ = position;
    return;
  }
  // The reverse of LocalPosition: taking off the anchor reference makes the same position read
  // back.
  rect_.anchoredPosition = Vec2{position.x, position.y} - AnchorReference();
  localPosition_.z = position.z;
}

Affine2 SceneObject::LocalMatrix() const {
  Vec3 p = LocalPosition();
  // Only the z rotation and the x and y scale enter the matrix; the other parts do not affect 2D
  // placement.
  return Affine2::Compose({p.x, p.y}, localEuler_.z, {localScale_.x, localScale_.y});
}

Affine2 SceneObject::WorldMatrix() const {
  Affine2 m = LocalMatrix();
  // The parent goes on the left so that the child's own transform is applied first; swapping the
  // factors would misplace rotated or scaled children.
  for (const SceneObject* o = parent_; o; o = o->parent_) m = o->LocalMatrix() * m;
  return m;
}

Vec3 SceneObject::Position() const {
  Vec3 local = LocalPosition();
  if (!parent_) return local;
  Vec2 xy = parent_->WorldMatrix().Apply({local.x, local.y});
  // Depth is a plain sum up the hierarchy, untouched by scale or rotation.
  return {xy.x, xy.y, parent_->Position().z + local.z};
}

void SceneObject::SetPosition(Vec3 position) {
  if (!parent_) {
    SetLocalPosition(position);
    return;
  }
  // If the parent's matrix cannot be inverted, as with a scale of 0, Inverse is all zeros and the
  // local x and y become 0.
  Vec2 xy = parent_->WorldMatrix().Inverse().Apply({position.x, position.y});
  SetLocalPosition({xy.x, xy.y, position.z - parent_->Position().z});
}

// Angles are added per axis, which is exact for turns about z alone: 30 under 15 reads as 45.
// SetEulerAngles subtracts the same sum.
Vec3 SceneObject::EulerAngles() const {
  Vec3 e = localEuler_;
  for (const SceneObject* o = parent_; o; o = o->parent_) e = e + o->localEuler_;
  return e;
}

void SceneObject::SetEulerAngles(Vec3 degrees) {
  localEuler_ = parent_ ? degrees - parent_->EulerAngles() : degrees;
}

// Multiplies the scales per axis and leaves rotation out, so it is approximate for a child rotated
// under an unevenly scaled parent.
Vec3 SceneObject::LossyScale() const {
  Vec3 s = localScale_;
  for (const SceneObject* o = parent_; o; o = o->parent_) {
    s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
  }
  return s;
}

// Fills all four entries, going round the rectangle from its minimum corner by way of minimum x
// and maximum y.
void SceneObject::WorldCorners(Vec2 corners[4]) const {
  engine::Rect r = LocalRect();
  Affine2 m = WorldMatrix();
  corners[0] = m.Apply({r.x, r.y});
  corners[1] = m.Apply({r.x, r.yMax()});
  corners[2] = m.Apply({r.xMax(), r.yMax()});
  corners[3] = m.Apply({r.xMax(), r.y});
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner and the ownership are settled before World is called, so that code run by those
  // calls finds the component in place. The component must not be null.
  raw->owner_ = this;
  components_.push_back(std::move(component));
  World::RegisterComponent(raw);
  World::WakeOrDefer(raw);
}

void SceneObject::DontDestroyOnLoad() {
  SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  // The flag goes on the root and SurvivesSceneLoad reads it there, so it covers the whole
  // hierarchy. An object later moved under another root follows that root's flag.
  root->dontDestroyOnLoad_ = true;
}

bool SceneObject::SurvivesSceneLoad() const {
  const SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->dontDestroyOnLoad_;
}

}  // namespace engine
