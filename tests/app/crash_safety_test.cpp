// What the program keeps must stay whole whatever happens while it saves: killed at random
// moments while it wins a sticker and moves stickers about (tests/scripts/
// sticker_book_place.script), with a full disk, in a read-only data folder. After every kill
// the preference store passes SQLite's integrity check, the saved-data file and the analytics
// journal read, and nothing was set aside as unreadable, since nothing should ever be.
// PIMBO_CRASH_KILLS sets how many kills (tools/crash_test.sh runs many), PIMBO_CRASH_SEED
// their moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/common/data_file.h"
#include "game/stickers/local_data.h"
#include "tests/support/program_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kStickerFile = "pimbo_stickers.jvt";

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

/// The sticker-book story on `data`, its output in `log`; the running program's id.
pid_t Start(const fs::path& data, const fs::path& record, const fs::path& log) {
  const std::string script = test_support::ScriptFile("sticker_book_place").string();
  std::vector<std::string> words = {PIMBO_EXECUTABLE, "--headless", "--scene",  "Gameplay",      "--theme",
                                    "Animals",        "--level",    "0",        "--seed",        "1",
                                    "--script",       script,       "--record", record.string(), "--data-dir",
                                    data.string()};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  if (posix_spawn(&pid, PIMBO_EXECUTABLE, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

struct Ending {
  bool killed = false;
  int exitCode = -1;  ///< when it ended by itself
};

/// Lets the program run for at most `limit`, then kills it.
Ending RunFor(pid_t pid, Clock::duration limit) {
  const Clock::time_point end = Clock::now() + limit;
  int status = 0;
  while (Clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return {true, -1};
  return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::string PrefsIntegrity(const fs::path& data, const fs::path& scratch) {
  // Checked on a copy, so that the check's own recovery of the log leaves the folder as the
  // kill left it for the next run.
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"}) {
    if (fs::exists(data / name)) fs::copy_file(data / name, scratch / name);
  }
  sqlite3* db = nullptr;
  std::string verdict;
  if (sqlite3_open((scratch / "prefs.sqlite").c_str(), &db) == SQLITE_OK) {
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) += values[0] ? values[0] : "null";
          return 0;
        },
        &verdict, nullptr);
    if (verdict == "ok" &&
        sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
      verdict = "no preference table";
  } else {
    verdict = sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  return verdict == "ok" ? "" : "prefs.sqlite: " + verdict;
}

/// Why what the program keeps in `data` is not whole; empty when it is.
std::string Unsound(const fs::path& data, const fs::path& scratch) {
  if (!fs::exists(data)) return "";
  for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".unreadable-") != std::string::npos || name.find(".broken-") != std::string::npos)
      return name + " was set aside as unreadable";
  }
  if (fs::exists(data / "prefs.sqlite")) {
    if (std::string fault = PrefsIntegrity(data, scratch); !fault.empty()) return fault;
  }
  if (fs::exists(data / kStickerFile)) {
    auto bytes = JVT::Common::DataFile::Read(data / kStickerFile);
    if (!bytes) return bytes.Error();
    if (auto record = LocalData::FromBytes(*bytes); !record)
      return std::string(kStickerFile) + ": " + record.Error();
  }
  std::ifstream journal(data / "analytics_events.jsonl");
  for (std::string line; std::getline(journal, line);) {
    if (!nlohmann::json::accept(line)) return "analytics_events.jsonl holds a broken line: " + line;
  }
  return "";
}

class CrashSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::FreshRunDir(
        "pimbo_crash_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
        std::to_string(getpid()));
  }
  void TearDown() override {
    if (mounted) umount2(disk.c_str(), MNT_DETACH);
    if (!HasFailure()) fs::remove_all(dir);
  }

  /// Plays the story to its end on `data`.
  test_support::ProgramRun Play(const fs::path& data, const std::string& name) const {
    test_support::ProgramRun run;
    run.record = dir / (name + "_record");
    const pid_t pid = Start(data, run.record, dir / (name + ".txt"));
    run.exitCode = pid > 0 ? RunFor(pid, std::chrono::seconds(60)).exitCode : -1;
    run.output = test_support::ReadText(dir / (name + ".txt"));
    return run;
  }

  /// A small file system of its own at dir/disk; false when this machine does not allow it.
  bool MountSmallDisk(const char* size) {
    disk = dir / "disk";
    fs::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0) {
      skipReason =
          std::string("mounting a small tmpfs needs the right to mount (root): ") + std::strerror(errno);
      return false;
    }
    mounted = true;
    return true;
  }

  std::map<std::string, std::string> Snapshot(const fs::path& folder) const {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      files[entry.path().filename().string()] = test_support::ReadText(entry.path());
    return files;
  }

  fs::path dir;
  fs::path disk;
  bool mounted = false;
  std::string skipReason;
};

