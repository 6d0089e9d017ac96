#pragma once

#include "platform/engine/core/math.h"
#include "platform/engine/render/drawable.h"
#include "platform/skeleton/skeleton_player.h"

namespace skeleton {

/// A skeleton drawn in the world, sorted by sortingLayer and sortingOrder like a sprite, and
/// animated on game time: its state advances every frame and poses it after the frame's
/// routines, so an animation set during the frame shows in that frame's picture.
class SkeletonRenderer : public engine::Cloneable<SkeletonRenderer, engine::Drawable> {
 public:
  /// World units per skeleton unit; skeleton files count in pixels of their art, drawn like
  /// sprites at 100 pixels per unit.
  float scale = 0.01f;
  engine::Color color = engine::Color::White();

  /// The skeleton to show, in its setup pose with nothing playing; null shows nothing.
  void SetSkeletonData(const SkeletonData* data) { player.SetData(data); }
  /// Null while there is no data.
  Skeleton* GetSkeleton() const { return player.GetSkeleton(); }
  AnimationState* GetAnimationState() const { return player.GetAnimationState(); }

  void OnUpdate() override;
  void OnLateUpdate() override { player.Pose(); }
  void Draw(engine::DrawContext& context) override;

 private:
  SkeletonPlayer player;
};

}  // namespace skeleton
