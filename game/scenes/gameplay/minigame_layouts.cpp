#include "game/scenes/gameplay/minigame_layouts.h"

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"

using engine::SceneObject;
using engine::World;

SceneObject* BuildPointAndClickStep(SceneObject* parent) {
  return World::CreateUIObject("pointAndClickGO", parent);
}

SceneObject* BuildColoringStep(SceneObject* parent) {
  return World::CreateUIObject("coloringGO", parent);
}

SceneObject* BuildJigsawStep(SceneObject* parent) {
  return World::CreateUIObject("jigsawGO", parent);
}

SceneObject* BuildQuizStep(SceneObject* parent) {
  return World::CreateUIObject("quizGO", parent);
}

SceneObject* BuildTutorialHand(SceneObject* parent) {
  return World::CreateUIObject("tutorialHand", parent);
}