TEST_F(CrashSafety, KilledAtRandomMomentsWhileSavingItKeepsEverythingWhole) {
  constexpr int kChains = 4;
  // A few hundred, fewer on a machine of two cores, so that CI spends about a minute here.
  const int cores = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  const int kills = FromEnvironment("PIMBO_CRASH_KILLS", 75 * cores);
  const int seed = FromEnvironment("PIMBO_CRASH_SEED", 1);
  // A first launch now and then, to kill it while it makes its files.
  constexpr int kFreshEvery = 20;

  const Clock::time_point started = Clock::now();
  const test_support::ProgramRun whole = Play(dir / "measured", "measured");
  const Clock::duration story = Clock::now() - started;
  ASSERT_EQ(whole.exitCode, 0) << whole.output;

  std::mutex lock;
  std::vector<std::string> faults;
  int killed = 0;
  auto chain = [&](int index) {
    std::mt19937 random(static_cast<unsigned>(seed * kChains + index));
    const fs::path home = dir / ("chain" + std::to_string(index));
    const fs::path data = home / "data";
    fs::create_directories(home);
    int mine = 0;
    for (int run = 0; mine < kills / kChains; ++run) {
      const bool fresh = run % kFreshEvery == 0;
      if (fresh) fs::remove_all(data);
      // Past the story's length now and then: a run that ends by itself is checked too.
      std::uniform_real_distribution<double> share(0, fresh ? 0.2 : 1.2);
      const auto delay = std::chrono::duration_cast<Clock::duration>(story * share(random));
      const pid_t pid = Start(data, home / "record", home / "out.txt");
      if (pid <= 0) {
        std::lock_guard guard(lock);
        faults.push_back("the program could not be started");
        return;
      }
      const Ending ending = RunFor(pid, delay);
      if (ending.killed) ++mine;
      std::string fault = Unsound(data, home / "scratch");
      if (fault.empty() && !ending.killed && ending.exitCode != 0)
        fault = "a run that was not killed failed: " + test_support::ReadText(home / "out.txt");
      if (!fault.empty()) {
        std::lock_guard guard(lock);
        faults.push_back("chain " + std::to_string(index) + ", run " + std::to_string(run) + " (" +
                         std::to_string(std::chrono::duration<double>(delay).count()) + " s in): " + fault);
        return;
      }
    }
    // The last kill's leftovers must not trouble a whole run either.
    const pid_t pid = Start(data, home / "record", home / "out.txt");
    const Ending last = RunFor(pid, std::chrono::seconds(60));
    std::string fault = Unsound(data, home / "scratch");
    std::lock_guard guard(lock);
    killed += mine;
    if (last.exitCode != 0)
      fault += " the run after the last kill failed: " + test_support::ReadText(home / "out.txt");
    if (!fault.empty()) faults.push_back("chain " + std::to_string(index) + ", after its kills: " + fault);
  };
  std::vector<std::thread> chains;
  for (int i = 0; i < kChains; ++i) chains.emplace_back(chain, i);
  for (std::thread& thread : chains) thread.join();

  EXPECT_TRUE(faults.empty()) << "seed " << seed << ": " << ::testing::PrintToString(faults);
  EXPECT_GE(killed, kills - kChains) << "seed " << seed;
  RecordProperty("kills", killed);
}

TEST_F(CrashSafety, AFullDiskFailsTheSavesAloudAndKeepsTheLastWholeOnes) {
  if (!MountSmallDisk("8m")) GTEST_SKIP() << skipReason;
  const fs::path data = disk / "data";
  ASSERT_EQ(Play(data, "first").exitCode, 0);
  const std::string saved = test_support::ReadText(data / kStickerFile);
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(1 << 16, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }

  const test_support::ProgramRun full = Play(data, "full");
  EXPECT_EQ(full.exitCode, 0) << full.output;
  EXPECT_NE(full.output.find("Could not save " + (data / kStickerFile).string()), std::string::npos)
      << full.output;
  EXPECT_EQ(Unsound(data, dir / "scratch"), "");
  EXPECT_EQ(test_support::ReadText(data / kStickerFile), saved) << "a failed save leaves the last whole one";

  fs::remove(disk / "filler");
  const test_support::ProgramRun after = Play(data, "after");
  EXPECT_EQ(after.exitCode, 0) << after.output;
  EXPECT_EQ(after.output.find("Could not save"), std::string::npos) << after.output;
  EXPECT_EQ(Unsound(data, dir / "scratch"), "");
}

TEST_F(CrashSafety, AReadOnlyDataFolderIsReadAndLeftExactlyAsItWas) {
  if (!MountSmallDisk("8m")) GTEST_SKIP() << skipReason;
  const fs::path data = disk / "data";
  ASSERT_EQ(Play(data, "first").exitCode, 0);
  // An unreadable saved-data file that cannot be set aside is the only copy there is.
  std::ofstream(data / kStickerFile, std::ios::binary | std::ios::trunc) << "what the player had, damaged";
  const std::map<std::string, std::string> before = Snapshot(data);
  ASSERT_EQ(mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);

  const test_support::ProgramRun run = Play(data, "read_only");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("saving nothing this run"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Prefs: cannot write to"), std::string::npos) << run.output;
  EXPECT_EQ(Snapshot(data), before);
}

}  // namespace
