#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/common/data_file.h"
#include "game/common/expected.h"
#include "game/stickers/binary_data.h"
#include "platform/engine/core/log.h"

/// A record that knows its file form.
template <typename T>
concept SavedRecord = std::derived_from<T, BinaryData> && std::default_initializable<T> &&
    requires(const T& record, std::span<const std::uint8_t> bytes) {
  { T::FromBytes(bytes) } -> std::same_as<JVT::Common::Expected<T>>;
  { record.ToBytes() } -> std::same_as<std::vector<std::uint8_t>>;
};

/// Keeps one record of type T in the file persistent data folder + dataPath. A file that is
/// there but cannot be read as a T is moved aside, never deleted, and the record starts
/// from the default.
template <SavedRecord T>
class BinaryDataManager {
 public:
  static void SetPersistentDataPath(std::string folder) { persistentDataPath = std::move(folder); }
  /// The file below the persistent data folder, beginning with "/".
  static void SetDataPath(std::string path) { dataPath = std::move(path); }
  static std::filesystem::path FilePath() { return persistentDataPath + dataPath; }

  /// The stored record; a missing or unreadable file is replaced by the default record.
  static T LoadData() {
    if (persistentDataPath.empty()) {
      engine::Log::Error("Saved data cannot be read: the persistent data folder is not set");
      return DefaultRecord();
    }
    const std::filesystem::path path = FilePath();
    if (!JVT::Common::DataFile::Exists(path)) return SetupDefaultData();
    JVT::Common::Expected<T> record = ReadRecord(path);
    if (record) return std::move(record).Value();
    JVT::Common::Expected<std::filesystem::path> aside = JVT::Common::DataFile::MoveAside(path);
    if (!aside) {
      // Writing the default here would lose the only copy of what the player had.
      engine::Log::Error("Saved data " + path.string() + " is unreadable (" + record.Error() +
                         ") and could not be moved aside (" + aside.Error() + "); starting from the default");
      return DefaultRecord();
    }
    engine::Log::Error("Saved data " + path.string() + " is unreadable (" + record.Error() +
                       "); kept it as " + aside->string() + " and started from the default");
    return SetupDefaultData();
  }

  /// Writes a new default record to the file and returns it.
  static T SetupDefaultData() {
    T record = DefaultRecord();
    SaveData(record);
    return record;
  }

  /// Replaces the file with data; false, with an error line, when it could not be written.
  static bool SaveData(const T& data) {
    if (persistentDataPath.empty()) {
      engine::Log::Error("Saved data cannot be written: the persistent data folder is not set");
      return false;
    }
    const std::filesystem::path path = FilePath();
    if (auto written = JVT::Common::DataFile::WriteAtomically(path, data.ToBytes()); !written) {
      engine::Log::Error("Could not save " + path.string() + ": " + written.Error());
      return false;
    }
    return true;
  }

 private:
  static T DefaultRecord() {
    T record;
    record.SetupDefault();
    return record;
  }

  static JVT::Common::Expected<T> ReadRecord(const std::filesystem::path& path) {
    auto bytes = JVT::Common::DataFile::Read(path);
    if (!bytes) return JVT::Common::Failure{bytes.Error()};
    return T::FromBytes(*bytes);
  }

  static inline std::string persistentDataPath;
  static inline std::string dataPath;
};
