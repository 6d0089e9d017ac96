#pragma once

// The fonts opened so far, held by the engine context. Engine-internal.
#include <map>
#include <utility>

namespace engine {

struct FontFace;

struct FontLibraryState {
  std::map<std::pair<int, bool>, FontFace*> fonts;  // by pixel size and boldness; null where missing
  bool missingReported = false;
};

}  // namespace engine
