/*
 * Finds test drawings in the source tree and turns them into square images, so the tests work on
 * real SVG input.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "tools/content_build/image.h"
#include "tools/content_build/svg_renderer.h"

namespace content_build::testing {

inline std::string FixturePath(const std::string& name) {
  return std::string(PIMBO_SOURCE_DIR) + "/tests/fixtures/content/" + name;
}

inline std::string ReadFixture(const std::string& name) {
  // A file that cannot be opened gives an empty string here, not an error.
  std::ifstream in(FixturePath(name));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline Image RenderFixture(const std::string& name, int size = 1024) {
  return SvgRenderer::Render(ReadFixture(name), name, size, size).value();
}

}  // namespace content_build::testing
