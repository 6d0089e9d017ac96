// The script that the play command plays without a display goes from the first launch
// to the sticker book; it must keep working as the game changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_run.h"

namespace fs = std::filesystem;

TEST(PlayDemo, FirstLaunchPlaysToTheStickerBook) {
  fs::path dir = fs::temp_directory_path() / "pimbo_play_demo_test";
  fs::remove_all(dir);
  ASSERT_EQ(test_support::RunProgram("--headless", test_support::ScriptFile("play_demo"), dir / "record",
                                     dir / "data", dir.string() + ".log"),
            0)
      << "see " << dir.string() << ".log";
  EXPECT_TRUE(fs::exists(dir / "record" / "08_win_screen.png"));
  EXPECT_TRUE(fs::exists(dir / "record" / "10_sticker_book.png"));
}

// A fault at exit (the engine let go in the wrong order) shows only now and then: the demo
// is played many times, several runs at once, and every one must end with 0.
TEST(PlayDemo, TwoHundredRunsInARowAllExitCleanly) {
  constexpr int kRuns = 200;
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
  const fs::path root = test_support::FreshRunDir("pimbo_play_demo_runs");
  std::atomic<int> next = 0;
  std::mutex failedLock;
  std::vector<test_support::ProgramRun> failed;
  auto work = [&] {
    for (int run = next++; run < kRuns; run = next++) {
      const fs::path dir = root / std::to_string(run);
      fs::create_directories(dir);
      test_support::ProgramRun played =
          test_support::PlayIn(dir, "--headless", test_support::ScriptFile("play_demo"));
      std::error_code ignored;
      if (played.exitCode == 0) {
        fs::remove_all(played.dir, ignored);
      } else {
        std::lock_guard lock(failedLock);
        failed.push_back(std::move(played));
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < workers; ++i) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();

  EXPECT_TRUE(failed.empty()) << failed.size() << " of " << kRuns << " runs failed; the first, in "
                              << failed.front().dir.string() << ", exited with " << failed.front().exitCode
                              << " and printed:\n"
                              << failed.front().output;
  if (failed.empty()) fs::remove_all(root);
}
