/*
 * Keeps the live pose of one skeleton beside the shared data it is built from. Its bones and slots
 * run parallel to the data's arrays, so an index found in the data serves here too. Local bone
 * values are set first, and UpdateWorldTransform then turns them into matrices; slots turn
 * attachment names into pointers through the skins.
 */
#include "platform/skeleton/skeleton.h"

#include <cmath>

namespace skeleton {

// Bones and slots keep pointers into the data's vectors, so those must not be resized while the
// skeleton lives.
Skeleton::Skeleton(const SkeletonData& data_) : data(&data_), defaultSkin(data_.FindSkin("default")) {
  bones.resize(data->bones.size());
  for (size_t i = 0; i < bones.size(); ++i) bones[i].data = &data->bones[i];
  slots.resize(data->slots.size());
  for (size_t i = 0; i < slots.size(); ++i) slots[i].data = &data->slots[i];
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  int index = data->FindBone(name);
  return index < 0 ? nullptr : &bones[static_cast<size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  int index = data->FindSlot(name);
  return index < 0 ? nullptr : &slots[static_cast<size_t>(index)];
}

void Skeleton::UpdateWorldTransform() {
  // One pass is enough because a parent's index is lower than its child's: its world matrix is
  // already this pass's.
  for (Bone& bone : bones) {
    float radians = bone.rotation * engine::kDegToRad;
    float cs = std::cos(radians), sn = std::sin(radians);
    // At 90 degrees and scale (2, 1) the x axis becomes (0, 2) and the y axis (-1, 0).
    engine::Affine2 local{cs * bone.scale.x, sn * bone.scale.x, -sn * bone.scale.y,
                          cs * bone.scale.y, bone.position.x,   bone.position.y};
    int parent = bone.data->parent;
    bone.world = parent < 0 ? local : bones[static_cast<size_t>(parent)].world * local;
  }
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& bone : bones) {
    bone.position = bone.data->position;
    bone.rotation = bone.data->rotation;
    bone.scale = bone.data->scale;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i].color = slots[i].data->color;
    SetAttachment(static_cast<int>(i), slots[i].data->attachment);
  }
}

bool Skeleton::SetSkin(std::string_view name) {
  const Skin* found = data->FindSkin(name);
  if (found == nullptr) return false;
  skin = found;
  for (size_t i = 0; i < slots.size(); ++i) {
    // A copy, so that the name passed on is not a view of the string SetAttachment assigns to.
    std::string shown = slots[i].attachmentName;
    SetAttachment(static_cast<int>(i), shown);
  }
  return true;
}

const RegionAttachment* Skeleton::FindAttachment(int slot, std::string_view name) const {
  if (name.empty()) return nullptr;
  if (skin != nullptr) {
    if (const RegionAttachment* found = skin->Find(slot, name)) return found;
  }
  return defaultSkin != nullptr ? defaultSkin->Find(slot, name) : nullptr;
}

void Skeleton::SetAttachment(int slot, std::string_view attachment) {
  Slot& target = slots[static_cast<size_t>(slot)];
  // The name stays even when the lookup gives null, so a later SetSkin can still find it.
  target.attachmentName = attachment;
  target.attachment = FindAttachment(slot, attachment);
}

}  // namespace skeleton
