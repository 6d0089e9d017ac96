#pragma once

#include <memory>

#include "platform/engine/core/math.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"

namespace engine {
class DrawContext;
}

namespace skeleton {

/// A skeleton with its animation state: what the drawing components hold and draw.
class SkeletonPlayer {
 public:
  SkeletonPlayer() = default;
  /// A fresh skeleton of the same data in the setup pose (a copied object starts anew).
  SkeletonPlayer(const SkeletonPlayer& other);
  SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;

  /// Makes a skeleton and an animation state for `data` (which must outlive them), in the
  /// setup pose; null drops them.
  void SetData(const SkeletonData* data);
  const SkeletonData* Data() const { return data; }
  /// Null while there is no data.
  Skeleton* GetSkeleton() const { return skeleton.get(); }
  AnimationState* GetAnimationState() const { return state.get(); }

  /// Advances the animations by `delta` seconds (times the state's time scale).
  void Advance(float delta);
  /// Poses the skeleton from its animations where they stand and updates the world transforms.
  void Pose();
  /// Draws every slot's attachment in draw order: skeleton space placed by `root`, tinted by `tint`.
  void Draw(engine::DrawContext& context, const engine::Affine2& root, engine::Color tint) const;

 private:
  const SkeletonData* data = nullptr;
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
};

}  // namespace skeleton
