/*
 * Creates one persistent scene object on first access and turns its component's pause, quit and
 * update callbacks into events that other code can listen to.
 */
#include "game/common/ddol.h"

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

namespace JVT::Common {

DDOL* DDOL::Instance() {
  Setup();
  return _instance.Get();
}

void DDOL::Setup() {
  if (_instance) return;
  engine::SceneObject* object = engine::World::CreateObject("DDOL");
  _instance = object->AddComponent<DDOL>();
  object->DontDestroyOnLoad();
}

void DDOL::OnAppPause(bool paused) {
  OnApplicationPauseE.Raise(paused);
}

void DDOL::OnAppQuit() {
  OnApplicationQuitE.Raise();
}

void DDOL::OnUpdate() {
  OnUpdateE.Raise();
}

}  // namespace JVT::Common
