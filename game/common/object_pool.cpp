/*
 * Copies move between two lists: listAvailable holds those waiting, listCurrent those handed out.
 * GetObjInPool takes from the front of the first and RemoveObj returns to its back, so the copy
 * that has waited longest goes out next.
 */
#include "game/common/object_pool.h"

#include <algorithm>

#include "platform/engine/core/log.h"
#include "platform/engine/core/world.h"

namespace JVT::Common {

ObjectPool::ObjectPool(engine::SceneObject* templateObject, engine::SceneObject* spawnerTrans)
    : templateObject(templateObject), spawnerTrans(spawnerTrans) {}

engine::SceneObject* ObjectPool::GetObjInPool() {
  // A copy destroyed by someone else while it waited is of no more use.
  std::erase_if(listAvailable, [](const engine::Ref<engine::SceneObject>& copy) { return !copy; });
  if (listAvailable.empty()) InitantiateObj();
  // Still empty means that InitantiateObj had no template to copy and has already logged the
  // error.
  if (listAvailable.empty()) return nullptr;
  engine::Ref<engine::SceneObject> copy = listAvailable.front();
  listAvailable.erase(listAvailable.begin());
  listCurrent.push_back(copy);
  return copy.Get();
}

void ObjectPool::InitantiateObj() {
  if (!templateObject) {
    engine::Log::Error("ObjectPool: the template object is gone; no copy can be made");
    return;
  }
  listAvailable.emplace_back(engine::World::Instantiate(*templateObject, spawnerTrans.Get()));
}

void ObjectPool::RemoveObj(engine::SceneObject* obj) {
  auto handedOut = std::find(listCurrent.begin(), listCurrent.end(), obj);
  if (!obj || handedOut == listCurrent.end()) return;
  listCurrent.erase(handedOut);
  listAvailable.emplace_back(obj);
  obj->SetParent(spawnerTrans.Get(), true);
  // Runs last, when both lists and the parent are up to date, so a handler may already draw from
  // the pool again through GetObjInPool.
  if (OnObjRemoved) OnObjRemoved(obj);
}

void ObjectPool::RemoveAllCurrentObj() {
  // RemoveObj shortens listCurrent, so walk a copy of it.
  const std::vector<engine::Ref<engine::SceneObject>> handedOut = listCurrent;
  for (const auto& copy : handedOut) RemoveObj(copy.Get());
}

void ObjectPool::DestroyListAvailable() {
  for (const auto& copy : listAvailable) {
    if (copy) engine::World::Destroy(copy.Get());
  }
  listAvailable.clear();
}

}  // namespace JVT::Common
