/*
 * Runs the step from a row of points and a row of segments that OnStart creates, all hidden but
 * the first point. A tap enters through DrawLine, which chooses the middle or the last path by the
 * number of points; both begin with StartTapSequence and add their own steps to it. The indices
 * currentPoint and currentLine move on inside those queued steps, after the tapped point has
 * shrunk, while hintedPoint moves at the tap itself. The last path fades everything out, announces
 * the finish and then hides the root.
 */
#include "game/level/point_and_click/point_and_click_game_controller.h"

#include <string>

#include "game/common/do_tween_manager.h"
#include "game/common/master.h"
#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/points_template.h"
#include "game/core/theme.h"
#include "game/level/point_and_click/master_custom.h"
#include "game/tutorial/gesture.h"
#include "game/tutorial/tutorial_manager.h"
#include "platform/engine/animation/animation.h"
#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/particles/particle_effect.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween_manager.h"

using engine::SceneObject;
using JVT::Common::DOTweenManager;

namespace {

constexpr float kPointSize = 84;
constexpr const char* kAttentionClip = "Attention";

engine::Image* ImageOf(SceneObject* object) {
  return object->GetComponent<engine::Image>();
}

void PlayAttention(SceneObject* point, bool play) {
  auto* animation = point->GetComponent<engine::Animation>();
  if (!animation) return;
  if (play) {
    animation->Play(kAttentionClip);
  } else {
    animation->Stop();
  }
}

}  // namespace

SceneObject* PointAndClickGameController::BuildPointsGroup(const Level& level, SceneObject* parent) {
  SceneObject* group = engine::World::CreateUIObject("pointsGroup", parent);
  // Anchors spanning the parent with no extra size make the group fill it, so the points can be
  // placed by the parent's measurements.
  group->Rect().anchorMin = {0, 0};
  group->Rect().anchorMax = {1, 1};
  group->Rect().sizeDelta = {0, 0};
  // The group is returned empty rather than null, so callers can still walk its children.
  if (!level.pointLevelPrefab) {
    engine::Log::Warning("Level " + level.name + " has no connect-the-dots points");
    return group;
  }
  const engine::Rect bounds = parent->LocalRect();
  const engine::Vec2 area{bounds.width, bounds.height};
  const auto& normalised = level.pointLevelPrefab->points;
  for (size_t i = 0; i < normalised.size(); ++i) {
    SceneObject* point = engine::World::CreateUIObject("Point" + std::to_string(i), group);
    point->Rect().sizeDelta = {kPointSize, kPointSize};
    // Points are stored as fractions of the picture: (0.5, 0.25) in an 800 by 600 parent becomes
    // (400, 150).
    point->Rect().anchoredPosition = {normalised[i].x * area.x, normalised[i].y * area.y};
    point->AddComponent<engine::Image>()->preserveAspect = true;
    point->AddComponent<engine::EventTrigger>();
    // Absolute, so the waiting point pulses at full size whatever scale it was left at.
    point->AddComponent<engine::Animation>()->AddClip(
        engine::AnimationClip(kAttentionClip)
            .Looping()
            .WithUniformScale({{0, 1}, {0.4f, 1.25f}, {0.8f, 1}}, engine::Interpolation::Smooth, false));
  }
  return group;
}

