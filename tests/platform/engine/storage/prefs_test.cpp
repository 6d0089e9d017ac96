/*
 * Checks the key and value store kept in an SQLite file: that values last, that acknowledged
 * writes reach the disk, and that files it cannot use are neither lost nor mistaken for its own.
 * Prefs is a static facade, so a test opens a path, writes, closes and opens again to see what the
 * file really holds. Broken stores, killed processes and earlier launches are prepared with raw
 * SQLite, plain streams or a forked child before the open under test. Log capture and a counting
 * file layer show what the open reported and synced.
 */
#include "platform/engine/storage/prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/storage/durable_file.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/platform/engine/storage/sync_counting_vfs.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns nothing because the ASSERT macros leave the function with a plain return. Such a failure
// ends this helper but not the calling test.
void MakeDatabase(const std::filesystem::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

std::vector<std::string> Listing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  // Directory order is unspecified, so names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

class PrefsTest : public ::testing::Test {
 protected:
  TempFolder folder;
  // The "store" folder does not exist yet; opening the store has to create it.
  std::filesystem::path file = folder.path / "store" / "prefs.db";
  EngineContext engine;  // goes first, closing the store before its folder
};

TEST_F(PrefsTest, ValuesSurviveCloseAndReopen) {
  // Keys are bound, never spliced into SQL, so quotes and odd bytes are just text.
  const std::string oddKey = "it's \"odd\"; DROP TABLE prefs; --\xC3\xA9";
  ASSERT_TRUE(Prefs::Open(file));
  Prefs::SetInt("Animals", 1);
  Prefs::SetInt("show_ads_count", -7);
  Prefs::SetString("default_url_zup", "https://example.test/a?b=1");
  // The length is given because the text holds a zero byte in the middle: four letters, the zero
  // and three more make 8.
  Prefs::SetString(oddKey, std::string("with\0nul", 8));
  Prefs::SetString("", "empty key");
  Prefs::Close();

  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_EQ(Prefs::GetInt("Animals"), 1);
  EXPECT_EQ(Prefs::GetInt("show_ads_count"), -7);
  EXPECT_EQ(Prefs::GetString("default_url_zup"), "https://example.test/a?b=1");
  EXPECT_EQ(Prefs::GetString(oddKey), std::string("with\0nul", 8));
  EXPECT_EQ(Prefs::GetString(""), "empty key");
  EXPECT_EQ(Prefs::GetInt("Ocean"), 0);
  EXPECT_EQ(Prefs::GetInt("Ocean", 5), 5);
  EXPECT_EQ(Prefs::GetString("missing", "fallback"), "fallback");
  // Five keys were set, the empty one among them. Reading "Ocean" and "missing" with defaults must
  // not have added any.
  EXPECT_EQ(Prefs::Keys().size(), 5u);
}

TEST_F(PrefsTest, FileIsInWalMode) {
  ASSERT_TRUE(Prefs::Open(file));
  Prefs::SetInt("a", 1);
  Prefs::Close();
  // Bytes 18 and 19 of the header are the read and write format versions: 2 means WAL.
  std::string header = ReadBytes(file).substr(0, 20);
  ASSERT_EQ(header.size(), 20u);
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);
}

// A child process writes and is killed at once, so no destructor or Close can help; the values
// must already be in the files when the setters return.
TEST_F(PrefsTest, AcknowledgedWriteSurvivesAKilledProcess) {
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Prefs::Open(file);
    Prefs::SetInt("unlocked_Level2", 1);
    Prefs::SetString("default_title_zup", "kept");
    // This signal cannot be caught, so nothing in the child gets to tidy up.
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Shows that the child was killed, not that it ended in some ordinary way that might have
  // flushed the store.
  ASSERT_TRUE(WIFSIGNALED(status));

  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_EQ(Prefs::GetInt("unlocked_Level2"), 1);
  EXPECT_EQ(Prefs::GetString("default_title_zup"), "kept");
}

