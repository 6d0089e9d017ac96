/*
 * Starts other programs and opens web pages from a desktop session. Launch and OpenUrl check their
 * input, through FindDesktopEntry or IsOpenableUrl, then hand Spawn an argument list. Spawn
 * records the child in started after taking out those that ended; WaitForStarted blocks on the
 * rest. A true result means that the helper program started, not that the application or page
 * appeared.
 */
#include "platform/launcher/app_launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace launcher {
namespace {

std::vector<pid_t> started;

/// Collects the programs that ended, so none is left a zombie for long.
void ReapEnded() {
  // waitpid with WNOHANG gives 0 only while the child still runs. Its pid, or -1 when it cannot be
  // waited for, drops the entry.
  std::erase_if(started, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// argv holds pointers into arguments, which must contain at least the program name. posix_spawnp
// looks that name up in PATH and returns an error number instead of setting errno.
bool Spawn(const std::vector<std::string>& arguments) {
  ReapEnded();
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The started program must not read the game's own input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) return false;
  started.push_back(pid);
  return true;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::vector<std::filesystem::path> ApplicationFolders() {
  std::vector<std::filesystem::path> folders;
  std::string dataHome = Environment("XDG_DATA_HOME");
  if (dataHome.empty() && !Environment("HOME").empty()) dataHome = Environment("HOME") + "/.local/share";
  if (!dataHome.empty()) folders.push_back(std::filesystem::path(dataHome) / "applications");
  std::string dataDirs = Environment("XDG_DATA_DIRS");
  if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
  // Empty parts are skipped: "/a::/b" gives /a/applications and /b/applications. After the last
  // part, end + 1 passes the size and ends the loop.
  for (std::size_t start = 0; start <= dataDirs.size();) {
    std::size_t end = dataDirs.find(':', start);
    if (end == std::string::npos) end = dataDirs.size();
    if (end > start)
      folders.push_back(std::filesystem::path(dataDirs.substr(start, end - start)) / "applications");
    start = end + 1;
  }
  return folders;
}

/// An entry whose [Desktop Entry] group says Hidden=true was deleted by the user.
bool IsHidden(const std::filesystem::path& entry) {
  std::ifstream in(entry);
  bool inMainGroup = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("[")) inMainGroup = line == "[Desktop Entry]";
    if (inMainGroup && line == "Hidden=true") return true;
  }
  return false;
}

bool IsAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool AppLauncher::IsValidAppId(std::string_view appId) {
  // No '/' can pass, so the id stays a single file name inside the folder, and it cannot start
  // with '-', which a launcher could read as an option.
  if (appId.empty() || appId.size() > 255 || !IsAsciiAlphanumeric(appId.front())) return false;
  for (char c : appId) {
    if (!IsAsciiAlphanumeric(c) && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

std::optional<std::filesystem::path> AppLauncher::FindDesktopEntry(std::string_view appId) {
  if (!IsValidAppId(appId)) return std::nullopt;
  const std::string fileName = std::string(appId) + ".desktop";
  for (const std::filesystem::path& folder : ApplicationFolders()) {
    const std::filesystem::path entry = folder / fileName;
    std::error_code error;
    // The first folder that has the entry decides, as for the desktop's own menus.
    if (!std::filesystem::exists(entry, error)) continue;
    // A hidden entry ends the search, so Hidden=true in the user's own folder also masks a
    // system-wide entry of the same name.
    if (!std::filesystem::is_regular_file(entry, error) || IsHidden(entry)) return std::nullopt;
    return entry;
  }
  return std::nullopt;
}

bool AppLauncher::Launch(std::string_view appId) {
  std::optional<std::filesystem::path> entry = FindDesktopEntry(appId);
  if (!entry) return false;
  // gtk-launch is tried only when gio could not be started; a gio that starts and then fails still
  // counts as success.
  return Spawn({"gio", "launch", entry->string()}) || Spawn({"gtk-launch", std::string(appId)});
}

bool AppLauncher::IsOpenableUrl(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() > 2048 || !url.starts_with(scheme)) return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  const std::string_view rest = url.substr(scheme.size());
  const std::size_t hostEnd = rest.find_first_of("/?#");
  return hostEnd != 0 && !rest.empty();
}

bool AppLauncher::OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) return false;
  return Spawn({"xdg-open", std::string(url)});
}

void AppLauncher::WaitForStarted() {
  for (pid_t pid : started) ::waitpid(pid, nullptr, 0);
  started.clear();
}

}  // namespace launcher
