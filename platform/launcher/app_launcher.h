#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace launcher {

/// Other programs of the desktop: whether an application is installed, starting it, and
/// opening a web page in the user's browser. An application is known by its desktop entry
/// id ("org.example.Game", the entry file "org.example.Game.desktop" in an XDG application
/// folder). Programs are started without a shell, from an argument list, and are never
/// waited for; their exit is collected on later calls. Main thread only.
class AppLauncher {
 public:
  /// A desktop entry id: letters, digits, '.', '_' and '-', starting with a letter or digit.
  static bool IsValidAppId(std::string_view appId);

  /// The entry file of appId: the first "<appId>.desktop" in $XDG_DATA_HOME/applications,
  /// then in the applications folder of each of $XDG_DATA_DIRS (by default ~/.local/share,
  /// then /usr/local/share and /usr/share). An entry marked Hidden counts as none. Nothing
  /// for an id that is not valid.
  static std::optional<std::filesystem::path> FindDesktopEntry(std::string_view appId);
  static bool IsInstalled(std::string_view appId) { return FindDesktopEntry(appId).has_value(); }

  /// Starts the installed application through the desktop's launcher: `gio launch ENTRY`,
  /// else `gtk-launch ID`. False when it is not installed or neither could be started.
  static bool Launch(std::string_view appId);

  /// Whether OpenUrl takes url: an absolute "https:" URL with a host, without spaces or
  /// control characters. A URL from a server is outside input: nothing else is opened.
  static bool IsOpenableUrl(std::string_view url);
  /// Opens url with `xdg-open URL`, the URL as its one argument. False when the URL is not
  /// openable or xdg-open could not be started.
  static bool OpenUrl(std::string_view url);

  /// Waits for every program started so far to end. For tests and tools, never a frame.
  static void WaitForStarted();
};

}  // namespace launcher
