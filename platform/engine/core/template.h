#pragma once

#include <functional>
#include <string>

namespace engine {

class SceneObject;

/// A named builder of a hierarchy ("object template"): Build makes the objects
/// under `parent` and returns the root it made. Use World::Instantiate so that the
/// new components wake together once the whole hierarchy exists.
struct Template {
  std::string name;
  std::function<SceneObject*(SceneObject* parent)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
