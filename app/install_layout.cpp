/*
 * Finds the running program through Linux's /proc/self/exe link, then tries the content folder of
 * a build tree before that of an installation; a folder counts only if it holds ThemesData, and
 * failure gives an empty path.
 */
#include "app/install_layout.h"

#include <system_error>

namespace fs = std::filesystem;

fs::path InstallLayout::ProgramFolder() {
  std::error_code error;
  fs::path program = fs::canonical("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
}

fs::path InstallLayout::ContentRoot() {
  const fs::path folder = ProgramFolder();
  if (folder.empty()) return {};
  for (const fs::path& candidate :
       {folder.parent_path() / "content", folder.parent_path() / "share/pimbo/content"}) {
    std::error_code error;
    if (fs::is_directory(candidate / "ThemesData", error)) return candidate;
  }
  return {};
}