void PointAndClickGameController::OnStart() {
  GameManager* manager = GameManager::Instance();
  level = manager ? manager->currentLevel : nullptr;
  // Giving up here leaves points empty, so FirstPointUncovered stays false and the hint does not
  // begin.
  if (!level || !pointAndClickGO || !linesParentTrans || !pointsParentTrans) {
    engine::Log::Error("Connect-the-dots cannot start: no level or no layout");
    return;
  }
  Theme* theme = manager->currentTheme;

  for (engine::Sprite* sprite : level->linesSprite) {
    SceneObject* line = engine::World::Instantiate(linePrefab, linesParentTrans.Get());
    // The line prefab must carry its image on its root object, since the result is used unchecked.
    engine::Image* image = ImageOf(line);
    image->sprite = sprite;
    JVT::Common::Master::ChangeAlpha(image, 0);
    line->SetActive(false);
    lines.push_back(line);
  }

  pointsGroup = BuildPointsGroup(*level, pointsParentTrans.Get());
  points.clear();
  // BuildPointsGroup creates the children in index order, and that order becomes the tapping
  // order.
  for (SceneObject* point : pointsGroup->Children()) {
    points.push_back(point);
    ImageOf(point)->sprite = theme ? theme->themePointSprite : nullptr;
    point->SetLocalScale({0.3f, 0.3f, 0.3f});
    Keep(MasterCustom::AddEventTriggerListener(point->GetComponent<engine::EventTrigger>(),
                                               engine::PointerEventType::PointerClick, this,
                                               &PointAndClickGameController::DrawLine));
    point->SetActive(false);
    if (theme && theme->pointAndClickParticle) {
      engine::World::Instantiate(theme->pointAndClickParticle->AsTemplate(), point);
    }
  }
  // Each segment joins two neighbours, so 5 points need 4 segments. A mismatch is only logged;
  // RevealLine does nothing when the segments run out.
  if (points.size() != lines.size() + 1) {
    engine::Log::Warning("Level " + level->name + " has " + std::to_string(points.size()) + " points for " +
                         std::to_string(lines.size()) + " segments");
  }

  ImageOf(pointAndClickGO.Get())->sprite = level->dashlineSprite;
  if (!points.empty()) {
    // No tween grows the first point from 0.3. Its attention clip sets absolute scales starting at
    // 1, which brings it to full size.
    points[0]->SetActive(true);
    PlayAttention(points[0], true);
  }
}

void PointAndClickGameController::OnUpdate() {
  if (!hint.Begun() && FirstPointUncovered()) hint.Begin();
  hint.Update();
}

void PointAndClickGameController::OnDestroy() {
  hint.End();
}

// Casts at the point's centre and accepts only the point itself as the hit, so a panel lying over
// it gives false. After its tap the first point takes no more hits, and this stays false.
bool PointAndClickGameController::FirstPointUncovered() const {
  engine::Camera* camera = engine::Camera::Main();
  if (points.empty() || !points[0]->ActiveInHierarchy() || !camera) return false;
  return engine::EventSystem::Raycast(camera->WorldToScreenPoint(points[0]->Position())) == points[0];
}

// The event is not asked which point was hit: currentPoint decides. That works because later
// points are inactive and tapped ones stop taking hits.
void PointAndClickGameController::DrawLine(engine::PointerEventData& /*data*/) {
  if (currentPoint < 0 || currentPoint >= static_cast<int32_t>(points.size())) return;
  // Steps are counted from 1, so tapping Point0 raises 1.
  GameManager::OnPlayerFinishAnyStep.Raise(currentPoint + 1);
  SceneObject* point = points[currentPoint];
  hintedPoint = currentPoint + 1;
  // The group's child count decides which point is last, so nothing but points may be placed
  // directly under the group.
  if (currentPoint + 1 < pointsGroup->ChildCount()) {
    TapMiddlePoint(point);
  } else {
    hint.End();
    TapLastPoint(point);
  }
}

void PointAndClickGameController::TapHint(JVT::Tutorial::TutorialManager& tutorial) {
  // After the last tap hintedPoint equals the number of points, and there is nothing left to show.
  if (hintedPoint >= static_cast<int32_t>(points.size())) return;
  SceneObject* point = points[hintedPoint];
  // The fingertip touches the point's lower edge: the hand hangs below and leaves the point in
  // sight.
  const float halfHeight = point->LocalRect().height / 2 * point->Parent()->LossyScale().y;
  // A point 84 high under a parent of world scale 0.01 moves the hand down by 0.42. The parent's
  // scale is used because the point's own scale pulses, which would shift the hand.
  tutorial.StartPointer(point->Position() - engine::Vec3{0, halfHeight, 0}, JVT::Tutorial::Gesture::Click,
                        true);
}

