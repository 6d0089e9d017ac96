#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/resources/asset.h"
#include "platform/engine/resources/asset_traits.h"
#include "platform/skeleton/animation.h"

namespace engine {
class Sprite;
}

namespace skeleton {

/// A bone's setup pose, relative to its parent (skeleton units, y up, degrees counter-clockwise).
struct BoneData {
  std::string name;
  /// Index of the parent in SkeletonData::bones; -1 for the root. Parents come before children.
  int parent = -1;
  engine::Vec2 position;
  float rotation = 0;
  engine::Vec2 scale{1, 1};
};

/// A place in the draw order that shows one attachment at a time on its bone.
struct SlotData {
  std::string name;
  int bone = 0;
  engine::Color color;
  /// The attachment shown in the setup pose; empty for none.
  std::string attachment;
};

/// A picture on a bone: a rectangle of a sprite's texture, drawn into `local` (attachment space)
/// placed on the bone by `offset`.
struct RegionAttachment {
  std::string name;
  engine::Sprite* sprite = nullptr;
  /// Texture pixels, origin top left.
  engine::Rect source;
  /// Where the pixels land, in the attachment's own space (skeleton units, y up).
  engine::Rect local;
  engine::Affine2 offset;
  engine::Color color;
};

/// Named attachments per slot. Looking an attachment up tries the skeleton's skin first,
/// then the skin called "default".
struct Skin {
  struct Entry {
    int slot = 0;
    RegionAttachment attachment;
  };
  std::string name;
  std::vector<Entry> entries;

  const RegionAttachment* Find(int slot, std::string_view attachment) const;
};

/// Everything shared by the skeletons of one kind: bones, slots in draw order, skins and
/// animations. Read from a ".skeleton.json" file (docs/skeleton_format.md) by Resources or
/// SkeletonJson.
class SkeletonData : public engine::Asset {
 public:
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<Skin> skins;
  std::vector<Animation> animations;

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;
};

}  // namespace skeleton

namespace engine {

class AssetContext;

template <>
struct AssetTraits<skeleton::SkeletonData> {
  static constexpr std::string_view kExtension = ".skeleton.json";
  /// The format of docs/skeleton_format.md; pictures load through Resources.
  static bool Read(skeleton::SkeletonData& data, const nlohmann::json& json, AssetContext& context);
};

}  // namespace engine
