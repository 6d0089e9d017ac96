/*
 * Builds the level's puzzle, tracks its progress and plays its ending. Creation gathers the
 * scatter places into a list shared with the pieces, the start hides the step and builds the
 * pieces, and the end of colouring shows it. Each piece scatters and snaps home by itself, raising
 * OnCorrectPuzzlePiece, which lands in CheckIfGameFinished; the last one starts the completion,
 * whose closing callback raises OnFinishJigsaw. Meanwhile the update starts the hand hint once the
 * pieces are loose, and a piece brought home before the last restarts it.
 */
#include "game/level/jigsaw/jigsaw_game_coltroller.h"

#include <string>

#include "game/common/do_tween_manager.h"
#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/jigsaw_template.h"
#include "game/core/level.h"
#include "game/core/theme.h"
#include "game/level/jigsaw/pieces_controller.h"
#include "game/tutorial/gesture.h"
#include "game/tutorial/tutorial_manager.h"
#include "platform/engine/core/box_collider.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/particles/particle_effect.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween_manager.h"

using engine::SceneObject;
using engine::Vec3;
using JVT::Common::DOTweenManager;

namespace {

// The board shows the finished picture dimmed while the pieces go, then brightens.
constexpr engine::Color kDimmedBoard{0.5882353f, 0.5882353f, 0.5882353f, 1};

engine::Image* PictureOf(SceneObject* piece) {
  return piece->ChildCount() > 0 ? piece->Child(0)->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

SceneObject* JigsawGameColtroller::BuildPieces(const Level& level, SceneObject* parent) {
  SceneObject* group = engine::World::CreateUIObject("puzzlePieces", parent);
  // Anchored to the parent's corners with no size of its own, the group fills the parent's
  // rectangle, which the piece fractions below are measured against.
  group->Rect().anchorMin = {0, 0};
  group->Rect().anchorMax = {1, 1};
  group->Rect().sizeDelta = {0, 0};
  if (!level.jigsawLevelPrefab) {
    engine::Log::Warning("Level " + level.name + " has no jigsaw pieces");
    return group;
  }
  const engine::Rect bounds = parent->LocalRect();
  const engine::Vec2 area{bounds.width, bounds.height};
  const auto& pieces = level.jigsawLevelPrefab->pieces;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const JigsawPiece& data = pieces[i];
    SceneObject* piece = engine::World::CreateUIObject("Piece" + std::to_string(i), group);
    piece->tag = "Puzzle";
    // Sizes and homes are fractions of the board: on 800 by 600, size 0.25, 0.5 gives 200 by 300,
    // and home -0.25, 0.1 gives -200, 60.
    piece->Rect().sizeDelta = {data.size.x * area.x, data.size.y * area.y};
    piece->Rect().anchoredPosition = {data.home.x * area.x, data.home.y * area.y};
    // The piece's own image only catches hits; its picture is the child.
    piece->AddComponent<engine::Image>()->color = engine::Color::Clear();
    // Piece pictures are trimmed from the whole picture: drawn in the picture's
    // rectangle they land at their place in it.
    SceneObject* picture = engine::World::CreateUIObject("picture", piece);
    picture->Rect().sizeDelta = area;
    // Undoes the piece's own offset: a piece at -200, 60 gets its picture at 200, -60, so the
    // pictures of all pieces line up on the board.
    picture->Rect().anchoredPosition = {-data.home.x * area.x, -data.home.y * area.y};
    auto* image = picture->AddComponent<engine::Image>();
    image->sprite = data.sprite;
    // Drawn over the whole board, it would take the touches meant for the pieces beneath.
    image->raycastTarget = false;
    piece->AddComponent<engine::BoxCollider>();
    piece->AddComponent<PiecesController>();
  }
  return group;
}

void JigsawGameColtroller::OnCreate() {
  Listen(GameManager::OnFinishColorImage, &JigsawGameColtroller::ShowJigsawGameplay);
  Listen(GameManager::OnCorrectPuzzlePiece, &JigsawGameColtroller::CheckIfGameFinished);
  // The list is static and outlives the scene, so places left from an earlier one are dropped
  // first. It is filled here because pieces take from it in their OnStart.
  piecesStartPosition.clear();
  if (startPositionTrans) {
    for (SceneObject* place : startPositionTrans->Children()) piecesStartPosition.emplace_back(place);
  }
}

void JigsawGameColtroller::OnStart() {
  if (jigsawGO) jigsawGO->SetActive(false);
  GameManager* manager = GameManager::Instance();
  level = manager ? manager->currentLevel : nullptr;
  if (!level || !jigsawGO || !puzzlePiecesTrans) {
    engine::Log::Error("Jigsaw cannot start: no level or no layout");
    return;
  }
  jigsawGO->GetComponent<engine::Image>()->sprite = level->dashlineSprite;
  Theme* theme = manager->currentTheme;
  if (theme && theme->jigsawParticle) {
    starParticle = engine::World::Instantiate(theme->jigsawParticle->AsTemplate(), jigsawGO.Get());
  }
  SceneObject* group = BuildPieces(*level, puzzlePiecesTrans.Get());
  puzzlePieces = group->Children();
  puzzlePieceCount = static_cast<int32_t>(puzzlePieces.size());
  puzzlePieceCorrectedCount = 0;
  if (puzzlePieceCount > static_cast<int32_t>(piecesStartPosition.size())) {
    engine::Log::Warning("Level " + level->name + " has more jigsaw pieces than scatter places");
  }
}

void JigsawGameColtroller::OnUpdate() {
  if (!hint.Begun() && PiecesLoose()) hint.Begin();
  hint.Update();
}

void JigsawGameColtroller::OnDestroy() {
  hint.End();
}

// Every piece must have ended its scatter, since by then it has recorded the home that DragHint
// points to. The empty case is tested apart, or the loop would answer true for a board with no
// pieces.
bool JigsawGameColtroller::PiecesLoose() const {
  if (puzzlePieces.empty() || !jigsawGO || !jigsawGO->ActiveInHierarchy()) return false;
  for (SceneObject* piece : puzzlePieces) {
    auto* controller = piece->GetComponent<PiecesController>();
    if (!controller || !controller->isJigsawGameStart) return false;
  }
  return true;
}

// Shows the first piece in build order that is not home yet, so the hint moves on to another once
// that one is placed.
void JigsawGameColtroller::DragHint(JVT::Tutorial::TutorialManager& tutorial) {
  for (SceneObject* piece : puzzlePieces) {
    auto* controller = piece->GetComponent<PiecesController>();
    if (!controller || controller->isCorrectPosition) continue;
    // The fingertip holds the piece low, so the hand hangs below it and the picture stays in sight
    // all the way home.
    const float grip = piece->LocalRect().height / 4 * piece->Parent()->LossyScale().y;
    // For a piece 200 high under a parent scaled 0.01, the grip is 200 / 4 * 0.01 = 0.5 world
    // units below its position.
    const Vec3 offset{0, -grip, 0};
    tutorial.StartPointer(piece->Position() + offset, controller->correctPosition + offset,
                          JVT::Tutorial::Gesture::Hold, true, 0);
    return;
  }
}

void JigsawGameColtroller::ShowJigsawGameplay() {
  if (!jigsawGO) return;
  jigsawGO->SetActive(true);
  DOTweenManager::TweenScale(jigsawGO.Get(), 0.75f, 0.5f);
}

// Runs once for each piece, as a piece already home does not snap again. With 9 pieces the step
// event carries 1 to 9, and the ninth starts the completion.
void JigsawGameColtroller::CheckIfGameFinished(engine::Vec3 starParticlePos) {
  if (starParticle) {
    starParticle->SetPosition(starParticlePos);
    if (auto* particle = starParticle->GetComponent<engine::ParticleSystem>()) particle->Play();
  }
  ++puzzlePieceCorrectedCount;
  GameManager::OnPlayerFinishAnyStep.Raise(puzzlePieceCorrectedCount);
  if (puzzlePieceCorrectedCount == puzzlePieceCount) {
    hint.End();
    PlayCompletion();
  } else {
    hint.Restart();
  }
}

// The pieces go one after another, 0.3 s each, every picture fading while its piece shrinks. Nine
// pieces take 2.7 s; the brightening, the pause and the two scalings add 0.5 + 0.5 + 0.25 + 0.25,
// so the step ends at 4.2 s.
void JigsawGameColtroller::PlayCompletion() {
  auto* board = jigsawGO->GetComponent<engine::Image>();
  board->sprite = level->puzzleSprite;
  board->color = kDimmedBoard;

  tween::Sequence sequence = tween::TweenManager::Instance().CreateSequence();
  sequence.SetTarget(Id().Packed());
  for (SceneObject* piece : puzzlePieces) {
    sequence.Append(DOTweenManager::TweenScale(piece, 0.5f, 0.3f).SetEase(tween::Ease::InBack));
    if (engine::Image* picture = PictureOf(piece)) {
      sequence.Join(DOTweenManager::TweenChangeAlphaImage(picture, 0.0f, 0.3f));
    }
  }
  sequence.Append(DOTweenManager::TweenColorImage(board, engine::Color::White(), 0.5f));
  sequence.AppendInterval(0.5);
  sequence.Append(DOTweenManager::TweenScale(jigsawGO.Get(), 1.3f, 0.25f));
  sequence.Append(DOTweenManager::TweenScale(jigsawGO.Get(), 1.0f, 0.25f).SetEase(tween::Ease::InBack));
  sequence.AppendCallback([this] {
    GameManager::OnFinishJigsaw.Raise();
    AudioManager::PlayClearGameSFX();
    if (jigsawGO) jigsawGO->SetActive(false);
  });
}