tween::Sequence PointAndClickGameController::StartTapSequence(SceneObject* point) {
  tween::Sequence sequence = tween::TweenManager::Instance().CreateSequence();
  sequence.SetTarget(Id().Packed());
  // The attention clip must stop before the shrink, because both write the point's scale.
  sequence.AppendCallback([point] {
    AudioManager::PlayBreakSFX();
    ImageOf(point)->raycastTarget = false;
    if (auto* particle = point->GetComponentInChildren<engine::ParticleSystem>()) particle->Play();
    PlayAttention(point, false);
  });
  sequence.Append(DOTweenManager::TweenScale(point, 0.0f, scalePointTime));
  return sequence;
}

// Called when the point has shrunk to nothing, so the change of sprite is not seen before it grows
// back.
void PointAndClickGameController::ShowTapped(SceneObject* point) {
  ImageOf(point)->sprite = GameManager::Instance() ? GameManager::Instance()->pointSprite : nullptr;
  DOTweenManager::TweenScale(point, 1.0f, scalePointTime);
}

void PointAndClickGameController::RevealLine() {
  if (currentLine >= static_cast<int32_t>(lines.size())) return;
  SceneObject* line = lines[currentLine];
  line->SetActive(true);
  DOTweenManager::TweenChangeAlphaImage(ImageOf(line), 1.0f, scalePointTime);
}

void PointAndClickGameController::TapMiddlePoint(SceneObject* point) {
  // Copied because the callback raises currentPoint before it asks whether this was the first
  // point. With 4 points, tap 0 reveals nothing, taps 1 and 2 reveal segments 0 and 1, and the
  // last tap reveals segment 2.
  const int tapped = currentPoint;
  StartTapSequence(point).AppendCallback([this, point, tapped] {
    ShowTapped(point);
    ++currentPoint;
    // In range, since DrawLine takes this path only when another point follows.
    SceneObject* next = points[currentPoint];
    next->SetActive(true);
    DOTweenManager::TweenScale(next, 1.0f, scalePointTime).OnComplete([next] { PlayAttention(next, true); });
    // The first point has no segment before it.
    if (tapped > 0) {
      RevealLine();
      ++currentLine;
    }
  });
}

void PointAndClickGameController::TapLastPoint(SceneObject* point) {
  // The colouring that follows shows the level's picture large, which the intro's card showed small.
  if (level && level->puzzleSprite) level->puzzleSprite->ReadAhead();
  tween::Sequence sequence = StartTapSequence(point);
  sequence.AppendCallback([this, point] {
    ShowTapped(point);
    RevealLine();
  });
  sequence.AppendInterval(1.5);
  sequence.AppendCallback([this] { FinishDrawing(); });
  // Lasts as long as the fades begun by FinishDrawing, so the root is hidden only once they are
  // done: with 0.25 seconds each, 2 seconds after the tap (0.25 + 1.5 + 0.25).
  sequence.AppendInterval(scalePointTime);
  sequence.AppendCallback([this] {
    if (pointAndClickGO) pointAndClickGO->SetActive(false);
  });
}

void PointAndClickGameController::FinishDrawing() {
  for (SceneObject* point : points) DOTweenManager::TweenScale(point, 0.0f, scalePointTime);
  for (SceneObject* line : lines) DOTweenManager::TweenChangeAlphaImage(ImageOf(line), 0.0f, scalePointTime);
  if (pointAndClickGO)
    DOTweenManager::TweenChangeAlphaImage(ImageOf(pointAndClickGO.Get()), 0.0f, scalePointTime);
  // Raised as the fades begin, so listeners start while the outline is still disappearing.
  GameManager::OnFinishPointAndClick.Raise();
  AudioManager::PlayClearGameSFX();
}
