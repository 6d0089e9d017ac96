#pragma once

#include "platform/engine/core/object_id.h"

namespace engine {

/// What scene objects and components share: an id in the object registry, so that
/// weak references to them can tell when they are gone.
class ObjectBase {
 public:
  ObjectBase();
  virtual ~ObjectBase();
  ObjectBase(const ObjectBase&) = delete;
  ObjectBase& operator=(const ObjectBase&) = delete;

  ObjectId Id() const { return id_; }
  /// True once destruction has been asked for; the object lives until the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

 protected:
  bool destroyRequested_ = false;

 private:
  ObjectId id_;
};

/// The table of live objects: slot index and generation per object.
class ObjectRegistry {
 public:
  static ObjectId Register(ObjectBase* object);
  static void Unregister(ObjectId id);
  static ObjectBase* Find(ObjectId id);
  static bool IsAlive(uint64_t packedId) { return Find(ObjectId::FromPacked(packedId)) != nullptr; }
  static size_t LiveCount();
};

}  // namespace engine
