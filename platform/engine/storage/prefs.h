#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// One stored preference, as the data inspector lists it.
struct PrefEntry {
  std::string key;
  std::variant<int, std::string> value;
};

/// The persistent preference store: integers and strings by key, in one SQLite table.
/// A key holds one value of one kind; setting the other kind replaces it. Every write is
/// on disk when the call returns. Until Open is called (tests, tools) the store lives in memory.
/// Main thread only.
class Prefs {
 public:
  /// Opens (or creates) the store file. A file that is not a sound store (an empty or cut-short
  /// one too) is moved aside under a new name and the store starts empty. A sound store that
  /// cannot be written (a full disk, a read-only folder) is read into memory for the run; when
  /// a file cannot be moved aside, or what stands at path is no regular file (a folder, a named
  /// pipe), the store runs in memory. Either way nothing there is touched. Returns true when
  /// the store is backed by the file.
  static bool Open(const std::filesystem::path& path);
  /// Opens an existing store file to read it and nothing else: no file is created, changed or
  /// moved aside, and writes fail with an error line. False, with the reason in `why`, when
  /// the file cannot be read as a store.
  static bool OpenReadOnly(const std::filesystem::path& path, std::string& why);
  /// Closes the store file; later calls use a fresh in-memory store.
  static void Close();

  /// The integer under key, or defaultValue when the key is absent or holds a string.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  /// The string under key, or defaultValue when the key is absent or holds an integer.
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  /// Every key with its value, sorted by key.
  static std::vector<PrefEntry> Keys();
};

}  // namespace engine
