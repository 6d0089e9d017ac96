#pragma once

#include <cstdint>
#include <vector>

#include "game/tutorial/minigame_hint.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/template.h"
#include "platform/engine/ui/pointer_event.h"
#include "platform/tween/sequence.h"

namespace engine {
class SceneObject;
}
class Level;
namespace JVT::Tutorial {
class TutorialManager;
}

/// Connect-the-dots: one point waits for its tap at a time; each tap reveals the segment
/// from the previous point and brings up the next one. The last tap completes the outline.
/// A child who stops once the points show sees the hand tapping the next point.
class PointAndClickGameController : public engine::Component {
 public:
  /// Root of the step; its image shows the level's outline.
  engine::Ref<engine::SceneObject> pointAndClickGO;
  engine::Ref<engine::SceneObject> linesParentTrans;
  engine::Ref<engine::SceneObject> pointsParentTrans;
  /// One line segment: an image the size of the picture.
  engine::Template linePrefab;
  /// Segment k joins point k and point k + 1.
  std::vector<engine::SceneObject*> lines;
  /// In tapping order.
  std::vector<engine::SceneObject*> points;
  engine::Ref<engine::SceneObject> pointsGroup;
  int32_t currentLine = 0;
  /// The point waiting for its tap.
  int32_t currentPoint = 0;
  /// Seconds of every point and segment animation.
  float scalePointTime = 0.25f;
  Level* level = nullptr;

  /// Builds the level's points group (Point0, Point1, ...) under `parent`: each point an
  /// image with a click trigger and an attention clip, laid out in the parent's rectangle.
  static engine::SceneObject* BuildPointsGroup(const Level& level, engine::SceneObject* parent);

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  /// A tap on the waiting point.
  void DrawLine(engine::PointerEventData& data);

 private:
  /// The tap's first moments, the same for every point: sound, no more hits, sparkle, shrink.
  tween::Sequence StartTapSequence(engine::SceneObject* point);
  void ShowTapped(engine::SceneObject* point);
  /// Shows the segment lines[currentLine].
  void RevealLine();
  void TapMiddlePoint(engine::SceneObject* point);
  void TapLastPoint(engine::SceneObject* point);
  void FinishDrawing();
  /// True once nothing lies over the first point: the intro has gone.
  bool FirstPointUncovered() const;
  void TapHint(JVT::Tutorial::TutorialManager& tutorial);

  /// The point the hint taps: the one after the last tapped, ahead of currentPoint while a tap's
  /// animation plays.
  int32_t hintedPoint = 0;
  MinigameHint hint{[this](JVT::Tutorial::TutorialManager& tutorial) { TapHint(tutorial); }};
};
