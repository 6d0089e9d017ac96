#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

/// One icon of the fixed cross-promotion row: another app of the maker, named by its
/// desktop entry id. A tap starts that app when it is installed, else opens its store page.
class ItemCrossPromo : public engine::Component {
 public:
  /// The store's app-details page below the store's address; "{0}" is the app's id.
  static constexpr std::string_view PlayStoreUrl = "/store/apps/details?id={0}";

  engine::Ref<engine::Button> buttonIcon;
  engine::Ref<engine::Image> icon;
  /// The app's id: the shown sprite's name.
  std::string packageName;

  /// Shows img and takes its name as the app's id.
  void InitItem(engine::Sprite* img);
  void OnIconClick();
  /// The store page of packageName at the configured store; empty without a store address.
  static std::string StorePage(std::string_view packageName);

 private:
  engine::Subscription click;
};
