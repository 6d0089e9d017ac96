#include "game/common/packaged_templates.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace JVT::Common {
namespace {

// A deque keeps the templates in place as more are added: callers hold pointers to them.
std::deque<engine::Template>& Shelf() {
  static std::deque<engine::Template> templates;
  return templates;
}

}  // namespace

void PackagedTemplates::Register(engine::Template objectTemplate) {
  auto& shelf = Shelf();
  auto same = std::find_if(shelf.begin(), shelf.end(),
                           [&](const engine::Template& t) { return t.name == objectTemplate.name; });
  if (same != shelf.end()) {
    same->build = std::move(objectTemplate.build);
    return;
  }
  shelf.push_back(std::move(objectTemplate));
}

const engine::Template* PackagedTemplates::Find(std::string_view name) {
  for (const engine::Template& t : Shelf()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

void PackagedTemplates::Clear() {
  Shelf().clear();
}

}  // namespace JVT::Common
