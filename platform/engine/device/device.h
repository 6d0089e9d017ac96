#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

/// Facts about the machine, read once and kept. Screen size belongs to the renderer.
/// Main thread only.
class Device {
 public:
  /// The file in the persistent data folder that keeps the random id of a machine without one.
  static constexpr std::string_view kStoredIdFileName = "device_seed";

  /// 64 hex characters, stable across runs, specific to this program: the machine id hashed
  /// with the program's salt, so the raw machine id never leaves the machine. Without a
  /// machine id a random one is made once and kept in the persistent data folder.
  static const std::string& UniqueId();
  /// The maker's product name, or "Desktop PC".
  static const std::string& Model();
  static DeviceType Type() { return DeviceType::Desktop; }
  /// "Unknown", "Handheld", "Console" or "Desktop".
  static std::string_view TypeName(DeviceType type);
  /// The distribution's name and the kernel release, e.g. "Debian GNU/Linux 12 (bookworm), Linux 6.1.0".
  static const std::string& OperatingSystem();

  /// Reads the system files below root instead of "/" and forgets what was read. For tests.
  static void SetSystemRoot(const std::filesystem::path& root);
};

}  // namespace engine
