#pragma once

// The resource cache, held by the engine context. Engine-internal.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/engine/resources/asset.h"

namespace engine {

struct CachedAsset {
  std::unique_ptr<Asset> asset;
  // A file that failed to read stays here, so it logs once, and so any asset that took a
  // pointer to it through a cycle before it failed still points at live memory.
  bool failed = false;
};

struct ResourcesState {
  std::filesystem::path contentRoot;
  std::filesystem::path settingsOverride;
  std::map<std::pair<std::type_index, std::string>, CachedAsset> cache;
  bool missingRootReported = false;
};

}  // namespace engine
