#include "platform/engine/storage/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/storage/prefs_state.h"

namespace engine {

void ConnectionCloser::operator()(sqlite3* db) const {
  sqlite3_close(db);
}

void StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

namespace {

// Statements are prepared once per connection and reused; this puts one back in its
// unused state however the caller leaves.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  sqlite3_stmt* const statement;
};

PrefsState& State() {
  return *EngineContext::Current().prefs;
}

std::string ErrorText(sqlite3* db) {
  return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql, std::string& why) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  why = ErrorText(db);
  return false;
}

// Runs a query and returns the text of its first column in the first row, empty when
// there is no row; false on an error.
bool QueryText(sqlite3* db, const char* sql, std::string& result, std::string& why) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    why = ErrorText(db);
    return false;
  }
  Statement statement(raw);
  int step = sqlite3_step(raw);
  if (step == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    result = text != nullptr ? text : "";
    return true;
  }
  if (step == SQLITE_DONE) {
    result.clear();
    return true;
  }
  why = ErrorText(db);
  return false;
}

// The table must be ours (key primary key, value) or absent from an otherwise empty file;
// anything else is some other program's database, which we must not write into.
bool CheckSchema(sqlite3* db, bool& hasTable, std::string& why) {
  std::string tableSql;
  if (!QueryText(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", tableSql,
                 why)) {
    return false;
  }
  hasTable = !tableSql.empty();
  if (!hasTable) {
    std::string otherTable;
    if (!QueryText(db, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", otherTable, why)) {
      return false;
    }
    if (otherTable.empty()) return true;
    why = "it holds table '" + otherTable + "' and no preference table";
    return false;
  }
  // A typed value column converts what it stores, so a store made with one is not ours.
  std::string columns;
  if (!QueryText(db,
                 "SELECT group_concat(name || ' ' || type || ' ' || pk, ', ') FROM "
                 "(SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid)",
                 columns, why)) {
    return false;
  }
  if (columns == "key TEXT 1, value  0") return true;
  why = "its preference table has the wrong columns (" + columns + ")";
  return false;
}

bool PrepareSchema(sqlite3* db, std::string& why) {
  bool hasTable = false;
  if (!CheckSchema(db, hasTable, why)) return false;
  // No declared type on value: SQLite then keeps integers and text as given, which is
  // how a key remembers which kind it holds.
  return hasTable || Exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", why);
}

Connection OpenConnection(const std::filesystem::path& path, int flags, std::string& why) {
  sqlite3* raw = nullptr;
  int opened = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Connection db(raw);
  if (opened == SQLITE_OK) return db;
  why = ErrorText(raw);
  return nullptr;
}

// The file is a sound database whose preference table, if it has one, is ours.
bool CheckStore(sqlite3* db, bool& hasTable, std::string& why) {
  std::string check;
  if (!QueryText(db, "PRAGMA quick_check", check, why)) return false;
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');  // one log line
    why = "the integrity check failed: " + check;
    return false;
  }
  return CheckSchema(db, hasTable, why);
}

// Looks at an existing file through a read-only connection first: the last read-write
// connection to close checkpoints and deletes the -wal file, which would destroy exactly
// what we mean to set aside.
bool ProbeExisting(const std::filesystem::path& path, std::string& why) {
  Connection probe = OpenConnection(path, SQLITE_OPEN_READONLY, why);
  bool hasTable = false;
  return probe != nullptr && CheckStore(probe.get(), hasTable, why);
}

bool SyncFile(sqlite3* db, std::string& why) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file != nullptr &&
      file->pMethods != nullptr && file->pMethods->xSync(file, SQLITE_SYNC_FULL) == SQLITE_OK) {
    return true;
  }
  why = "it could not be synced to disk";
  return false;
}