// How the store file is left before the launch whose opening is counted.
struct EarlierRun {
  const char* name;
  // Runs before syncs are counted, and leaves behind the files the next open will find.
  void (*leave)(const std::filesystem::path& file);
  // GoogleTest finds this by argument lookup and prints the name instead of the struct's raw
  // bytes.
  friend void PrintTo(const EarlierRun& run, std::ostream* out) { *out << run.name; }
};

// The counter outlives the store, which the fixture closes in TearDown.
class PrefsSyncTest : public PrefsTest {
 protected:
  // Empty until a test fills it, so syncs made while preparing an earlier run are not counted.
  std::optional<SyncCountingVfs> vfs;
};

class PrefsOpenSyncTest : public PrefsSyncTest, public ::testing::WithParamInterface<EarlierRun> {};

// Every acknowledged write syncs the log; opening the store, which happens before the first
// frame of every launch, syncs at most once, whatever state the last run left it in.
TEST_P(PrefsOpenSyncTest, OpeningSyncsAtMostOnceAndEveryWriteSyncsTheLog) {
  // Must come before the counter is made, as the earlier run does syncs of its own.
  GetParam().leave(file);
  vfs.emplace();
  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_LE(vfs->synced.size(), 1u) << ::testing::PrintToString(vfs->synced);
  // SQLite keeps its write-ahead log beside the store under the same name plus "-wal"; the counter
  // records absolute paths.
  const std::string log = std::filesystem::absolute(file).string() + "-wal";
  for (int value : {1, 2}) {
    // Without this the sync of the first write would also satisfy the check for the second.
    vfs->synced.clear();
    Prefs::SetInt("Animals", value);
    EXPECT_THAT(vfs->synced, ::testing::Contains(log)) << "write " << value;
  }
  EXPECT_EQ(Prefs::GetInt("Animals"), 2);
}

