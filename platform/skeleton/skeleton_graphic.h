#pragma once

#include "platform/engine/ui/graphic.h"
#include "platform/skeleton/skeleton_player.h"

namespace skeleton {

/// A skeleton drawn inside a canvas, in hierarchy order like an Image: enclosing masks clip it
/// (unless it is not maskable), canvas groups fade it and `color` tints it. The skeleton's
/// origin sits at the object's pivot. Animated on game time, posed after the frame's routines.
class SkeletonGraphic : public engine::Cloneable<SkeletonGraphic, engine::Graphic> {
 public:
  /// A skeleton is a picture to look at: a hint hand over a button must not take its touches.
  SkeletonGraphic() { raycastTarget = false; }

  /// Canvas units per skeleton unit.
  float scale = 1;

  /// The skeleton to show, in its setup pose with nothing playing; null shows nothing.
  void SetSkeletonData(const SkeletonData* data) { player.SetData(data); }
  /// Null while there is no data.
  Skeleton* GetSkeleton() const { return player.GetSkeleton(); }
  AnimationState* GetAnimationState() const { return player.GetAnimationState(); }
  /// Poses the skeleton now (after a skin switch or a reset), not at the frame's end.
  void Refresh() { player.Pose(); }

  void OnUpdate() override;
  void OnLateUpdate() override { player.Pose(); }
  void Draw(engine::DrawContext& context) override;

 private:
  SkeletonPlayer player;
};

}  // namespace skeleton
