#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/render/renderer.h"

/// What the command line asked for.
struct ProgramOptions {
  bool headless = false;
  bool drawEveryFrame = false;
  std::string script;  // a file, or "-" for standard input; empty for none
  std::filesystem::path recordDir;
  uint64_t seed = 1;
  std::filesystem::path dataDir;
  std::filesystem::path settingsDir;
  std::filesystem::path contentDir;
  int width = 1280;
  int height = 720;
  engine::RendererChoice renderer = engine::RendererChoice::Auto;
  std::string scene;
  std::string theme;
  std::optional<int> level;
  bool verbose = false;
};