Connection OpenFile(const std::filesystem::path& path, std::string& why) {
  std::error_code error;
  if (std::filesystem::exists(path, error) && !ProbeExisting(path, why)) return nullptr;
  std::filesystem::create_directories(path.parent_path(), error);
  Connection db = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
  if (db == nullptr) return nullptr;
  sqlite3* raw = db.get();
  if (sqlite3_db_readonly(raw, "main") == 1) {
    why = "it is read-only";
    return nullptr;
  }
  // A data inspector may hold the file briefly; wait for it rather than drop a write.
  sqlite3_busy_timeout(raw, 1000);
  std::string pages;
  if (!QueryText(raw, "PRAGMA page_count", pages, why)) return nullptr;
  // A new store holds nothing a crash could lose, so switching it to WAL and creating its
  // table need not sync (that cost seven syncs on a first launch); the one sync of the file
  // below makes its WAL header durable before the first write that counts.
  const bool empty = pages == "0";
  if (empty && !Exec(raw, "PRAGMA synchronous = OFF", why)) return nullptr;
  std::string mode;
  if (!QueryText(raw, "PRAGMA journal_mode = WAL", mode, why)) return nullptr;
  if (mode != "wal")
    Log::Warning("Prefs: " + path.string() + " runs in journal mode '" + mode + "', not WAL");
  if (!PrepareSchema(raw, why)) return nullptr;
  // WAL with synchronous = NORMAL would survive a killed process but could lose the last
  // commits on a power cut; FULL syncs the log on every commit, so a write the game was
  // told about is on disk. That is one disk sync per write, which a handful of writes per
  // level easily affords.
  if (!Exec(raw, "PRAGMA synchronous = FULL", why)) return nullptr;
  if (empty && !SyncFile(raw, why)) return nullptr;
  return db;
}

Connection OpenMemory() {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection db(raw);
  std::string why;
  if (raw == nullptr || !PrepareSchema(raw, why)) {
    Log::Error("Prefs: cannot create the in-memory store: " + why);
    return nullptr;
  }
  return db;
}

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    Log::Error(std::string("Prefs: cannot prepare '") + sql + "': " + ErrorText(db));
  }
  return Statement(raw);
}

