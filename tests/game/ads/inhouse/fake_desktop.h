#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/launcher/app_launcher.h"

namespace JVT::Ads {

/// A desktop of the test's own: XDG application folders in `folder` and fake `xdg-open`,
/// `gio` and `gtk-launch` first on PATH, each adding "<program> <arguments>" as a line to one
/// list, so a test reads what the game opened or started, in order. The environment comes
/// back as it was when the desktop goes.
class FakeDesktop {
 public:
  explicit FakeDesktop(std::filesystem::path folder_) : folder(std::move(folder_)) {
    for (const char* name : {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
      const char* value = std::getenv(name);
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::filesystem::create_directories(folder / "bin");
    for (const char* program : {"xdg-open", "gio", "gtk-launch"}) {
      const std::filesystem::path file = folder / "bin" / program;
      std::ofstream(file) << "#!/bin/sh\necho \"" << program << " $*\" >> '" << List().string() << "'\n";
      std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
    setenv("XDG_DATA_DIRS", (folder / "system").c_str(), 1);
    const char* path = std::getenv("PATH");
    setenv("PATH", ((folder / "bin").string() + ":" + (path ? path : "")).c_str(), 1);
  }
  ~FakeDesktop() {
    launcher::AppLauncher::WaitForStarted();
    for (const auto& [name, value] : saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  FakeDesktop(const FakeDesktop&) = delete;
  FakeDesktop& operator=(const FakeDesktop&) = delete;

  /// Installs the app: its desktop entry in the user's application folder.
  std::filesystem::path Install(const std::string& appId) const {
    const std::filesystem::path entry = folder / "home/applications" / (appId + ".desktop");
    std::filesystem::create_directories(entry.parent_path());
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=" << appId << "\nExec=true\n";
    return entry;
  }
  /// What was opened or started so far, a line each.
  std::string Opened() const {
    launcher::AppLauncher::WaitForStarted();
    std::ifstream in(List());
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  std::filesystem::path List() const { return folder / "opened.txt"; }

  std::filesystem::path folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace JVT::Ads
