#include "platform/engine/storage/prefs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/core/log.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/storage/backend/database.h"
#include "platform/engine/storage/durable_file.h"
#include "platform/engine/storage/prefs_state.h"

namespace engine {

namespace {

// Statements are prepared once per connection and reused; this puts one back in its
// unused state however the caller leaves.
class StatementUse {
 public:
  explicit StatementUse(Statement& statement) : statement(statement) {}
  ~StatementUse() { statement.Reset(); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  Statement& statement;
};

PrefsState& State() {
  return *EngineContext::Current().prefs;
}

// The table must be ours (key primary key, value) or absent from an otherwise empty file;
// anything else is some other program's database, which we must not write into.
bool CheckSchema(Database& db, bool& hasTable, std::string& why) {
  std::string tableSql;
  if (!db.QueryText("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", tableSql, why)) {
    return false;
  }
  hasTable = !tableSql.empty();
  if (!hasTable) {
    std::string otherTable;
    if (!db.QueryText("SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", otherTable, why)) {
      return false;
    }
    if (otherTable.empty()) return true;
    why = "it holds table '" + otherTable + "' and no preference table";
    return false;
  }
  // A typed value column converts what it stores, so a store made with one is not ours.
  std::string columns;
  if (!db.QueryText("SELECT group_concat(name || ' ' || type || ' ' || pk, ', ') FROM "
                    "(SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid)",
                    columns, why)) {
    return false;
  }
  if (columns == "key TEXT 1, value  0") return true;
  why = "its preference table has the wrong columns (" + columns + ")";
  return false;
}

bool PrepareSchema(Database& db, std::string& why) {
  bool hasTable = false;
  if (!CheckSchema(db, hasTable, why)) return false;
  // No declared type on value: SQLite then keeps integers and text as given, which is
  // how a key remembers which kind it holds.
  return hasTable || db.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", why);
}

// The file is a sound database whose preference table, if it has one, is ours.
bool CheckStore(Database& db, bool& hasTable, std::string& why) {
  std::string check;
  if (!db.QueryText("PRAGMA quick_check", check, why)) return false;
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');  // one log line
    why = "the integrity check failed: " + check;
    return false;
  }
  return CheckSchema(db, hasTable, why);
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

// The smallest database SQLite writes: one page of the smallest page size. SQLite itself takes
// an empty file, or one of a single byte, for a new database.
constexpr std::uintmax_t kSmallestStore = 512;

enum class Found {
  Nothing,
  Store,
  NotAFile,
  Unusable,     ///< not a sound store of ours: set aside
  Unreachable,  ///< SQLite could not get at it (a full disk, a read-only folder): left alone
};

// Looks at an existing file through a read-only connection first: the last read-write
// connection to close checkpoints and deletes the -wal file, which would destroy exactly
// what we mean to set aside.
Found ProbeExisting(const std::filesystem::path& path, std::string& why) {
  Database probe = Database::Open(path, Database::Mode::ReadOnly, why);
  if (!probe.IsOpen()) return Found::Unreachable;
  bool hasTable = false;
  if (CheckStore(probe, hasTable, why)) return Found::Store;
  return probe.LastFailureWasAccess() ? Found::Unreachable : Found::Unusable;
}

// What stands at path by its kind and size, seen without opening anything that could block,
// as a pipe would; Found::Store only says that it could be one.
Found LookAt(const std::filesystem::path& path, std::string& why) {
  DurableFileError reason = DurableFileError::None;
  const std::optional<std::uintmax_t> size = DurableFile::Size(path, &reason);
  if (reason == DurableFileError::Missing) return Found::Nothing;
  if (reason == DurableFileError::NotRegular) {
    why = "it is not a regular file";
    return Found::NotAFile;
  }
  if (!size) {
    why = "it cannot be looked at";
    return Found::Unreachable;
  }
  // A new store takes its name only once it is made (CreateStore), so a file this short is
  // not one of ours caught half made: it was cut short or damaged.
  if (*size < kSmallestStore) {
    why = *size == 0 ? "it is empty"
                     : "it is only " + std::to_string(*size) + " bytes long, too short for a store";
    return Found::Unusable;
  }
  return Found::Store;
}

Found Inspect(const std::filesystem::path& path, std::string& why) {
  const Found found = LookAt(path, why);
  return found == Found::Store ? ProbeExisting(path, why) : found;
}

void RemoveStoreFiles(const std::filesystem::path& path, bool withMain) {
  if (withMain) DurableFile::Remove(path);
  DurableFile::Remove(WithSuffix(path, "-wal"));
  DurableFile::Remove(WithSuffix(path, "-shm"));
}

// Makes an empty store under a temporary name and gives it the store's name once it is whole
// and on disk: a crash on a first launch leaves no store at all rather than a partial one.
bool CreateStore(const std::filesystem::path& path, std::string& why) {
  const std::filesystem::path temporary = DurableFile::TemporaryName(path);
  RemoveStoreFiles(temporary, true);  // the remains of a crash while making one
  // A log without its store would be replayed into the new one.
  RemoveStoreFiles(path, false);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  {
    Database db = Database::Open(temporary, Database::Mode::ReadWriteCreate, why);
    if (!db.IsOpen()) return false;
    // Nothing in it can be lost yet: no sync until it is whole, then one for the whole file.
    std::string mode;
    if (!db.Exec("PRAGMA synchronous = OFF", why) || !db.QueryText("PRAGMA journal_mode = WAL", mode, why) ||
        !PrepareSchema(db, why) || !db.Exec("PRAGMA wal_checkpoint(TRUNCATE)", why)) {
      return false;
    }
    if (!db.SyncFile()) {
      why = "it could not be synced to disk";
      return false;
    }
  }
  if (DurableFile::Commit(temporary, path, &why)) return true;
  RemoveStoreFiles(temporary, true);
  return false;
}

Database OpenFile(const std::filesystem::path& path, std::string& why) {
  Database db = Database::Open(path, Database::Mode::ReadWriteCreate, why);
  if (!db.IsOpen()) return {};
  if (db.IsReadOnly()) {
    why = "it is read-only";
    return {};
  }
  // A data inspector may hold the file briefly; wait for it rather than drop a write.
  db.SetBusyTimeout(1000);
  std::string mode;
  if (!db.QueryText("PRAGMA journal_mode = WAL", mode, why)) return {};
  if (mode != "wal")
    Log::Warning("Prefs: " + path.string() + " runs in journal mode '" + mode + "', not WAL");
  if (!PrepareSchema(db, why)) return {};
  // WAL with synchronous = NORMAL would survive a killed process but could lose the last
  // commits on a power cut; FULL syncs the log on every commit, so a write the game was
  // told about is on disk. That is one disk sync per write, which a handful of writes per
  // level easily affords.
  if (!db.Exec("PRAGMA synchronous = FULL", why)) return {};
  return db;
}

Database OpenMemory() {
  std::string why;
  Database db = Database::OpenMemory(why);
  if (!db.IsOpen() || !PrepareSchema(db, why)) {
    Log::Error("Prefs: cannot create the in-memory store: " + why);
    return {};
  }
  return db;
}

Statement Prepare(Database& db, const char* sql) {
  std::string why;
  Statement statement = db.Prepare(sql, why);
  if (!statement.IsValid()) Log::Error(std::string("Prefs: cannot prepare '") + sql + "': " + why);
  return statement;
}

void Install(Database db) {
  PrefsState& store = State();
  store.Reset();
  if (!db.IsOpen()) return;
  store.get = Prepare(db, "SELECT value FROM prefs WHERE key = ?1");
  store.set = Prepare(db,
                      "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  store.has = Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1");
  store.remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1");
  store.removeAll = Prepare(db, "DELETE FROM prefs");
  store.list = Prepare(db, "SELECT key, value FROM prefs ORDER BY key");
  store.db = std::move(db);
}

// Without an Open the store lives in memory, so tests and tools need no set-up.
PrefsState& Active() {
  PrefsState& store = State();
  if (!store.db.IsOpen()) Install(OpenMemory());
  return store;
}

// The -wal and -shm files keep their suffixes after the new name, so the set-aside copy
// still opens as one database with its log; leaving them behind would also let SQLite
// look at a stale log next to the fresh store.
bool MoveAside(const std::filesystem::path& path, const std::string& why) {
  std::filesystem::path target;
  for (int n = 1;; ++n) {
    target = WithSuffix(path, ".broken-" + std::to_string(n));
    if (!DurableFile::Exists(target) && !DurableFile::Exists(WithSuffix(target, "-wal"))) break;
  }
  std::string error;
  if (!DurableFile::Rename(path, target, &error)) {
    Log::Error("Prefs: " + path.string() + " cannot be used (" + why + ") and could not be moved aside (" +
               error + "); preferences are kept in memory for this run");
    return false;
  }
  for (std::string_view suffix : {"-wal", "-shm"}) {
    if (DurableFile::Exists(WithSuffix(path, suffix)))
      DurableFile::Rename(WithSuffix(path, suffix), WithSuffix(target, suffix));
  }
  Log::Error("Prefs: " + path.string() + " cannot be used (" + why + "); moved it to " + target.string() +
             " and starting with empty preferences");
  return true;
}

// A file URI, so that the read-only open can pass its parameters.
std::string FileUri(const std::filesystem::path& path, std::string_view parameters) {
  std::string uri = "file:";
  for (char c : std::filesystem::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?" + std::string(parameters);
}

bool FallBackToMemory(const std::filesystem::path& path, const std::string& why) {
  Log::Error("Prefs: cannot open " + path.string() + " (" + why +
             "); preferences are kept in memory for this run");
  Install(OpenMemory());
  return false;
}

// The run goes on with the store's values in memory, and nothing is written to it.
bool ReadIntoMemory(const std::filesystem::path& path, const std::string& why) {
  std::string unread;
  std::vector<PrefEntry> entries;
  if (Prefs::OpenReadOnly(path, unread)) entries = Prefs::Keys();
  Install(OpenMemory());
  for (const PrefEntry& entry : entries) {
    if (const int* number = std::get_if<int>(&entry.value)) {
      Prefs::SetInt(entry.key, *number);
    } else {
      Prefs::SetString(entry.key, std::get<std::string>(entry.value));
    }
  }
  Log::Error("Prefs: cannot write to " + path.string() + " (" + why + "); " +
             (unread.empty()
                  ? "its " + std::to_string(entries.size()) + " preferences are used from memory"
                  : "it cannot be read either (" + unread + "), so preferences are kept in memory") +
             " for this run and nothing is written to it");
  return false;
}

void BindKey(Statement& statement, std::string_view key) {
  statement.BindText(1, key);
}

void RunWrite(Statement& statement, std::string_view action, std::string_view key = {}) {
  if (statement.Step() != StepResult::Done) {
    Log::Error("Prefs: " + std::string(action) + std::string(key) + " failed: " + statement.ErrorText());
  }
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& path) {
  Close();
  std::string why;
  Found found = Inspect(path, why);
  if (found == Found::NotAFile) {
    // Not ours to move: whatever it is stays, and this run keeps its preferences to itself.
    return FallBackToMemory(path, why);
  }
  if (found == Found::Unreachable) return ReadIntoMemory(path, why);
  Database db;
  if (found == Found::Store) {
    db = OpenFile(path, why);
    // A sound store that cannot be written to: what it holds is still the player's.
    if (!db.IsOpen()) return ReadIntoMemory(path, why);
  }
  if (found == Found::Unusable) {
    if (!MoveAside(path, why)) {
      Install(OpenMemory());
      return false;
    }
    found = Found::Nothing;
  }
  if (found == Found::Nothing && CreateStore(path, why)) db = OpenFile(path, why);
  if (!db.IsOpen()) return FallBackToMemory(path, why);
  Install(std::move(db));
  return true;
}

bool Prefs::OpenReadOnly(const std::filesystem::path& path, std::string& why) {
  Close();
  if (LookAt(path, why) != Found::Store) {
    if (why.empty()) why = "it is not there";
    return false;
  }
  std::error_code error;
  // Without a -wal file the store was closed cleanly and is read as it lies: "immutable"
  // takes no lock and leaves no -wal or -shm behind. With one, a game is running or stopped
  // abruptly, and its log must be read too.
  const bool hasLog = std::filesystem::exists(WithSuffix(path, "-wal"), error);
  Database db = Database::OpenReadOnlyUri(FileUri(path, hasLog ? "mode=ro" : "immutable=1"), why);
  bool hasTable = false;
  if (!db.IsOpen() || !CheckStore(db, hasTable, why)) return false;
  // A store made but never written has no table yet: it reads as empty.
  Install(hasTable ? std::move(db) : OpenMemory());
  return true;
}

void Prefs::Close() {
  State().Reset();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  Statement& statement = Active().get;
  if (!statement.IsValid()) return defaultValue;
  StatementUse use(statement);
  BindKey(statement, key);
  if (statement.Step() != StepResult::Row || statement.ColumnKind(0) != ValueKind::Integer)
    return defaultValue;
  return statement.ColumnInt(0);
}

void Prefs::SetInt(std::string_view key, int value) {
  // The game writes its flags again and again (a theme opened on every launch); a value
  // already stored is durable already, and skipping the write spares a disk sync.
  if (HasKey(key) && GetInt(key, ~value) == value) return;
  Statement& statement = Active().set;
  if (!statement.IsValid()) return;
  StatementUse use(statement);
  BindKey(statement, key);
  statement.BindInt(2, value);
  RunWrite(statement, "writing key ", key);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  Statement& statement = Active().get;
  if (!statement.IsValid()) return std::string(defaultValue);
  StatementUse use(statement);
  BindKey(statement, key);
  if (statement.Step() != StepResult::Row || statement.ColumnKind(0) != ValueKind::Text) {
    return std::string(defaultValue);
  }
  return statement.ColumnText(0);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Statement& statement = Active().set;
  if (!statement.IsValid()) return;
  StatementUse use(statement);
  BindKey(statement, key);
  statement.BindText(2, value);
  RunWrite(statement, "writing key ", key);
}

bool Prefs::HasKey(std::string_view key) {
  Statement& statement = Active().has;
  if (!statement.IsValid()) return false;
  StatementUse use(statement);
  BindKey(statement, key);
  return statement.Step() == StepResult::Row;
}

void Prefs::DeleteKey(std::string_view key) {
  Statement& statement = Active().remove;
  if (!statement.IsValid()) return;
  StatementUse use(statement);
  BindKey(statement, key);
  RunWrite(statement, "deleting key ", key);
}

void Prefs::DeleteAll() {
  Statement& statement = Active().removeAll;
  if (!statement.IsValid()) return;
  StatementUse use(statement);
  RunWrite(statement, "deleting all keys");
}

std::vector<PrefEntry> Prefs::Keys() {
  std::vector<PrefEntry> entries;
  Statement& statement = Active().list;
  if (!statement.IsValid()) return entries;
  StatementUse use(statement);
  while (statement.Step() == StepResult::Row) {
    PrefEntry entry{statement.ColumnText(0), 0};
    if (statement.ColumnKind(1) == ValueKind::Integer) {
      entry.value = statement.ColumnInt(1);
    } else {
      entry.value = statement.ColumnText(1);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace engine