void Install(Connection db) {
  PrefsState& store = State();
  store.Reset();
  if (db == nullptr) return;
  sqlite3* raw = db.get();
  store.get = Prepare(raw, "SELECT value FROM prefs WHERE key = ?1");
  store.set = Prepare(raw,
                      "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  store.has = Prepare(raw, "SELECT 1 FROM prefs WHERE key = ?1");
  store.remove = Prepare(raw, "DELETE FROM prefs WHERE key = ?1");
  store.removeAll = Prepare(raw, "DELETE FROM prefs");
  store.list = Prepare(raw, "SELECT key, value FROM prefs ORDER BY key");
  store.db = std::move(db);
}

// Without an Open the store lives in memory, so tests and tools need no set-up.
PrefsState& Active() {
  PrefsState& store = State();
  if (store.db == nullptr) Install(OpenMemory());
  return store;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

// The -wal and -shm files keep their suffixes after the new name, so the set-aside copy
// still opens as one database with its log; leaving them behind would also let SQLite
// look at a stale log next to the fresh store.
void MoveAside(const std::filesystem::path& path, const std::string& why) {
  std::filesystem::path target;
  for (int n = 1;; ++n) {
    target = WithSuffix(path, ".broken-" + std::to_string(n));
    std::error_code error;
    if (!std::filesystem::exists(target, error) &&
        !std::filesystem::exists(WithSuffix(target, "-wal"), error)) {
      break;
    }
  }
  std::error_code error;
  std::filesystem::rename(path, target, error);
  if (error) {
    Log::Error("Prefs: " + path.string() + " cannot be used (" + why +
               ") and could not be moved aside: " + error.message());
    return;
  }
  for (std::string_view suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (std::filesystem::exists(WithSuffix(path, suffix), ignored)) {
      std::filesystem::rename(WithSuffix(path, suffix), WithSuffix(target, suffix), ignored);
    }
  }
  Log::Error("Prefs: " + path.string() + " cannot be used (" + why + "); moved it to " + target.string() +
             " and starting with empty preferences");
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

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

void RunWrite(sqlite3_stmt* statement, std::string_view action, std::string_view key = {}) {
  if (sqlite3_step(statement) != SQLITE_DONE) {
    Log::Error("Prefs: " + std::string(action) + std::string(key) +
               " failed: " + ErrorText(sqlite3_db_handle(statement)));
  }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                         : std::string();
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& path) {
  Close();
  std::string why;
  Connection db = OpenFile(path, why);
  std::error_code error;
  if (db == nullptr && std::filesystem::exists(path, error)) {
    MoveAside(path, why);
    db = OpenFile(path, why);
  }
  if (db == nullptr) {
    Log::Error("Prefs: cannot open " + path.string() + " (" + why +
               "); preferences are kept in memory for this run");
    Install(OpenMemory());
    return false;
  }
  Install(std::move(db));
  return true;
}

bool Prefs::OpenReadOnly(const std::filesystem::path& path, std::string& why) {
  Close();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    why = "it is not a file";
    return false;
  }
  // Without a -wal file the store was closed cleanly and is read as it lies: "immutable"
  // takes no lock and leaves no -wal or -shm behind. With one, a game is running or stopped
  // abruptly, and its log must be read too.
  const bool hasLog = std::filesystem::exists(WithSuffix(path, "-wal"), error);
  Connection db = OpenConnection(FileUri(path, hasLog ? "mode=ro" : "immutable=1"),
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why);
  bool hasTable = false;
  if (db == nullptr || !CheckStore(db.get(), hasTable, why)) return false;
  // A store made but never written has no table yet: it reads as empty.
  Install(hasTable ? std::move(db) : OpenMemory());
  return true;
}

void Prefs::Close() {
  State().Reset();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  sqlite3_stmt* statement = Active().get.get();
  if (statement == nullptr) return defaultValue;
  StatementUse use(statement);
  BindKey(statement, key);
  if (sqlite3_step(statement) != SQLITE_ROW || sqlite3_column_type(statement, 0) != SQLITE_INTEGER) {
    return defaultValue;
  }
  return sqlite3_column_int(statement, 0);
}

void Prefs::SetInt(std::string_view key, int value) {
  // The game writes its flags again and again (a theme opened on every launch); a value
  // already stored is durable already, and skipping the write spares a disk sync.
  if (HasKey(key) && GetInt(key, ~value) == value) return;
  sqlite3_stmt* statement = Active().set.get();
  if (statement == nullptr) return;
  StatementUse use(statement);
  BindKey(statement, key);
  sqlite3_bind_int(statement, 2, value);
  RunWrite(statement, "writing key ", key);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  sqlite3_stmt* statement = Active().get.get();
  if (statement == nullptr) return std::string(defaultValue);
  StatementUse use(statement);
  BindKey(statement, key);
  if (sqlite3_step(statement) != SQLITE_ROW || sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  return ColumnText(statement, 0);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* statement = Active().set.get();
  if (statement == nullptr) return;
  StatementUse use(statement);
  BindKey(statement, key);
  sqlite3_bind_text(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  RunWrite(statement, "writing key ", key);
}

bool Prefs::HasKey(std::string_view key) {
  sqlite3_stmt* statement = Active().has.get();
  if (statement == nullptr) return false;
  StatementUse use(statement);
  BindKey(statement, key);
  return sqlite3_step(statement) == SQLITE_ROW;
}

void Prefs::DeleteKey(std::string_view key) {
  sqlite3_stmt* statement = Active().remove.get();
  if (statement == nullptr) return;
  StatementUse use(statement);
  BindKey(statement, key);
  RunWrite(statement, "deleting key ", key);
}

void Prefs::DeleteAll() {
  sqlite3_stmt* statement = Active().removeAll.get();
  if (statement == nullptr) return;
  StatementUse use(statement);
  RunWrite(statement, "deleting all keys");
}

std::vector<PrefEntry> Prefs::Keys() {
  std::vector<PrefEntry> entries;
  sqlite3_stmt* statement = Active().list.get();
  if (statement == nullptr) return entries;
  StatementUse use(statement);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    PrefEntry entry{ColumnText(statement, 0), 0};
    if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
      entry.value = sqlite3_column_int(statement, 1);
    } else {
      entry.value = ColumnText(statement, 1);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace engine
