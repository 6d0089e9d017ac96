#pragma once

#include <functional>
#include <vector>

#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene_object.h"

namespace JVT::Common {

/// Hands out copies of a template object and takes them back for reuse. Copies are made
/// under spawnerTrans; the pool neither activates nor moves what it hands out.
class ObjectPool {
 public:
  ObjectPool(engine::SceneObject* templateObject, engine::SceneObject* spawnerTrans);

  /// Raised with a copy when it comes back to the pool.
  std::function<void(engine::SceneObject*)> OnObjRemoved;

  /// The first waiting copy (a new one when none waits), now counted as handed out. Null
  /// when a copy is needed and the template object is gone.
  engine::SceneObject* GetObjInPool();
  /// Makes one more waiting copy.
  void InitantiateObj();
  /// Takes back a handed-out copy: it waits at the end of the line, under spawnerTrans.
  /// Anything the pool did not hand out is left alone.
  void RemoveObj(engine::SceneObject* obj);
  void RemoveAllCurrentObj();
  /// Destroys every waiting copy.
  void DestroyListAvailable();

  const std::vector<engine::Ref<engine::SceneObject>>& ListCurrent() const { return listCurrent; }
  const std::vector<engine::Ref<engine::SceneObject>>& ListAvailable() const { return listAvailable; }

 private:
  engine::Ref<engine::SceneObject> templateObject;
  engine::Ref<engine::SceneObject> spawnerTrans;
  std::vector<engine::Ref<engine::SceneObject>> listCurrent;
  std::vector<engine::Ref<engine::SceneObject>> listAvailable;
};

}  // namespace JVT::Common
