// The script that the play command plays without a display goes from the first launch
// to the sticker book; it must keep working as the game changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(PlayDemo, FirstLaunchPlaysToTheStickerBook) {
  fs::path dir = fs::temp_directory_path() / "pimbo_play_demo_test";
  fs::remove_all(dir);
  std::string command = std::string(PIMBO_EXECUTABLE) + " --headless --script " PIMBO_SOURCE_DIR
                        "/tests/scripts/play_demo.script --record " + (dir / "record").string() + " --data-dir " +
                        (dir / "data").string() + " > " + (dir.string() + ".log") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << dir.string() << ".log";
  EXPECT_TRUE(fs::exists(dir / "record" / "08_win_screen.png"));
  EXPECT_TRUE(fs::exists(dir / "record" / "10_sticker_book.png"));
}
