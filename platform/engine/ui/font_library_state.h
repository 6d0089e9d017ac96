#pragma once

// The fonts opened so far, held by the engine context. Engine-internal.
#include <map>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontLibraryState {
  std::map<std::pair<int, bool>, TTF_Font*> fonts;  // by pixel size and boldness; null where missing
  bool missingReported = false;
};

}  // namespace engine
