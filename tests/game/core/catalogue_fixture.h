#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/resources/resources.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

/// Points the content root at a copy of the good catalogue fixture, optionally with one of
/// the broken overlays laid over it, so each case shows one fault against sound content.
class CatalogueTest : public engine::WorldTest {
 protected:
  static std::filesystem::path Fixtures() {
    return std::filesystem::path(PIMBO_SOURCE_DIR) / "tests/fixtures/catalogue";
  }

  void UseGoodTree() { engine::Resources::SetContentRoot(Fixtures() / "good"); }

  void UseBrokenTree(const std::string& overlay) {
    using std::filesystem::copy_options;
    const auto options = copy_options::recursive | copy_options::overwrite_existing;
    std::filesystem::copy(Fixtures() / "good", folder.path, options);
    std::filesystem::copy(Fixtures() / "broken" / overlay, folder.path, options);
    engine::Resources::SetContentRoot(folder.path);
  }

  engine::TempFolder folder;
};
