/*
 * Gathers facts about a Linux machine from system files and uname, reading each on first request
 * and keeping it in the engine context. System files are looked up below a replaceable root, while
 * uname always describes the running kernel. The unique id prefers the system's machine id and
 * falls back to a random one kept in the persistent data folder, so asking for it can create that
 * folder and a file in it.
 */
#include "platform/engine/device/device.h"

#include <sys/utsname.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>

#include "platform/engine/core/log.h"
#include "platform/engine/device/application.h"
#include "platform/engine/device/device_state.h"
#include "platform/engine/device/sha256.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {

// Changing the salt changes every player's id, which the ad server would see as new devices.
constexpr std::string_view kIdSalt = "pimbo device id v1:";

DeviceState& State() {
  return *EngineContext::Current().device;
}

// Blank text returns early because substr would throw on npos. For "  ab\n" the first kept index
// is 2 and the last 3, which gives a length of 2.
std::string Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

// No value means that no line could be read, as with a missing or empty file. A blank first line
// gives an empty string instead, so callers check for both.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  return Trimmed(line);
}

// The path must be relative: joining an absolute one would discard the root.
std::filesystem::path SystemFile(std::string_view path) {
  return State().systemRoot / path;
}

// A machine id is 32 lowercase hex digits; anything else ("uninitialized" during first boot)
// is not an id to build on.
bool IsMachineId(const std::string& text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Four 32-bit draws, each zero-padded to eight hex digits, make the 32 characters IsMachineId
// accepts. Without the padding a small draw would shorten the id.
std::string RandomMachineId() {
  std::random_device device;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    // Eight digits and the terminating null.
    std::array<char, 9> part{};
    std::snprintf(part.data(), part.size(), "%08x", static_cast<unsigned>(device()));
    id += part.data();
  }
  return id;
}

// A stored line that fails IsMachineId is overwritten with a new id. When writing fails the new id
// is still returned, and UniqueId keeps its hash for the rest of the run.
std::string StoredMachineId() {
  std::filesystem::path file = Application::PersistentDataPath() / Device::kStoredIdFileName;
  if (auto stored = ReadFirstLine(file); stored && IsMachineId(*stored)) return *stored;
  std::string id = RandomMachineId();
  std::ofstream out(file, std::ios::trunc);
  out << id << '\n';
  // The stream buffers its output, so a failed write may only show once it is flushed.
  if (!out.flush())
    Log::Warning("Device: cannot keep the device id in " + file.string() + "; it will change next run");
  return id;
}

std::string MachineId() {
  for (std::string_view path : {"etc/machine-id", "var/lib/dbus/machine-id"}) {
    if (auto id = ReadFirstLine(SystemFile(path)); id && IsMachineId(*id)) return *id;
  }
  return StoredMachineId();
}

// os-release values follow shell quoting: "double" (with \" \\ \$ \` escapes), 'single' or bare.
std::string Unquoted(const std::string& value) {
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
    return value.substr(1, value.size() - 2);
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
  std::string result;
  for (size_t i = 1; i + 1 < value.size(); ++i) {
    // Drops the backslash and keeps the character after it. The bound leaves a backslash right
    // before the closing quote as it is, so the quote is never copied.
    if (value[i] == '\\' && i + 2 < value.size()) ++i;
    result.push_back(value[i]);
  }
  return result;
}

// A file without the entry is passed over for the next one; 12 is the length of "PRETTY_NAME=".
std::string PrettyName() {
  for (std::string_view path : {"etc/os-release", "usr/lib/os-release"}) {
    std::ifstream in(SystemFile(path));
    std::string line;
    while (std::getline(in, line)) {
      line = Trimmed(line);
      if (line.starts_with("PRETTY_NAME=")) return Unquoted(line.substr(12));
    }
  }
  return {};
}

std::string KernelRelease() {
  utsname names{};
  if (uname(&names) != 0) return {};
  return names.release;
}

std::string ReadModel() {
  // Boards sold without a product name carry the maker's placeholder.
  constexpr std::array<std::string_view, 4> kPlaceholders = {"To Be Filled By O.E.M.", "System Product Name",
                                                             "Default string", "Not Applicable"};
  std::optional<std::string> name = ReadFirstLine(SystemFile("sys/class/dmi/id/product_name"));
  if (!name || name->empty()) return "Desktop PC";
  for (std::string_view placeholder : kPlaceholders) {
    if (*name == placeholder) return "Desktop PC";
  }
  return *name;
}

std::string ReadOperatingSystem() {
  std::string pretty = PrettyName();
  std::string kernel = "Linux " + KernelRelease();
  return pretty.empty() ? kernel : pretty + ", " + kernel;
}

}  // namespace

const std::string& Device::UniqueId() {
  DeviceState& state = State();
  // Salt first, then machine id: swapping them would change every id just as a new salt would.
  if (!state.uniqueId) state.uniqueId = Sha256::HexHash(std::string(kIdSalt) + MachineId());
  return *state.uniqueId;
}

const std::string& Device::Model() {
  DeviceState& state = State();
  if (!state.model) state.model = ReadModel();
  return *state.model;
}

std::string_view Device::TypeName(DeviceType type) {
  switch (type) {
    case DeviceType::Unknown:
      return "Unknown";
    case DeviceType::Handheld:
      return "Handheld";
    case DeviceType::Console:
      return "Console";
    case DeviceType::Desktop:
      return "Desktop";
  }
  // Reached only by a value outside the enumeration, such as one made by a cast.
  return "Unknown";
}

const std::string& Device::OperatingSystem() {
  DeviceState& state = State();
  if (!state.operatingSystem) state.operatingSystem = ReadOperatingSystem();
  return *state.operatingSystem;
}

void Device::SetSystemRoot(const std::filesystem::path& root) {
  // Replacing the whole state empties the kept answers, so references returned earlier must not be
  // used afterwards.
  State() = DeviceState{root};
}

}  // namespace engine