INSTANTIATE_TEST_SUITE_P(Launches, PrefsOpenSyncTest,
                         ::testing::Values(EarlierRun{"FirstLaunch", [](const std::filesystem::path&) {}},
                                           EarlierRun{"AfterAQuit",
                                                      [](const std::filesystem::path& file) {
                                                        Prefs::Open(file);
                                                        Prefs::SetInt("Ocean", 1);
                                                        Prefs::Close();
                                                      }},
                                           EarlierRun{"AfterAKill",
                                                      [](const std::filesystem::path& file) {
                                                        // The child dies without closing, which leaves its
                                                        // log behind; the parent waits, so the files are
                                                        // settled before it opens them.
                                                        if (pid_t child = fork(); child == 0) {
                                                          Prefs::Open(file);
                                                          Prefs::SetInt("Ocean", 1);
                                                          raise(SIGKILL);
                                                        } else {
                                                          waitpid(child, nullptr, 0);
                                                        }
                                                      }},
                                           EarlierRun{"KilledWhileMakingTheStore",
                                                      [](const std::filesystem::path& file) {
                                                        // A launch that died before the rename: a real
                                                        // database and a nonsense log lie under the
                                                        // temporary name, while the store's own name is
                                                        // still free.
                                                        const auto made = DurableFile::TemporaryName(file);
                                                        // SQLite does not create missing folders.
                                                        std::filesystem::create_directories(
                                                            file.parent_path());
                                                        MakeDatabase(made, "PRAGMA journal_mode = WAL");
                                                        std::ofstream(made.string() + "-wal") << "half";
                                                      }}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrefsSyncTest, ANewStoreIsOnDiskBeforeItTakesItsName) {
  vfs.emplace();
  ASSERT_TRUE(Prefs::Open(file));
  // Made under a temporary name and synced whole before the rename: a crash or a power cut
  // on a first launch leaves no store rather than an empty file, which could be no one's.
  EXPECT_THAT(vfs->synced, ElementsAre(std::filesystem::absolute(DurableFile::TemporaryName(file)).string()));
  // The temporary name is gone. The two companions are there because the store is still open in
  // WAL mode.
  EXPECT_EQ(Listing(file.parent_path()),
            (std::vector<std::string>{"prefs.db", "prefs.db-shm", "prefs.db-wal"}));
}

TEST_F(PrefsTest, SettingTheOtherKindReplacesTheValue) {
  Prefs::SetInt("key", 3);
  Prefs::SetString("key", "three");
  // A key holds one value of one kind, and asking for the other kind gives the default. Here -1
  // differs from both the old number and the usual 0.
  EXPECT_EQ(Prefs::GetInt("key", -1), -1);
  EXPECT_EQ(Prefs::GetString("key"), "three");

  Prefs::SetInt("key", 4);
  EXPECT_EQ(Prefs::GetString("key", "none"), "none");
  EXPECT_EQ(Prefs::GetInt("key"), 4);

  auto keys = Prefs::Keys();
  // Four sets on one key leave a single entry, the last.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key, "key");
  EXPECT_EQ(std::get<int>(keys[0].value), 4);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
  ASSERT_TRUE(Prefs::Open(file));
  Prefs::SetInt("Animals", 1);
  Prefs::SetInt("Level1", 1);
  Prefs::SetString("unlockedSticker_CatWave", "1");

  Prefs::DeleteKey("Level1");
  // Deleting a key that was never set does no harm.
  Prefs::DeleteKey("never-set");
  EXPECT_FALSE(Prefs::HasKey("Level1"));
  EXPECT_EQ(Prefs::GetInt("Level1", 9), 9);
  EXPECT_TRUE(Prefs::HasKey("Animals"));
  EXPECT_TRUE(Prefs::HasKey("unlockedSticker_CatWave"));

  Prefs::DeleteAll();
  Prefs::Close();
  // Reopening shows that the deletions reached the file and not just the values in memory.
  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_TRUE(Prefs::Keys().empty());
  EXPECT_FALSE(Prefs::HasKey("Animals"));
}

TEST_F(PrefsTest, KeysListsEveryValueWithItsKindSortedByKey) {
  // Set as b, c, a, so the order checked below cannot be the order of insertion.
  Prefs::SetString("b", "two");
  Prefs::SetInt("c", 3);
  Prefs::SetInt("a", 1);
  auto keys = Prefs::Keys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].key, "a");
  EXPECT_EQ(std::get<int>(keys[0].value), 1);
  EXPECT_EQ(keys[1].key, "b");
  EXPECT_EQ(std::get<std::string>(keys[1].value), "two");
  EXPECT_EQ(keys[2].key, "c");
}

TEST_F(PrefsTest, WorksInMemoryWithoutOpen) {
  Prefs::SetInt("Animals", 1);
  EXPECT_EQ(Prefs::GetInt("Animals"), 1);
  // Closing drops the in-memory values; nothing was written anywhere.
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("Animals"));
}

struct BrokenStore {
  const char* name;
  void (*make)(const std::filesystem::path& file);
  // Words expected both in the logged error and in the refusal of a read-only open.
  const char* reason;
};

class PrefsBrokenStoreTest : public PrefsTest, public ::testing::WithParamInterface<BrokenStore> {};

