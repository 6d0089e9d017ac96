// Opens a real window (under Xvfb in the test run) and checks a drawn frame.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(Window, OpensDrawsAndTakesAScreenshot) {
  ASSERT_TRUE(std::getenv("DISPLAY")) << "this test runs under a display (xvfb-run)";
  fs::path dir = fs::temp_directory_path() / "pimbo_window_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << "wait 0.3\ntap PlayButton\nscreenshot window.png\n";
  std::string command = std::string(PIMBO_EXECUTABLE) + " --scene Demo --script " +
                        (dir / "script.txt").string() + " --record " + (dir / "record").string() +
                        " --data-dir " + (dir / "data").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  SDL_Surface* shot = IMG_Load((dir / "record" / "window.png").c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 1280);
  EXPECT_EQ(shot->h, 720);
  SDL_FreeSurface(shot);
}
