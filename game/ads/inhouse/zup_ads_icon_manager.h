#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/routine.h"
#include "platform/engine/core/template.h"

namespace engine {
class SceneObject;
class Sprite;
}  // namespace engine

namespace JVT::Ads::CrossPromo {

class ItemIconCrossPromo;

/// A row of up to three icons of the in-house network's ads, or of fixed fallback icons
/// while the network has none ready; it is rebuilt when the first ad becomes ready.
class ZupAdsIconManager : public engine::Component {
 public:
  static constexpr std::size_t kMaxIcons = 3;

  /// Builds one item; its root carries an ItemIconCrossPromo.
  engine::Template itemPre;
  engine::Ref<engine::SceneObject> contentIcons;
  std::vector<engine::Sprite*> defaultIcons;
  /// The fallback icons' links, index for index.
  std::vector<std::string> defaultLink;
  std::vector<engine::Ref<ItemIconCrossPromo>> itemIcons;

  void OnStart() override;
  void InitListIcons();
  void Clear();
  void LoadDefault();

 private:
  engine::Routine AddAdIcons();
  ItemIconCrossPromo* AddItem(engine::Sprite* icon, std::string url);
  engine::RoutineHandle adding;
};

}  // namespace JVT::Ads::CrossPromo
