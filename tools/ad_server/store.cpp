/*
 * Keeps what the server received in an SQLite file and sums it up as text. Opening creates the
 * tables; the record methods then add a row per request, one per device and one per ad and kind of
 * traffic, and SummaryText reads all three. One connection serves every thread, so each of these
 * methods holds the mutex while it uses a statement. A failed write is logged and not reported to
 * the caller, so the reply still goes out.
 */
#include "tools/ad_server/store.h"

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <vector>

#include "platform/engine/core/log.h"
#include "tools/ad_server/short_hash.h"

namespace ad_server {
namespace {

// Run at each opening, and existing tables keep their rows from earlier runs. The devices columns
// must include every name in DataPost::MemberNames(), since RecordDevice builds its SQL from that
// list. The primary keys of devices and ad_traffic are what the upserts below detect a repeat by.
const char* const kSchema = R"(
PRAGMA journal_mode=WAL;
CREATE TABLE IF NOT EXISTS devices(
  device_id TEXT PRIMARY KEY, email TEXT, country_code TEXT, region_code TEXT, year_of_birth TEXT,
  gender TEXT, device_type TEXT, brand TEXT, manufacturer TEXT, os_system TEXT, os_version TEXT,
  screen_resolution TEXT, game_store_id TEXT, fb_token TEXT, fb_topic TEXT,
  first_seen TEXT NOT NULL, last_seen TEXT NOT NULL, registrations INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS requests(
  id INTEGER PRIMARY KEY, received_at TEXT NOT NULL, command TEXT NOT NULL, status INTEGER NOT NULL,
  device_id TEXT, game_store_id TEXT);
CREATE TABLE IF NOT EXISTS ad_traffic(
  ad_id INTEGER NOT NULL, kind TEXT NOT NULL, title TEXT NOT NULL, count INTEGER NOT NULL,
  PRIMARY KEY(ad_id, kind));
)";

// One prepared statement, finalised on every path out.
class Statement {
 public:
  // A failed prepare leaves the pointer null, which Row and Done report as false.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); }
  ~Statement() { sqlite3_finalize(statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not live until the step.
    // Parameters count from 1, result columns from 0.
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, int64_t number) {
    sqlite3_bind_int64(statement, index, number);
    return *this;
  }
  Statement& BindNull(int index) {
    sqlite3_bind_null(statement, index);
    return *this;
  }
  bool Row() { return statement && sqlite3_step(statement) == SQLITE_ROW; }
  bool Done() { return statement && sqlite3_step(statement) == SQLITE_DONE; }
  std::string Text(int column) const {
    // Null for an SQL NULL, read here as empty. The pointer is valid only until the statement
    // moves on, hence the copy into a string.
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
  }
  int64_t Number(int column) const { return sqlite3_column_int64(statement, column); }

 private:
  sqlite3_stmt* statement = nullptr;
};

// Fills up with spaces on the right. Longer text is kept whole, so a long title shifts its line
// instead of being cut.
std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::optional<Store> Store::Open(const std::filesystem::path& file, std::string* error) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    *error = file.string() + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
    // A failed open usually still yields a handle that has to be closed, and the message above is
    // read first because it belongs to that handle.
    sqlite3_close(db);
    return std::nullopt;
  }
  // Waits up to five seconds for a lock held by another process, such as a summary run on the same
  // file, before a statement fails as busy.
  sqlite3_busy_timeout(db, 5000);
  // The store owns the handle from here on, so the failing return below closes it too.
  Store store(db);
  char* message = nullptr;
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    *error = file.string() + ": " + (message ? message : "cannot make the tables");
    // The message was allocated by SQLite and is freed by its own function, after the text has
    // been copied.
    sqlite3_free(message);
    return std::nullopt;
  }
  return store;
}

// Only the handle moves and the new store has a mutex of its own, so a store may be moved only
// while no other thread uses it. Clearing the source keeps its destructor from closing the
// connection a second time.
Store::Store(Store&& other) noexcept : db(other.db) {
  other.db = nullptr;
}

Store::~Store() {
  sqlite3_close(db);
}

void Store::RecordRequest(const std::string& command, int status, const DataPost* post) {
  std::lock_guard lock(mutex);
  Statement insert(db,
                   "INSERT INTO requests(received_at, command, status, device_id, game_store_id) "
                   "VALUES(datetime('now'), ?1, ?2, ?3, ?4)");
  insert.Bind(1, command).Bind(2, int64_t{status});
  // A refused request comes without a record and leaves both columns NULL.
  if (post)
    insert.Bind(3, post->Get("device_id")).Bind(4, post->Get("game_store_id"));
  else
    insert.BindNull(3).BindNull(4);
  if (!insert.Done())
    engine::Log::Error(std::string("ad server: cannot record a request: ") + sqlite3_errmsg(db));
}

