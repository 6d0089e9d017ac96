#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "tools/ad_server/data_post.h"

struct sqlite3;

namespace ad_server {

/// What the server received, kept in a SQLite file: the devices that registered, every command
/// request, and the traffic each ad's creatives and store link drew.
class Store {
 public:
  /// Opens or creates the file; absent with the reason in *error.
  static std::optional<Store> Open(const std::filesystem::path& file, std::string* error);

  Store(Store&& other) noexcept;
  Store& operator=(Store&&) = delete;
  Store(const Store&) = delete;
  ~Store();

  /// A command request and how it was answered (200, or 400 for a bad body, 401 for a bad token).
  /// `post` is null when the body could not be read.
  void RecordRequest(const std::string& command, int status, const DataPost* post);
  /// The device record a "token" command registered; a device seen before gets the new record.
  void RecordDevice(const DataPost& post);
  /// One request for an ad's icon, banner or video, or a visit to its store link ("link").
  void RecordAdTraffic(int32_t adId, const std::string& title, const std::string& kind);

  /// Counts per command, per device (by a short hash only) and per ad, as printed text.
  std::string SummaryText() const;

 private:
  explicit Store(sqlite3* db_) : db(db_) {}

  sqlite3* db = nullptr;
  mutable std::mutex mutex;
};

}  // namespace ad_server
