#pragma once

#include <filesystem>

namespace engine {

enum class RuntimePlatform { LinuxDesktop, Android, Ios };

/// Facts about the running program and the folders it may use. Main thread only.
class Application {
 public:
  /// Where the program keeps what it writes (preferences, saved data, downloads). Set from
  /// --data-dir; by default $XDG_DATA_HOME/pimbo, else ~/.local/share/pimbo. Created on first use.
  static const std::filesystem::path& PersistentDataPath();
  static void SetPersistentDataPath(const std::filesystem::path& path);
  /// $XDG_DATA_HOME/pimbo, else ~/.local/share/pimbo; only named, never created.
  static std::filesystem::path DefaultPersistentDataPath();

  /// The installed program's data folder: the parent of the content root. Empty when no
  /// content root is set.
  static std::filesystem::path DataPath();

  static RuntimePlatform Platform() { return RuntimePlatform::LinuxDesktop; }
  static bool IsAndroid() { return Platform() == RuntimePlatform::Android; }
  /// There is no editor: content is built ahead and the program always runs as a player.
  static bool IsEditor() { return false; }

  /// Frames per second the main loop aims for; 60 until set.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
