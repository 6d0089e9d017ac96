/*
 * Finds a skeleton's parts by name and fills the asset from its JSON. The lookups scan in order
 * and give an index or a pointer into the data's own vectors, with -1 or null for no match. The
 * asset reader leaves the parsing to SkeletonJson and takes over its result only when the whole
 * document was read.
 */
#include "platform/skeleton/skeleton_data.h"

#include <algorithm>

#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/asset_context.h"
#include "platform/engine/resources/resources.h"
#include "platform/skeleton/skeleton_json.h"

namespace skeleton {
namespace {

// Names match exactly, case included, and the first of two equal names wins.
template <typename T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
  auto found = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace

const RegionAttachment* Skin::Find(int slot, std::string_view attachment) const {
  for (const Entry& entry : entries) {
    // The pointer leads into `entries`, so it lasts only until that vector changes.
    if (entry.slot == slot && entry.attachment.name == attachment) return &entry.attachment;
  }
  return nullptr;
}

int SkeletonData::FindBone(std::string_view name) const {
  return IndexByName(bones, name);
}

int SkeletonData::FindSlot(std::string_view name) const {
  return IndexByName(slots, name);
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  int index = IndexByName(skins, name);
  return index < 0 ? nullptr : &skins[static_cast<size_t>(index)];
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  int index = IndexByName(animations, name);
  return index < 0 ? nullptr : &animations[static_cast<size_t>(index)];
}

}  // namespace skeleton

namespace engine {

bool AssetTraits<skeleton::SkeletonData>::Read(skeleton::SkeletonData& data, const nlohmann::json& json,
                                               AssetContext& context) {
  skeleton::Result<skeleton::SkeletonData> read = skeleton::SkeletonJson::Read(
      json, "", [](const std::string& path) { return Resources::Load<Sprite>(path); });
  if (!read) {
    // `data` has not been touched yet, so a failed read leaves it as it was.
    context.Fail(read.Error());
    return false;
  }
  // Only a whole skeleton (the file path leads the context's error line already) replaces the empty one: the
  // asset keeps its own name and path.
  std::string name = std::move(data.name), path = std::move(data.path);
  // This assigns the Asset base as well, which is why the name and path were set aside first.
  data = std::move(read).Value();
  data.name = std::move(name);
  data.path = std::move(path);
  return true;
}

}  // namespace engine
