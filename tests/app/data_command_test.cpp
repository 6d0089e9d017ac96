// `pimbo data show` and `pimbo data forget` on a data folder the demo left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Plays the demo once for the whole suite, then runs the data commands on copies of the folder it
// left. SetUp gives each test a fresh copy, the test adds or damages files there, and Run starts
// the program and returns its exit code with its two streams apart. Snapshots taken before and
// after a command show which files it changed, added or removed. The played folder is shared, so
// tests write only to their copy.
struct Output {
  int exitCode = -1;
  std::string out, errors;
};

// Every file of the folder with its content, to show that nothing was touched.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // Reads the folder's direct entries. The map sorts them by name, so two snapshots compare equal
  // whatever order the file system lists them in.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = test_support::ReadText(entry.path());
  return files;
}

class DataCommandTest : public testing::Test {
 protected:
  // One played demo gives every kind of file; each test works on its own copy. ctest runs each
  // test in a process of its own, side by side, so each process plays in its own folder.
  static void SetUpTestSuite() {
    played = test_support::FreshRunDir("pimbo_data_command_played_" + std::to_string(getpid()));
    ASSERT_EQ(test_support::RunProgram("--headless", test_support::ScriptFile("play_demo"), played / "record",
                                       played / "data", played / "out.txt"),
              0)
        << test_support::ReadText(played / "out.txt");
  }
  static void TearDownTestSuite() { fs::remove_all(played); }

  void SetUp() override {
    dir = test_support::FreshRunDir(std::string("pimbo_data_command_") +
                                    testing::UnitTest::GetInstance()->current_test_info()->name());
    data = dir / "data";
    // Makes the data folder and copies the files directly in it; without the recursive option,
    // subfolders would be left out.
    fs::copy(played / "data", data);
  }

  Output Run(const std::string& command, const fs::path& folder) const {
    // The output files lie in dir, beside the data folder, so that catching the output does not
    // itself change a snapshot. Separate files keep the JSON on standard output free of messages.
    const std::string line = std::string(PIMBO_EXECUTABLE) + " data " + command + " --data-dir " +
                             folder.string() + " > " + (dir / "out.txt").string() + " 2> " +
                             (dir / "errors.txt").string();
    const int status = std::system(line.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
    // 256, and WEXITSTATUS turns it back into 1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test_support::ReadText(dir / "out.txt"),
            test_support::ReadText(dir / "errors.txt")};
  }

  static inline fs::path played;
  fs::path dir, data;
};

TEST_F(DataCommandTest, ShowNamesTheFolderAndEveryFileWithItsPurposeAndChangesNothing) {
  // Adds names the demo may not leave: a numbered journal, a set-aside copy and a foreign file.
  // Each temporary stream closes at the end of its statement, so the text is on file before the
  // snapshot is taken.
  std::ofstream(data / "analytics_events.1.jsonl") << "{}\n";
  std::ofstream(data / "pimbo_stickers.jvt.unreadable-1") << "broken\n";
  std::ofstream(data / "notes.txt") << "a parent's own file\n";
  const auto before = Snapshot(data);

  Output shown = Run("show", data);
  ASSERT_EQ(shown.exitCode, 0) << shown.errors;
  EXPECT_EQ(Snapshot(data), before);
  nlohmann::json report = nlohmann::json::parse(shown.out);
  EXPECT_EQ(report["folder"], data.string());
  std::map<std::string, std::string> purposes;
  for (const nlohmann::json& file : report["files"]) purposes[file["name"]] = file["purpose"];
  ASSERT_EQ(purposes.size(), before.size()) << shown.out;
  for (const char* own : {"prefs.sqlite", "pimbo_stickers.jvt", "analytics_events.jsonl",
                          "analytics_events.1.jsonl", "push_token"}) {
    // Must come before the [] below: for a missing name, [] would add an empty purpose, and that
    // would pass the inequality check.
    ASSERT_TRUE(purposes.contains(own)) << own;
    EXPECT_NE(purposes[own], "not a file Pimbo makes") << own;
  }
  EXPECT_EQ(purposes["notes.txt"], "not a file Pimbo makes");
  EXPECT_EQ(purposes["pimbo_stickers.jvt.unreadable-1"],
            "a copy of pimbo_stickers.jvt that could not be read, set aside and kept");
  // A value the demo left in the store, so the report must hold what the files contain and not
  // just their names.
  EXPECT_EQ(report["prefs"]["Cat"], 1);
  EXPECT_TRUE(report["savedData"].contains("savedStickerList"));
}

TEST_F(DataCommandTest, ShowFailsOnAnUnreadableFileAndLeavesItWhereItIs) {
  for (const char* file : {"prefs.sqlite", "pimbo_stickers.jvt"}) {
    SCOPED_TRACE(file);
    // Starts each round from the whole folder again, so that just one file is damaged at a time.
    // The old copy must go first, since fs::copy fails on files that already exist.
    fs::remove_all(data);
    fs::copy(played / "data", data);
    std::ofstream(data / file, std::ios::trunc) << "this is no store of ours, and never was one\n";
    const auto before = Snapshot(data);
    Output shown = Run("show", data);
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_NE(shown.errors.find("pimbo: cannot read " + (data / file).string()), std::string::npos)
        << shown.errors;
    EXPECT_EQ(Snapshot(data), before) << "nothing set aside, repaired or added";
  }
}

TEST_F(DataCommandTest, ShowOfAFolderNotYetMadeDoesNotMakeIt) {
  Output shown = Run("show", dir / "never_played");
  EXPECT_EQ(shown.exitCode, 0) << shown.errors;
  EXPECT_EQ(nlohmann::json::parse(shown.out)["exists"], false);
  EXPECT_FALSE(fs::exists(dir / "never_played"));
}

TEST_F(DataCommandTest, ForgetDeletesTheAnalyticsStoreAndTheTokenAndKeepsProgressAndBoards) {
  std::ofstream(data / "analytics_events.1.jsonl") << "{}\n";
  std::ofstream(data / "analytics_user_properties.json") << "{}\n";
  const auto before = Snapshot(data);
  Output forgot = Run("forget", data);
  ASSERT_EQ(forgot.exitCode, 0) << forgot.errors;
  auto after = Snapshot(data);
  for (const char* gone :
       {"analytics_events.jsonl", "analytics_events.1.jsonl", "analytics_user_properties.json", "push_token"})
    EXPECT_FALSE(after.contains(gone)) << gone;
  // Counted before the [] lookups below, which would add an entry for a missing name. With those
  // two comparisons it proves that the preferences and the sticker file are all that is left, byte
  // for byte as before.
  EXPECT_EQ(after.size(), 2u);
  EXPECT_EQ(after["prefs.sqlite"], before.at("prefs.sqlite"));
  EXPECT_EQ(after["pimbo_stickers.jvt"], before.at("pimbo_stickers.jvt"));
}

}  // namespace
