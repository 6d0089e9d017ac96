#pragma once

#include <string_view>

#include "platform/engine/core/template.h"

namespace JVT::Common {

/// The screen templates the game ships, found by name as packaged assets are. Each
/// screen registers its builder once at start-up; LoadSource hands it out.
class PackagedTemplates {
 public:
  /// Adds the template, or replaces the one of the same name.
  static void Register(engine::Template objectTemplate);
  /// The template called name, or null when none was registered.
  static const engine::Template* Find(std::string_view name);
  static void Clear();
};

}  // namespace JVT::Common
