/*
 * Decides where the program may write and holds the main loop's target frame rate, all in the
 * engine context's application state, so a current context must exist. Setting a data path only
 * records it; the next request for the path creates the folder. After that the kept path is
 * returned without touching the disk, until another path is set.
 */
#include "platform/engine/device/application.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/engine/core/log.h"
#include "platform/engine/device/application_state.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {

ApplicationState& State() {
  return *EngineContext::Current().application;
}

// An empty HOME counts as unset. The password database comes next, and the working directory is
// the last resort.
std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
    return user->pw_dir;
  return std::filesystem::current_path();
}

}  // namespace

// The base directory rules: a relative XDG_DATA_HOME is to be ignored.
std::filesystem::path Application::DefaultPersistentDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME");
      xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "pimbo";
  }
  return HomeFolder() / ".local" / "share" / "pimbo";
}

const std::filesystem::path& Application::PersistentDataPath() {
  ApplicationState& state = State();
  if (!state.persistentDataReady) {
    // Empty means no choice was made, so setting an empty path brings the default back.
    if (state.persistentDataPath.empty()) state.persistentDataPath = DefaultPersistentDataPath();
    std::error_code error;
    std::filesystem::create_directories(state.persistentDataPath, error);
    if (error) {
      Log::Error("Application: cannot create the data folder " + state.persistentDataPath.string() + ": " +
                 error.message());
    }
    // Set even when creation failed: the error is logged once per chosen path, and callers get the
    // path either way.
    state.persistentDataReady = true;
  }
  return state.persistentDataPath;
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
  ApplicationState& state = State();
  // A relative path is resolved now, so a later change of working directory cannot move the
  // folder.
  state.persistentDataPath = path.empty() ? path : std::filesystem::absolute(path).lexically_normal();
  // "dir/" and "dir" are one folder; keep the form without the separator, as paths are joined to it.
  if (!state.persistentDataPath.has_filename())
    state.persistentDataPath = state.persistentDataPath.parent_path();
  state.persistentDataReady = false;
}

std::filesystem::path Application::DataPath() {
  return Resources::ContentRoot().parent_path();
}

int Application::TargetFrameRate() {
  return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
  State().targetFrameRate = framesPerSecond;
}

}  // namespace engine
