#pragma once

#include <filesystem>

/// Where the program's own files stand, found from the program's location so that one build
/// runs both from its build tree (<build>/app/pimbo beside <build>/content) and installed
/// under any prefix (<prefix>/bin/pimbo beside <prefix>/share/pimbo/content).
class InstallLayout {
 public:
  /// The folder that holds the running program.
  static std::filesystem::path ProgramFolder();
  /// The content root that belongs to the program; empty when there is none.
  static std::filesystem::path ContentRoot();
};