TEST_P(PrefsBrokenStoreTest, IsMovedAsideAndTheStoreStartsEmpty) {
  std::filesystem::create_directories(file.parent_path());
  GetParam().make(file);
  // Taken before the open, to prove that the copy set aside is byte for byte the same.
  std::string original = ReadBytes(file);
  // A log must move with its store: left behind, it would sit beside the fresh store under the
  // name SQLite looks for. The path is made relative because the folder helper takes relative
  // names.
  folder.Write(file.lexically_relative(folder.path).string() + "-wal", "old log");

  LogCapture log;
  ASSERT_TRUE(Prefs::Open(file));

  std::filesystem::path aside = file.string() + ".broken-1";
  EXPECT_EQ(ReadBytes(aside), original);
  EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "old log");
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], HasSubstr(aside.string()));
  EXPECT_THAT(log.Errors()[0], HasSubstr(GetParam().reason));

  EXPECT_TRUE(Prefs::Keys().empty());
  Prefs::SetInt("Animals", 1);
  Prefs::Close();
  // Values that survive a reopen show that the fresh store is a real file and not the in-memory
  // fallback.
  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_EQ(Prefs::GetInt("Animals"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsBrokenStoreTest,
    ::testing::Values(
        BrokenStore{"GarbageBytes",
                    [](const std::filesystem::path& file) {
                      // Longer than a database header but without SQLite's opening text.
                      std::ofstream(file, std::ios::binary) << std::string(4096, '\x5A') << "not sqlite";
                    },
                    "not a database"},
        BrokenStore{"WrongColumns",
                    [](const std::filesystem::path& file) {
                      // The table has the right name but neither of the expected columns.
                      MakeDatabase(file, "CREATE TABLE prefs (name TEXT, number INTEGER)");
                    },
                    "wrong columns"},
        BrokenStore{"TypedValueColumn",
                    [](const std::filesystem::path& file) {
                      // The names are right, but a TEXT column would turn the number 1 into the
                      // text "1", and the kind of a value would be lost. The value column must
                      // have no type.
                      MakeDatabase(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)");
                    },
                    "wrong columns"},
        BrokenStore{"DamagedPage",
                    [](const std::filesystem::path& file) {
                      // Built with a layout the store accepts, so the columns pass and the damage
                      // has to be found by the integrity check. With SQLite's usual page size of
                      // 4096, offset 4096 is the start of the second page, past the header and the
                      // schema.
                      MakeDatabase(file,
                                   "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                   "INSERT INTO prefs VALUES ('Animals', 1), ('Ocean', 1);");
                      // A sound header over a ruined table page.
                      std::fstream(file, std::ios::binary | std::ios::in | std::ios::out).seekp(4096)
                          << std::string(64, '\xFF');
                    },
                    "integrity check failed"},
        // SQLite would take these for new databases, and the progress would be gone unsaid.
        BrokenStore{"Empty", [](const std::filesystem::path& file) { std::ofstream{file}; }, "empty"},
        BrokenStore{"CutShort", [](const std::filesystem::path& file) { std::ofstream(file) << "S"; },
                    "too short"},
        BrokenStore{"SomeoneElsesTable",
                    [](const std::filesystem::path& file) {
                      // A sound database that belongs to something else; the reason names the
                      // foreign table.
                      MakeDatabase(file, "CREATE TABLE scores (player TEXT, points INTEGER)");
                    },
                    "scores"}),
    [](const auto& param) { return std::string(param.param.name); });

// The same broken files as above, but a read-only open must leave the folder untouched: same
// bytes, no copy set aside, no log files, hence one entry.
TEST_P(PrefsBrokenStoreTest, ReadOnlyOpenRefusesItAndMovesNothing) {
  std::filesystem::create_directories(file.parent_path());
  GetParam().make(file);
  const std::string original = ReadBytes(file);
  std::string why;
  EXPECT_FALSE(Prefs::OpenReadOnly(file, why));
  EXPECT_THAT(why, HasSubstr(GetParam().reason));
  EXPECT_EQ(ReadBytes(file), original);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST_F(PrefsTest, ReadOnlyOpenReadsTheStoreAndLeavesItsFolderAsItWas) {
  // The path goes into a file URI: its reserved characters must stay part of the name.
  const std::filesystem::path odd = folder.path / "odd ?#% name" / "prefs.db";
  ASSERT_TRUE(Prefs::Open(odd));
  Prefs::SetInt("Animals", 1);
  Prefs::SetString("name", "Pimbo");
  Prefs::Close();
  // Taken after the close, when the log has been folded in and the files are at rest.
  const std::string bytes = ReadBytes(odd);
  const std::vector<std::string> before = Listing(odd.parent_path());

  std::string why;
  ASSERT_TRUE(Prefs::OpenReadOnly(odd, why)) << why;
  EXPECT_EQ(Prefs::Keys().size(), 2u);
  EXPECT_EQ(Prefs::GetString("name"), "Pimbo");
  LogCapture log;
  // The setter returns nothing, so the refusal shows in the log and in the unchanged value.
  Prefs::SetInt("Animals", 0);
  EXPECT_EQ(log.Errors().size(), 1u) << "a write is refused aloud";
  EXPECT_EQ(Prefs::GetInt("Animals"), 1);
  Prefs::Close();

  EXPECT_EQ(ReadBytes(odd), bytes);
  // No log or shared memory file may stay behind after a read-only visit.
  EXPECT_EQ(Listing(odd.parent_path()), before);
}

TEST_F(PrefsTest, ReadOnlyOpenSeesWritesStillInTheLogOfARunningGame) {
  ASSERT_TRUE(Prefs::Open(file));
  Prefs::SetInt("Animals", 1);
  // The game's connection stays open, so its write sits in the -wal file, not yet in the store.
  sqlite3* game = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &game), SQLITE_OK);
  Prefs::Close();
  // Written through a connection that stays open. SQLite folds the log into the store when the
  // last connection closes, so this row can still be found in the log.
  ASSERT_EQ(sqlite3_exec(game, "INSERT INTO prefs VALUES ('Ocean', 1)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_TRUE(std::filesystem::exists(file.string() + "-wal"));

  std::string why;
  ASSERT_TRUE(Prefs::OpenReadOnly(file, why)) << why;
  EXPECT_EQ(Prefs::GetInt("Ocean"), 1);
  Prefs::Close();
  // Closed last on purpose: an earlier close would empty the log and the test would prove nothing.
  sqlite3_close(game);
}

TEST_F(PrefsTest, EarlierSetAsideCopiesAreNeverOverwritten) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "first garbage";
  Prefs::Open(file);
  // Releases the fresh store made by the first open, so that its file can be overwritten with new
  // garbage.
  Prefs::Close();
  // At 50 bytes this is longer than the 16-byte text that opens an SQLite file, while the first
  // garbage had 13. Both must be set aside, the second under the next free number.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << "second garbage, long enough to be read as a header";
  Prefs::Open(file);

  EXPECT_EQ(ReadBytes(file.string() + ".broken-1"), "first garbage");
  EXPECT_EQ(ReadBytes(file.string() + ".broken-2"), "second garbage, long enough to be read as a header");
}

// Opening a pipe to read would wait for a writer for ever: the start would hang.
TEST_F(PrefsTest, WhatIsNoRegularFileIsLeftAloneAndTheStoreRunsInMemory) {
  const std::filesystem::path pipe = folder.path / "pipe.db";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A pipe and a folder: neither is a store gone bad, so neither may be moved aside.
  for (const std::filesystem::path& path : {pipe, folder.path}) {
    // Made anew in each round, so that each path must log exactly one error.
    LogCapture log;
    EXPECT_FALSE(Prefs::Open(path));
    EXPECT_THAT(log.Errors(), ElementsAre(AllOf(HasSubstr(path.string()), HasSubstr("not a regular file"))));
    Prefs::SetInt("Animals", 1);
    EXPECT_EQ(Prefs::GetInt("Animals"), 1);
    std::string why;
    EXPECT_FALSE(Prefs::OpenReadOnly(path, why));
  }
  // No copy, no new store and no log file: the pipe is still the sole entry.
  EXPECT_EQ(Listing(folder.path), (std::vector<std::string>{"pipe.db"}));
}

TEST_F(PrefsTest, UnopenablePathFallsBackToMemory) {
  // A regular file where the folder should be: the store cannot be created there.
  folder.Write("store", "a file, not a folder");
  LogCapture log;
  EXPECT_FALSE(Prefs::Open(file));
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(file.string())));
  // The open reported failure, yet the game can go on with values that last until the store is
  // closed.
  Prefs::SetInt("Animals", 1);
  EXPECT_EQ(Prefs::GetInt("Animals"), 1);
}

}  // namespace
}  // namespace engine
