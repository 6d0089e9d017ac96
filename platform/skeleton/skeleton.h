#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/skeleton/skeleton_data.h"

namespace skeleton {

/// A bone's pose: local values relative to its parent, and the world transform made from them
/// by Skeleton::UpdateWorldTransform (skeleton space, the root's parent being the identity).
struct Bone {
  const BoneData* data = nullptr;
  engine::Vec2 position;
  float rotation = 0;
  engine::Vec2 scale{1, 1};
  engine::Affine2 world;
};

/// What a slot shows now: its colour and attachment.
struct Slot {
  const SlotData* data = nullptr;
  engine::Color color;
  /// Null when the slot shows nothing, or when no skin holds an attachment of that name.
  const RegionAttachment* attachment = nullptr;
  std::string attachmentName;
};

/// One posed instance of a SkeletonData, which must outlive it.
class Skeleton {
 public:
  explicit Skeleton(const SkeletonData& data);

  const SkeletonData& Data() const { return *data; }
  std::vector<Bone>& Bones() { return bones; }
  const std::vector<Bone>& Bones() const { return bones; }
  /// In draw order, first drawn first.
  std::vector<Slot>& Slots() { return slots; }
  const std::vector<Slot>& Slots() const { return slots; }
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);

  /// Computes every bone's world transform from the local poses, parents first.
  void UpdateWorldTransform();
  void SetToSetupPose();
  void SetBonesToSetupPose();
  /// Colours and attachments back to the setup pose's, looked up in the current skin.
  void SetSlotsToSetupPose();

  /// Switches skin; each slot then shows the new skin's attachment of the name it showed.
  /// False (and no change) when the data has no skin of that name.
  bool SetSkin(std::string_view name);
  /// The current skin; null until one is set (only "default" is then looked in).
  const Skin* GetSkin() const { return skin; }
  /// Shows the named attachment in the slot (empty: none), looked up in the current skin,
  /// then the default one.
  void SetAttachment(int slot, std::string_view attachment);
  const RegionAttachment* FindAttachment(int slot, std::string_view name) const;

 private:
  const SkeletonData* data;
  const Skin* skin = nullptr;
  const Skin* defaultSkin = nullptr;
  std::vector<Bone> bones;
  std::vector<Slot> slots;
};

}  // namespace skeleton
