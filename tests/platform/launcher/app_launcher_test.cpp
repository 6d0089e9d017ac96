/*
 * Checks how desktop entries are found and how apps and URLs are opened, without using the real
 * desktop. Tests write entries into temp XDG folders and fake programs into a temp PATH, call the
 * launcher, then read back the arguments the fake recorded. The environment belongs to the whole
 * process, so it is saved before each test and put back after it.
 */
#include "platform/launcher/app_launcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;

/// XDG folders and a PATH of fake launchers in a temp folder; each fake writes the
/// arguments it was given, one a line, to "<name>.args".
class AppLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
      const char* value = std::getenv(name);
      // The value is copied, since setenv below may invalidate the pointer getenv gave. nullopt
      // marks a variable that was not set, which differs from an empty one.
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("XDG_DATA_HOME", (folder.path / "home").c_str(), 1);
    setenv("XDG_DATA_DIRS", ((folder.path / "local").string() + ":" + (folder.path / "system").string()).c_str(), 1);
    // PATH holds this one folder, so a program the test did not fake cannot be found by name.
    setenv("PATH", (folder.path / "bin").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

  void FakeProgram(const std::string& name) {
    // The format is reused for each argument, so `launch` and `/a b` give two lines, and a space
    // inside an argument does not split it.
    const fs::path program =
        folder.Write("bin/" + name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" +
                                        (folder.path / (name + ".args")).string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
  }
  // Gives nullopt when the program never ran. The wait comes first because the fake writes its
  // file from its own process, perhaps after the launch call has returned.
  std::optional<std::string> ArgumentsOf(const std::string& name) {
    AppLauncher::WaitForStarted();
    if (!fs::exists(folder.path / (name + ".args"))) return std::nullopt;
    std::ifstream in(folder.path / (name + ".args"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Entry(const std::string& folderName, const std::string& id, const std::string& extra = "") {
    return folder.Write(folderName + "/applications/" + id + ".desktop",
                        "[Desktop Entry]\nType=Application\nName=Game\nExec=game\n" + extra);
  }

  engine::TempFolder folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(AppLauncherTest, AnEntryIsFoundInTheFirstFolderThatHasItAndAHiddenOneCountsAsNone) {
  Entry("system", "org.pimbo.Ocean");
  const fs::path local = Entry("local", "org.pimbo.Ocean");
  EXPECT_EQ(AppLauncher::FindDesktopEntry("org.pimbo.Ocean"), local);
  // The home folder is searched first, and its hidden entry ends the search: the usable entries in
  // local and system are not tried.
  Entry("home", "org.pimbo.Ocean", "Hidden=true\n");
  EXPECT_FALSE(AppLauncher::IsInstalled("org.pimbo.Ocean"));
  EXPECT_FALSE(AppLauncher::IsInstalled("org.pimbo.Animals"));
}

TEST_F(AppLauncherTest, IdsThatCouldNameAnotherFileAreRefused) {
  Entry("home", "game");
  // The "game" entry exists, so a path such as "../applications/game" would reach a real file if
  // it were joined unchecked.
  for (const char* id : {"", "../applications/game", "-game", ".game", "a/b", "a b", "game\n"})
    EXPECT_FALSE(AppLauncher::IsInstalled(id)) << id;
  EXPECT_TRUE(AppLauncher::IsInstalled("game"));
}

TEST_F(AppLauncherTest, LaunchingGoesThroughGioWithTheEntryElseGtkLaunchWithTheId) {
  const fs::path entry = Entry("system", "org.pimbo.Ocean");
  FakeProgram("gtk-launch");
  EXPECT_TRUE(AppLauncher::Launch("org.pimbo.Ocean"));
  EXPECT_EQ(ArgumentsOf("gtk-launch"), "org.pimbo.Ocean\n");
  // gtk-launch is still on the PATH, so this shows that gio is preferred when both are there.
  FakeProgram("gio");
  EXPECT_TRUE(AppLauncher::Launch("org.pimbo.Ocean"));
  EXPECT_EQ(ArgumentsOf("gio"), "launch\n" + entry.string() + "\n");
  EXPECT_FALSE(AppLauncher::Launch("org.pimbo.Animals"));
}

TEST_F(AppLauncherTest, OnlyHttpsUrlsAreOpenedEachAsOneArgument) {
  FakeProgram("xdg-open");
  // The `&`, `$(reboot)` and `;` must arrive unchanged, which they would not if a shell read the
  // URL.
  const std::string url = "https://store.example.invalid/store/apps/details?id=org.pimbo.Ocean&x=$(reboot);";
  EXPECT_TRUE(AppLauncher::OpenUrl(url));
  EXPECT_EQ(ArgumentsOf("xdg-open"), url + "\n");
  for (const char* refused : {"http://example.invalid/", "file:///etc/passwd", "javascript:alert(1)",
                              "https://", "https:///path", "https://a b", "https://a\n-b", "--help", ""}) {
    EXPECT_FALSE(AppLauncher::OpenUrl(refused)) << refused;
  }
}

TEST_F(AppLauncherTest, AMissingProgramIsAFailureNotACrash) {
  // No fake was written, so the PATH has no program to start.
  EXPECT_FALSE(AppLauncher::OpenUrl("https://example.invalid/"));
  Entry("home", "game");
  EXPECT_FALSE(AppLauncher::Launch("game"));
}

}  // namespace
}  // namespace launcher
