/*
 * Keeps a Skeleton and its AnimationState as a pair built from one SkeletonData: SetData makes or
 * drops both, so a check of either covers both. Advance moves only the animation clock, and Pose
 * then writes the animations into the skeleton and refreshes the bones' world transforms. Draw
 * reads those transforms as they stand, so it shows the last Pose.
 */
#include "platform/skeleton/skeleton_player.h"

#include <vector>

#include "platform/engine/render/draw_context.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"

namespace skeleton {

SkeletonPlayer::SkeletonPlayer(const SkeletonPlayer& other) {
  SetData(other.data);
}

void SkeletonPlayer::SetData(const SkeletonData* data_) {
  data = data_;
  // Reset even when the pointer is unchanged, so setting the same data again restarts from
  // scratch.
  state.reset();
  skeleton.reset();
  if (data == nullptr) return;
  skeleton = std::make_unique<Skeleton>(*data);
  state = std::make_unique<AnimationState>(*data);
}

void SkeletonPlayer::Advance(float delta) {
  if (state) state->Update(delta);
}

void SkeletonPlayer::Pose() {
  if (!skeleton) return;
  state->Apply(*skeleton);
  skeleton->UpdateWorldTransform();
}

void SkeletonPlayer::Draw(engine::DrawContext& context, const engine::Affine2& root,
                          engine::Color tint) const {
  if (!skeleton) return;
  // Consecutive attachments of one texture go as one batch; kept between calls to spare allocations.
  static std::vector<engine::TexturedQuad> batch;
  engine::Texture* batchTexture = nullptr;
  auto flush = [&] {
    if (batchTexture != nullptr && !batch.empty()) context.DrawQuads(*batchTexture, batch);
    batch.clear();
  };
  const std::vector<Bone>& bones = skeleton->Bones();
  for (const Slot& slot : skeleton->Slots()) {
    const RegionAttachment* attachment = slot.attachment;
    if (attachment == nullptr) continue;
    engine::Texture* texture = attachment->sprite->GetTexture();
    if (texture == nullptr) continue;
    // Only neighbours are merged, since sorting by texture would break the draw order: textures A,
    // A, B, A give three DrawQuads calls.
    if (texture != batchTexture) {
      flush();
      batchTexture = texture;
    }
    const Bone& bone = bones[static_cast<size_t>(slot.data->bone)];
    batch.push_back({root * bone.world * attachment->offset, attachment->local, attachment->source,
                     tint * slot.color * attachment->color});
  }
  // No texture change follows the last batch, so it is sent here; this also leaves the shared
  // vector empty for the next call.
  flush();
}

}  // namespace skeleton
