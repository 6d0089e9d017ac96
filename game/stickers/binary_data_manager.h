#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/common/data_file.h"
#include "game/common/expected.h"
#include "game/stickers/binary_data.h"
#include "platform/engine/core/log.h"
#include "platform/engine/storage/durable_file.h"

/// A record that knows its file form.
template <typename T>
concept SavedRecord = std::derived_from<T, BinaryData> && std::default_initializable<T> &&
    requires(const T& record, std::span<const std::uint8_t> bytes) {
  { T::FromBytes(bytes) } -> std::same_as<JVT::Common::Expected<T>>;
  { record.ToBytes() } -> std::same_as<std::vector<std::uint8_t>>;
};

/// Keeps one record of type T in the file persistent data folder + dataPath. A file that is
/// there but cannot be read as a T is moved aside, never overwritten, and the record starts
/// from the default; the first few such copies are kept. When the file can be neither read
/// nor moved aside, nothing is saved for the rest of the run: the only copy of what the
/// player had stays as it is.
template <SavedRecord T>
class BinaryDataManager {
 public:
  /// How many unreadable files are kept beside the file: the oldest, which are the likeliest
  /// to hold what the player had before things went wrong.
  static constexpr int kKeptUnreadableCopies = 5;

  static void SetPersistentDataPath(std::string folder) { persistentDataPath = std::move(folder); }
  /// The file below the persistent data folder, beginning with "/".
  static void SetDataPath(std::string path) { dataPath = std::move(path); }
  static std::filesystem::path FilePath() { return persistentDataPath + dataPath; }

  /// The stored record; a missing or unreadable file is replaced by the default record.
  static T LoadData() {
    saving = true;
    if (persistentDataPath.empty()) {
      engine::Log::Error("Saved data cannot be read: the persistent data folder is not set");
      return DefaultRecord();
    }
    const std::filesystem::path path = FilePath();
    if (!JVT::Common::DataFile::Exists(path)) return SetupDefaultData();
    JVT::Common::Expected<T> record = ReadRecord(path);
    if (record) return std::move(record).Value();
    if (!SetAside(path, record.Error())) {
      saving = false;
      return DefaultRecord();
    }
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
    if (!saving) {
      engine::Log::Debug("Saved data " + path.string() +
                         " is kept as it was found; nothing is saved this run");
      return false;
    }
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

  /// Clears the path of an unreadable file, keeping it while fewer than the limit are kept.
  /// False, with an error line, when the file is still there.
  static bool SetAside(const std::filesystem::path& path, const std::string& why) {
    const std::string unreadable = "Saved data " + path.string() + " is unreadable (" + why + ")";
    const std::size_t kept = engine::DurableFile::AsideCopies(path).size();
    std::string error;
    if (kept >= static_cast<std::size_t>(kKeptUnreadableCopies)) {
      if (engine::DurableFile::Remove(path, &error)) {
        engine::Log::Error(
            unreadable + "; " + std::to_string(kept) +
            " unreadable copies are kept already, so it was deleted; started from the default");
        return true;
      }
    } else if (std::optional<std::filesystem::path> aside =
                   engine::DurableFile::MoveAside(path, std::numeric_limits<int>::max(), &error)) {
      engine::Log::Error(unreadable + "; kept it as " + aside->string() + " (" + std::to_string(kept + 1) +
                         " of at most " + std::to_string(kKeptUnreadableCopies) +
                         " unreadable copies) and started from the default");
      return true;
    }
    // Writing the default here, or at quit, would lose the only copy of what the player had.
    engine::Log::Error(unreadable + " and could not be set aside (" + error +
                       "); starting from the default and saving nothing this run");
    return false;
  }

  static inline std::string persistentDataPath;
  static inline std::string dataPath;
  /// False once a file that could not be read could not be set aside either.
  static inline bool saving = true;
};
