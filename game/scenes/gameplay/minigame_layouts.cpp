#include "game/scenes/gameplay/minigame_layouts.h"

#include <string>

#include "game/level/coloring/coloring_game_controller.h"
#include "game/level/jigsaw/drag_and_drop.h"
#include "game/level/jigsaw/jigsaw_game_coltroller.h"
#include "game/level/point_and_click/point_and_click_game_controller.h"
#include "game/level/quiz/answer_button_controller.h"
#include "game/level/quiz/quiz_game_controller.h"
#include "game/scenes/scene_layout.h"
#include "game/tutorial/tutorial_controller.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/particles/particle_effect.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/scratch/erase_progress.h"
#include "platform/scratch/scratch_card.h"
#include "platform/scratch/scratch_card_manager.h"

using engine::Image;
using engine::SceneObject;
using engine::Vec2;
using engine::World;

namespace {

// Every step shows the picture in the same place, so one step hands over to the next
// without the picture jumping.
constexpr Vec2 kPictureSize{760, 760};

/// A picture that never catches taps: decoration over or under what the child touches.
Image* Decoration(SceneObject* object, engine::Sprite* sprite) {
  auto* image = object->AddComponent<Image>();
  image->sprite = sprite;
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

SceneObject* BuildAnswerButton(int index, SceneObject* parent, Vec2 position) {
  SceneObject* object =
      SceneLayout::Centred("answerButton" + std::to_string(index), parent, position, {260, 260});
  object->AddComponent<Image>()->sprite = SceneLayout::UISprite("answer_button.png");
  auto* button = object->AddComponent<engine::Button>();
  auto* controller = object->AddComponent<AnswerButtonController>();
  controller->thisAnswerButton = button;
  // The answer's picture catches the taps too: in "Ocean" the button's own background is
  // switched off and the picture is all the child sees.
  controller->answerImage =
      Decoration(SceneLayout::Centred("answerImage", object, {0, 0}, {200, 200}), nullptr);
  controller->answerImage->raycastTarget = true;
  controller->resultCircleImage =
      Decoration(SceneLayout::Centred("resultCircleImage", object, {0, 0}, {290, 290}), nullptr);
  controller->resultCheckImage =
      Decoration(SceneLayout::Centred("resultCheckImage", object, {85, -85}, {130, 130}), nullptr);
  return object;
}

engine::ParticleSystem* BuildSparkle(SceneObject* parent) {
  auto* effect = engine::Resources::Load<engine::ParticleEffect>("Templates/Quiz/WinSparkles.particle.json");
  if (!effect) {
    engine::Log::Warning("Minigame layout: no sparkle effect for the quiz");
    return nullptr;
  }
  SceneObject* sparkle = World::Instantiate(effect->AsTemplate(), parent);
  return sparkle->GetComponentInChildren<engine::ParticleSystem>(true);
}

}  // namespace

SceneObject* BuildPointAndClickStep(SceneObject* parent) {
  SceneObject* step = SceneLayout::FullScreen("pointAndClickStep", parent);
  auto* controller = step->AddComponent<PointAndClickGameController>();
  SceneObject* root = SceneLayout::Centred("pointAndClickGO", step, {0, 0}, kPictureSize);
  Decoration(root, nullptr);
  controller->pointAndClickGO = root;
  controller->linesParentTrans = SceneLayout::FullScreen("lines", root);
  controller->pointsParentTrans = SceneLayout::FullScreen("points", root);
  // A segment is trimmed from the whole picture: drawn in the picture's rectangle it
  // lands where it joins its two points.
  controller->linePrefab = engine::Template{"line", [](SceneObject* lineParent) {
                                              SceneObject* line = SceneLayout::FullScreen("line", lineParent);
                                              Decoration(line, nullptr)->preserveAspect = false;
                                              return line;
                                            }};
  return root;
}

SceneObject* BuildColoringStep(SceneObject* parent) {
  SceneObject* step = SceneLayout::FullScreen("coloringStep", parent);
  auto* controller = step->AddComponent<ColoringGameController>();
  SceneObject* root = SceneLayout::Centred("coloringGO", step, {0, 0}, kPictureSize);
  Decoration(root, nullptr);
  SceneObject* cardObject = SceneLayout::FullScreen("scratchCard", root);
  auto* cardImage = cardObject->AddComponent<Image>();
  auto* card = cardObject->AddComponent<scratch::ScratchCard>();
  auto* progress = cardObject->AddComponent<scratch::EraseProgress>();
  auto* manager = cardObject->AddComponent<scratch::ScratchCardManager>();
  manager->SetCard(card);
  controller->coloringGO = root;
  controller->scratchCardManager = manager;
  controller->scratchCard = card;
  controller->eraseProgress = progress;
  controller->scratchCardImage = cardImage;
  return root;
}

SceneObject* BuildJigsawStep(SceneObject* parent) {
  SceneObject* step = SceneLayout::FullScreen("jigsawStep", parent);
  auto* controller = step->AddComponent<JigsawGameColtroller>();
  step->AddComponent<DragAndDrop>();
  // Scatter places on both sides of the board, inside the area a dragged piece may reach,
  // and inside a 4:3 screen.
  SceneObject* places = SceneLayout::FullScreen("startPositionTrans", step);
  const Vec2 spots[] = {{-500, 290}, {-500, 0}, {-500, -290}, {520, 290}, {520, 0}, {520, -290}};
  for (size_t i = 0; i < std::size(spots); ++i) {
    SceneLayout::Centred("startPosition" + std::to_string(i), places, spots[i], {10, 10});
  }
  SceneObject* root = SceneLayout::Centred("jigsawGO", step, {0, 0}, kPictureSize);
  Decoration(root, nullptr);
  controller->jigsawGO = root;
  controller->startPositionTrans = places;
  controller->puzzlePiecesTrans = SceneLayout::FullScreen("puzzlePiecesTrans", root);
  return root;
}

SceneObject* BuildQuizStep(SceneObject* parent) {
  SceneObject* step = SceneLayout::FullScreen("quizStep", parent);
  auto* quiz = step->AddComponent<QuizGameController>();
  SceneObject* root = SceneLayout::FullScreen("quizGO", step);
  quiz->quizGO = root;
  quiz->creatureImage =
      Decoration(SceneLayout::Centred("creatureImage", root, {0, 0}, kPictureSize), nullptr);

  SceneObject* header = SceneLayout::Centred("headerTextBackImage", root, {0, 430}, {1000, 150});
  quiz->headerTextBackImage = Decoration(header, SceneLayout::UISprite("header_back.png"));
  quiz->headerTextBackImage->preserveAspect = false;
  auto* text = SceneLayout::FullScreen("headerText", header)->AddComponent<engine::Text>();
  text->fontSize = 56;
  text->bold = true;
  text->color = {0.16f, 0.2f, 0.45f, 1};
  text->raycastTarget = false;
  quiz->headerText = text;

  // Beside the creature, and still on a 4:3 screen.
  quiz->answerButton = {BuildAnswerButton(0, root, {-560, -120})->GetComponent<engine::Button>(),
                        BuildAnswerButton(1, root, {560, -120})->GetComponent<engine::Button>()};

  quiz->giftBoxImage = Decoration(SceneLayout::Centred("giftBoxImage", root, {0, -80}, {340, 340}),
                                  SceneLayout::UISprite("gift_box.png"));
  SceneObject* sticker = SceneLayout::Centred("stickerImage", root, {0, -80}, {340, 340});
  quiz->stickerImage = Decoration(sticker, nullptr);
  quiz->sparkParticle = BuildSparkle(SceneLayout::Centred("sparkParticle", root, {0, -80}, {10, 10}));

  // Over everything of the quiz: while an answer's feedback plays nothing else may be tapped.
  SceneObject* blocker = SceneLayout::FullScreen("quizBlockImage", step);
  blocker->AddComponent<Image>()->color = engine::Color::Clear();
  quiz->blockImage = blocker;
  return root;
}

SceneObject* BuildTutorialHand(SceneObject* parent) {
  // The hand starts at the picture's upper right; the rubbing hint sweeps left across it.
  SceneObject* root = SceneLayout::Centred("tutorialHand", parent, {340, 160}, {200, 200});
  auto* controller = root->AddComponent<TutorialController>();
  // The fingertip, near the picture's top left corner, is what points at the place.
  SceneObject* hand = SceneLayout::Centred("tutorialHandImage", root, {55, -80}, {200, 200});
  controller->tutorialHandImage = Decoration(hand, SceneLayout::UISprite("tutorial_hand.png"));
  return root;
}
