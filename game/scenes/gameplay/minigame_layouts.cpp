#include "game/scenes/gameplay/minigame_layouts.h"

#include <string>

#include "game/level/coloring/coloring_game_controller.h"
#include "game/level/jigsaw/drag_and_drop.h"
#include "game/level/jigsaw/jigsaw_game_coltroller.h"
#include "game/level/point_and_click/point_and_click_game_controller.h"
#include "game/level/quiz/answer_button_controller.h"
#include "game/level/quiz/question_voice.h"
#include "game/level/quiz/quiz_game_controller.h"
#include "game/scenes/gameplay/ribbon_sizer.h"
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

constexpr float kAnswerSize = 260;
// The ribbon's tails and rounded ends, in its picture's pixels; drawn sliced, it grows in the middle.
constexpr float kRibbonEnds = 200;
constexpr float kRibbonPictureHeight = 300;
// How far from the window's side the ribbon keeps, to stay clear of the home button beside it.
constexpr float kBesideHomeButton = 220;

/// A picture that never catches taps: decoration over or under what the child touches.
Image* Decoration(SceneObject* object, engine::Sprite* sprite) {
  auto* image = object->AddComponent<Image>();
  image->sprite = sprite;
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

SceneObject* BuildAnswerButton(int index, SceneObject* parent, Vec2 position) {
  SceneObject* object = SceneLayout::Centred("answerButton" + std::to_string(index), parent, position,
                                             {kAnswerSize, kAnswerSize});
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

// Wide: the 16:9 arrangement, from 1280 x 720 up. Compact (800 x 600 and the like): a smaller
// picture, the answers nearer to it and the scattered pieces in two columns beside it, below
// the home button. Portrait: the answers under the creature, the pieces above and below the board.
PlayLayout PlayLayout::For(Vec2 canvas, bool ocean) {
  PlayLayout layout;
  const float top = canvas.y / 2;
  if (SceneLayout::IsPortrait(canvas)) {
    layout.shape = Shape::Portrait;
    // In "Ocean" the answers move 216 units inwards, and the big one is twice as wide.
    const float answerX = ocean ? 476 : 250;
    layout.answers = {Vec2{-answerX, -480}, Vec2{answerX, -480}};
    layout.ribbonCentre = {0, std::min(640.0f, top - 320)};
    layout.ribbonMaxWidth = canvas.x - 2 * SceneLayout::kEdgeMargin;
    layout.giftCentre = {0, -80};
    layout.scatter = {Vec2{-340, 470},  Vec2{0, 470},  Vec2{340, 470},
                      Vec2{-340, -470}, Vec2{0, -470}, Vec2{340, -470}};
    layout.photoCentre = {0, 100};
    layout.winButtonsAbove = std::max(150.0f, canvas.y / 2 - 600);
    return layout;
  }
  if (canvas.x < 1500 || canvas.y < 1000) {
    layout.shape = Shape::Compact;
    layout.picture = 560;
    layout.answers = {Vec2{-440, -120}, Vec2{440, -120}};
    layout.ribbonCentre = {0, top - 95};
    layout.ribbonMaxWidth = canvas.x - 2 * kBesideHomeButton;
    layout.giftCentre = {0, -60};
    layout.giftSize = 300;
    layout.scatter = {Vec2{-345, 110}, Vec2{-345, -110}, Vec2{-345, -330},
                      Vec2{345, 110},  Vec2{345, -110},  Vec2{345, -330}};
    layout.photoScale = 0.8f;
    layout.photoCentre = {0, 80};
    layout.winButtonsAbove = 130;
    return layout;
  }
  layout.answers = {Vec2{-560, -120}, Vec2{560, -120}};
  layout.ribbonCentre = {0, 430};
  layout.ribbonMaxWidth = canvas.x - 2 * kBesideHomeButton;
  layout.giftCentre = {0, -80};
  layout.scatter = {Vec2{-500, 290}, Vec2{-500, 0}, Vec2{-500, -290},
                    Vec2{520, 290},  Vec2{520, 0},  Vec2{520, -290}};
  layout.photoCentre = {0, 60};
  return layout;
}

SceneObject* BuildPointAndClickStep(SceneObject* parent, const PlayLayout& layout) {
  const Vec2 picture{layout.picture, layout.picture};
  SceneObject* step = SceneLayout::FullScreen("pointAndClickStep", parent);
  auto* controller = step->AddComponent<PointAndClickGameController>();
  SceneObject* root = SceneLayout::Centred("pointAndClickGO", step, {0, 0}, picture);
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

SceneObject* BuildColoringStep(SceneObject* parent, const PlayLayout& layout) {
  const Vec2 picture{layout.picture, layout.picture};
  SceneObject* step = SceneLayout::FullScreen("coloringStep", parent);
  auto* controller = step->AddComponent<ColoringGameController>();
  SceneObject* root = SceneLayout::Centred("coloringGO", step, {0, 0}, picture);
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

SceneObject* BuildJigsawStep(SceneObject* parent, const PlayLayout& layout) {
  const Vec2 picture{layout.picture, layout.picture};
  SceneObject* step = SceneLayout::FullScreen("jigsawStep", parent);
  auto* controller = step->AddComponent<JigsawGameColtroller>();
  step->AddComponent<DragAndDrop>();
  SceneObject* places = SceneLayout::FullScreen("startPositionTrans", step);
  for (size_t i = 0; i < layout.scatter.size(); ++i) {
    SceneLayout::Centred("startPosition" + std::to_string(i), places, layout.scatter[i], {10, 10});
  }
  SceneObject* root = SceneLayout::Centred("jigsawGO", step, {0, 0}, picture);
  Decoration(root, nullptr);
  controller->jigsawGO = root;
  controller->startPositionTrans = places;
  controller->puzzlePiecesTrans = SceneLayout::FullScreen("puzzlePiecesTrans", root);
  return root;
}

SceneObject* BuildQuizStep(SceneObject* parent, const PlayLayout& layout) {
  SceneObject* step = SceneLayout::FullScreen("quizStep", parent);
  auto* quiz = step->AddComponent<QuizGameController>();
  SceneObject* root = SceneLayout::FullScreen("quizGO", step);
  quiz->quizGO = root;
  quiz->creatureImage = Decoration(
      SceneLayout::Centred("creatureImage", root, {0, 0}, {layout.picture, layout.picture}), nullptr);

  SceneObject* header =
      SceneLayout::Centred("headerTextBackImage", root, layout.ribbonCentre, {1000, layout.ribbonHeight});
  quiz->headerTextBackImage = Decoration(header, SceneLayout::UISprite("header_back.png"));
  quiz->headerTextBackImage->preserveAspect = false;
  quiz->headerTextBackImage->type = Image::Type::Sliced;
  quiz->headerTextBackImage->sliceBorder = {kRibbonEnds, 0};
  quiz->headerTextBackImage->slicePixelSize = layout.ribbonHeight / kRibbonPictureHeight;
  auto* text = SceneLayout::Centred("headerText", header, {0, 0}, {800, layout.ribbonHeight})
                   ->AddComponent<engine::Text>();
  text->fontSize = 56;
  text->bold = true;
  text->wrap = false;
  text->color = {0.16f, 0.2f, 0.45f, 1};
  text->raycastTarget = false;
  quiz->headerText = text;
  // A tap on the ribbon reads the question out again.
  quiz->headerTextBackImage->raycastTarget = true;
  auto* voice = header->AddComponent<QuestionVoice>();
  voice->ribbon = header->AddComponent<engine::Button>();
  voice->question = text;
  auto* sizer = header->AddComponent<RibbonSizer>();
  sizer->text = text;
  sizer->endsWidth = 2 * kRibbonEnds * layout.ribbonHeight / kRibbonPictureHeight;
  sizer->maxWidth = layout.ribbonMaxWidth;

  quiz->answerButton = {BuildAnswerButton(0, root, layout.answers[0])->GetComponent<engine::Button>(),
                        BuildAnswerButton(1, root, layout.answers[1])->GetComponent<engine::Button>()};

  const Vec2 gift{layout.giftSize, layout.giftSize};
  quiz->giftBoxImage = Decoration(SceneLayout::Centred("giftBoxImage", root, layout.giftCentre, gift),
                                  SceneLayout::UISprite("gift_box.png"));
  SceneObject* sticker = SceneLayout::Centred("stickerImage", root, layout.giftCentre, gift);
  quiz->stickerImage = Decoration(sticker, nullptr);
  quiz->sparkParticle =
      BuildSparkle(SceneLayout::Centred("sparkParticle", root, layout.giftCentre, {10, 10}));

  // Over everything of the quiz: while an answer's feedback plays nothing else may be tapped.
  SceneObject* blocker = SceneLayout::FullScreen("quizBlockImage", step);
  blocker->AddComponent<Image>()->color = engine::Color::Clear();
  quiz->blockImage = blocker;
  return root;
}

SceneObject* BuildTutorialHand(SceneObject* parent, const PlayLayout& layout) {
  // The hand starts at the picture's upper right; the rubbing hint sweeps left across it.
  const Vec2 start = Vec2{340, 160} * (layout.picture / 760);
  SceneObject* root = SceneLayout::Centred("tutorialHand", parent, start, {200, 200});
  auto* controller = root->AddComponent<TutorialController>();
  // The fingertip, near the picture's top left corner, is what points at the place.
  SceneObject* hand = SceneLayout::Centred("tutorialHandImage", root, {55, -80}, {200, 200});
  controller->tutorialHandImage = Decoration(hand, SceneLayout::UISprite("tutorial_hand.png"));
  return root;
}
