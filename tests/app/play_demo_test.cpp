// The script that the play command plays without a display goes from the first launch
// to the sticker book; it must keep working as the game changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
