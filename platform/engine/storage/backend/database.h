#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// A database connection and a prepared statement; opaque outside the backend.
struct DatabaseHandle;
struct StatementHandle;

enum class StepResult { Row, Done, Error };
enum class ValueKind { Integer, Text, Other };

/// A prepared SQL statement, reused: bind, step, read the columns, Reset. Its SQLite
/// implementation is sqlite_database.cpp.
class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;

  bool IsValid() const { return handle != nullptr; }
  /// Parameters count from 1. The bytes are not copied: they must stay until Reset.
  void BindText(int index, std::string_view text);
  void BindInt(int index, int value);
  StepResult Step();
  ValueKind ColumnKind(int column);
  int ColumnInt(int column);
  /// The column's bytes, NULs included; empty for NULL.
  std::string ColumnText(int column);
  /// Back to unused: rewound, parameters cleared.
  void Reset();
  /// The connection's last error, for a step that failed.
  std::string ErrorText() const;

 private:
  friend class Database;
  explicit Statement(StatementHandle* handle) : handle(handle) {}

  StatementHandle* handle = nullptr;
};

/// A connection to a database file (or to a fresh in-memory database).
class Database {
 public:
  enum class Mode { ReadOnly, ReadWriteCreate };

  Database() = default;
  ~Database();
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;

  /// Not open, with the reason in `why`, when it cannot be opened.
  static Database Open(const std::filesystem::path& path, Mode mode, std::string& why);
  /// Opens a "file:" URI read-only, so that its parameters apply ("mode=ro", "immutable=1").
  static Database OpenReadOnlyUri(const std::string& uri, std::string& why);
  static Database OpenMemory(std::string& why);

  bool IsOpen() const { return handle != nullptr; }
  /// Its statements must be gone first: a connection with live statements does not close.
  void Close();
  bool IsReadOnly() const;
  /// How long a statement waits for another connection's lock before it fails.
  void SetBusyTimeout(int milliseconds);
  /// Syncs the database file itself to disk, whatever the synchronous setting.
  bool SyncFile();

  /// Runs SQL that returns no rows.
  bool Exec(const char* sql, std::string& why);
  /// The first column of the first row as text (empty when there is no row); false on an error.
  bool QueryText(const char* sql, std::string& result, std::string& why);
  /// Invalid, with the reason in `why`, when the SQL does not compile.
  Statement Prepare(const char* sql, std::string& why);
  std::string ErrorText() const;
  /// Whether the last Exec, QueryText or Prepare failed because the file could not be reached
  /// (no permission, no space, an I/O error, a lock) rather than for what it holds.
  bool LastFailureWasAccess() const;

 private:
  explicit Database(DatabaseHandle* handle) : handle(handle) {}
  static Database OpenWithFlags(const char* name, int flags, std::string& why);
  bool Failed(std::string& why);

  DatabaseHandle* handle = nullptr;
  /// SQLite's primary result code of the last failed call here; 0 after a success.
  int lastFailure = 0;
};

}  // namespace engine
