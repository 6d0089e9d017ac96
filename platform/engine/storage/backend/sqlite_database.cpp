/*
 * Implements Database and Statement on SQLite's C interface. Each object owns one raw handle,
 * passed on by moves and released in the destructor, with null meaning closed or invalid. Open
 * yields a connection, Prepare compiles SQL on it, and the statement is then bound, stepped, read
 * and reset. Exec, QueryText and Prepare send their failures through Failed, which records the
 * result code that LastFailureWasAccess later sorts.
 */
#include <sqlite3.h>

#include <utility>

#include "platform/engine/storage/backend/database.h"

namespace engine {
namespace {

// The engine's handles are SQLite's own objects, never dereferenced outside this file.
sqlite3* Sqlite(DatabaseHandle* handle) {
  return reinterpret_cast<sqlite3*>(handle);
}
sqlite3_stmt* Sqlite(StatementHandle* handle) {
  return reinterpret_cast<sqlite3_stmt*>(handle);
}

// The connection is null when SQLite could not even allocate it, so there is no object to ask for
// a message.
std::string ErrorTextOf(sqlite3* db) {
  return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

}  // namespace

Statement::~Statement() {
  sqlite3_finalize(Sqlite(handle));
}

Statement::Statement(Statement&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  // Without this check a self-move would finalise the statement and then keep the dead handle.
  if (this != &other) {
    sqlite3_finalize(Sqlite(handle));
    handle = std::exchange(other.handle, nullptr);
  }
  return *this;
}

void Statement::BindText(int index, std::string_view text) {
  // SQLITE_STATIC makes SQLite keep the caller's pointer instead of a copy.
  sqlite3_bind_text(Sqlite(handle), index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void Statement::BindInt(int index, int value) {
  sqlite3_bind_int(Sqlite(handle), index, value);
}

StepResult Statement::Step() {
  switch (sqlite3_step(Sqlite(handle))) {
    case SQLITE_ROW:
      return StepResult::Row;
    case SQLITE_DONE:
      return StepResult::Done;
    // Whatever is neither a row nor the end counts as an error, a busy database included;
    // ErrorText tells which. A step made directly on a statement leaves the connection's
    // lastFailure as it was.
    default:
      return StepResult::Error;
  }
}

// Columns count from 0, unlike parameters. Ask for the kind before ColumnText, as reading a value
// as text may convert it and leave its reported type undefined.
ValueKind Statement::ColumnKind(int column) {
  switch (sqlite3_column_type(Sqlite(handle), column)) {
    case SQLITE_INTEGER:
      return ValueKind::Integer;
    case SQLITE_TEXT:
      return ValueKind::Text;
    default:
      return ValueKind::Other;
  }
}

int Statement::ColumnInt(int column) {
  return sqlite3_column_int(Sqlite(handle), column);
}

std::string Statement::ColumnText(int column) {
  sqlite3_stmt* statement = Sqlite(handle);
  // The text is fetched before its length: the fetch may convert the value, and
  // sqlite3_column_bytes then gives the size of the converted form. Passing that length keeps
  // embedded NULs.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                         : std::string();
}

void Statement::Reset() {
  sqlite3_reset(Sqlite(handle));
  // sqlite3_reset alone keeps the bindings, so without this the statement would still point at the
  // caller's old text.
  sqlite3_clear_bindings(Sqlite(handle));
}

std::string Statement::ErrorText() const {
  return ErrorTextOf(sqlite3_db_handle(Sqlite(handle)));
}

Database::~Database() {
  Close();
}

Database::Database(Database&& other) noexcept
    : handle(std::exchange(other.handle, nullptr)), lastFailure(std::exchange(other.lastFailure, 0)) {}

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    Close();
    handle = std::exchange(other.handle, nullptr);
    lastFailure = std::exchange(other.lastFailure, 0);
  }
  return *this;
}

Database Database::Open(const std::filesystem::path& path, Mode mode, std::string& why) {
  return OpenWithFlags(
      path.c_str(),
      mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
}

Database Database::OpenReadOnlyUri(const std::string& uri, std::string& why) {
  return OpenWithFlags(uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why);
}

Database Database::OpenWithFlags(const char* name, int flags, std::string& why) {
  sqlite3* raw = nullptr;
  int opened = sqlite3_open_v2(name, &raw, flags, nullptr);
  // Wrapped before the result is checked, because SQLite usually hands back a connection even when
  // opening fails, and that one must be closed too. The message is read from it before db goes out
  // of scope.
  Database db(reinterpret_cast<DatabaseHandle*>(raw));
  if (opened == SQLITE_OK) return db;
  why = ErrorTextOf(raw);
  return Database();
}

Database Database::OpenMemory(std::string& why) {
  return Open(":memory:", Mode::ReadWriteCreate, why);
}

void Database::Close() {
  sqlite3_close(Sqlite(handle));
  // Makes a later Close, such as the destructor's, do nothing.
  handle = nullptr;
}

bool Database::IsReadOnly() const {
  // Asks SQLite rather than trusting the requested mode: a write-protected file opened for writing
  // may end up read-only. An unknown database name gives -1, hence the comparison with 1.
  return sqlite3_db_readonly(Sqlite(handle), "main") == 1;
}

void Database::SetBusyTimeout(int milliseconds) {
  sqlite3_busy_timeout(Sqlite(handle), milliseconds);
}

bool Database::SyncFile() {
  sqlite3_file* file = nullptr;
  // Goes to the file object beneath the connection and calls its sync method directly. The method
  // table is null while no file is open, and the answer is then false.
  return sqlite3_file_control(Sqlite(handle), "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
         file != nullptr && file->pMethods != nullptr &&
         file->pMethods->xSync(file, SQLITE_SYNC_FULL) == SQLITE_OK;
}

bool Database::Exec(const char* sql, std::string& why) {
  lastFailure = 0;
  if (sqlite3_exec(Sqlite(handle), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  return Failed(why);
}

bool Database::Failed(std::string& why) {
  // The low byte is the primary code: an extended one such as 266 (SQLITE_IOERR_READ) becomes 10,
  // SQLITE_IOERR, which LastFailureWasAccess can match.
  lastFailure = sqlite3_errcode(Sqlite(handle)) & 0xff;
  why = ErrorText();
  return false;
}

bool Database::LastFailureWasAccess() const {
  switch (lastFailure) {
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

bool Database::QueryText(const char* sql, std::string& result, std::string& why) {
  Statement statement = Prepare(sql, why);
  if (!statement.IsValid()) return false;
  lastFailure = 0;
  switch (statement.Step()) {
    case StepResult::Row:
      result = statement.ColumnText(0);
      return true;
    case StepResult::Done:
      result.clear();
      return true;
    case StepResult::Error:
      break;
  }
  // Failed reads the error while the statement is still alive; it is finalised only as this
  // returns. The caller's result is left untouched.
  return Failed(why);
}

Statement Database::Prepare(const char* sql, std::string& why) {
  lastFailure = 0;
  sqlite3_stmt* raw = nullptr;
  // On an error raw stays null, so the statement returned below is invalid.
  if (sqlite3_prepare_v2(Sqlite(handle), sql, -1, &raw, nullptr) != SQLITE_OK) Failed(why);
  return Statement(reinterpret_cast<StatementHandle*>(raw));
}

std::string Database::ErrorText() const {
  return ErrorTextOf(Sqlite(handle));
}

}  // namespace engine
