#pragma once

#include <unordered_map>

#include "platform/engine/core/object_base.h"

namespace engine {

/// Maps the ids of an original hierarchy to those of its copy (see Instantiate).
using CloneMap = std::unordered_map<ObjectId, ObjectBase*>;

/// A weak reference to a scene object or component: reads as null once the target
/// is destroyed, also after its slot has been reused.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : id_(target ? static_cast<const ObjectBase*>(target)->Id() : ObjectId{}) {}  // NOLINT

  T* Get() const { return static_cast<T*>(ObjectRegistry::Find(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(const T* other) const { return Get() == other; }
  ObjectId Id() const { return id_; }

  /// After cloning a hierarchy: point at the copy if the target was part of it.
  void Remap(const CloneMap& map) {
    auto it = map.find(id_);
    if (it != map.end()) id_ = it->second->Id();
  }

 private:
  ObjectId id_;
};

}  // namespace engine