// Inserts the device or, when its id is already there, refreshes it. The SQL is put together from
// the fixed member names, while the values the client sent are only bound.
void Store::RecordDevice(const DataPost& post) {
  std::string columns, values, updates;
  const std::vector<std::string>& names = DataPost::MemberNames();
  for (size_t k = 0; k < names.size(); ++k) {
    // The first round adds "device_id, ", "?1, " and "device_id = excluded.device_id, ". The
    // trailing commas are needed, as the fixed columns follow each list.
    columns += names[k] + ", ";
    values += "?" + std::to_string(k + 1) + ", ";
    updates += names[k] + " = excluded." + names[k] + ", ";
  }
  // A new device starts with one registration. A repeat takes over the new values and last_seen
  // and adds one, while first_seen keeps its first value.
  std::string sql = "INSERT INTO devices(" + columns + "first_seen, last_seen, registrations) VALUES(" +
                    values + "datetime('now'), datetime('now'), 1) ON CONFLICT(device_id) DO UPDATE SET " +
                    updates + "last_seen = excluded.last_seen, registrations = registrations + 1";
  std::lock_guard lock(mutex);
  Statement upsert(db, sql.c_str());
  // The k-th value fits placeholder k + 1 only because Parse leaves the members in MemberNames()
  // order.
  for (size_t k = 0; k < post.members.size(); ++k)
    upsert.Bind(static_cast<int>(k + 1), post.members[k].second);
  if (!upsert.Done())
    engine::Log::Error(std::string("ad server: cannot record a device: ") + sqlite3_errmsg(db));
}

void Store::RecordAdTraffic(int32_t adId, const std::string& title, const std::string& kind) {
  std::lock_guard lock(mutex);
  // The first request inserts a count of 1 and each later one adds to it: three requests for one
  // ad's icon give a single row with count 3. The title is the latest one given.
  Statement upsert(db,
                   "INSERT INTO ad_traffic(ad_id, kind, title, count) VALUES(?1, ?2, ?3, 1) "
                   "ON CONFLICT(ad_id, kind) DO UPDATE SET count = count + 1, title = excluded.title");
  upsert.Bind(1, int64_t{adId}).Bind(2, kind).Bind(3, title);
  if (!upsert.Done())
    engine::Log::Error(std::string("ad server: cannot count ad traffic: ") + sqlite3_errmsg(db));
}

std::string Store::SummaryText() const {
  std::lock_guard lock(mutex);
  std::string text = "requests per command (accepted / refused):\n";
  {
    std::map<std::string, std::pair<int64_t, int64_t>> counts;
    // A comparison yields 0 or 1 in SQLite, so the sums count rows: statuses 200, 200 and 401 give
    // 2 accepted and 1 refused.
    Statement rows(db,
                   "SELECT command, SUM(status = 200), SUM(status != 200) FROM requests GROUP BY command");
    while (rows.Row()) counts[rows.Text(0)] = {rows.Number(1), rows.Number(2)};
    for (const std::string& command : CommandNames()) {
      // The lookup creates a pair of zeros for a command without rows, so it is still listed, as 0
      // / 0.
      auto [accepted, refused] = counts[command];
      text += "  " + Padded(command, 14) + " " + std::to_string(accepted) + " / " + std::to_string(refused) +
              "\n";
    }
  }
  text += "  (the commands name no ad: what each ad drew is below)\n";
  text += "devices (by a hash of their id):\n";
  {
    // The inner query counts the accepted requests carrying the device's id. Times are stored in
    // whole seconds, so rowid settles the order of devices first seen within the same second.
    Statement rows(db,
                   "SELECT d.device_id, d.country_code, d.region_code, d.device_type, d.game_store_id, "
                   "d.registrations, (SELECT COUNT(*) FROM requests r WHERE r.device_id = d.device_id "
                   "AND r.status = 200) FROM devices d ORDER BY d.first_seen, d.rowid");
    bool any = false;
    while (rows.Row()) {
      any = true;
      text += "  " + ShortHash(rows.Text(0)) + "  " + rows.Text(1) + "/" + rows.Text(2) + "  " +
              rows.Text(3) + "  game " + rows.Text(4) + "  registrations " + std::to_string(rows.Number(5)) +
              "  requests " + std::to_string(rows.Number(6)) + "\n";
    }
    if (!any) text += "  (none)\n";
  }
  text += "ads (requests for icon / banner / video, store link visits):\n";
  {
    // Folds an ad's rows, one per kind, into a single line with a column for each kind; a kind
    // without a row adds 0. Those rows may hold different titles, and MAX settles on one,
    // preferring any text to an empty title.
    Statement rows(
        db,
        "SELECT ad_id, MAX(title), SUM(CASE kind WHEN 'icon' THEN count ELSE 0 END), "
        "SUM(CASE kind WHEN 'banner' THEN count ELSE 0 END), "
        "SUM(CASE kind WHEN 'video' THEN count ELSE 0 END), "
        "SUM(CASE kind WHEN 'link' THEN count ELSE 0 END) FROM ad_traffic GROUP BY ad_id ORDER BY ad_id");
    bool any = false;
    while (rows.Row()) {
      any = true;
      text += "  " + Padded(std::to_string(rows.Number(0)), 4) + " " + Padded(rows.Text(1), 24) + " " +
              std::to_string(rows.Number(2)) + " / " + std::to_string(rows.Number(3)) + " / " +
              std::to_string(rows.Number(4)) + ", " + std::to_string(rows.Number(5)) + "\n";
    }
    if (!any) text += "  (none)\n";
  }
  return text;
}

}  // namespace ad_server
