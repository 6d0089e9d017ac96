// Opens a real window (under Xvfb in the test run) and checks a drawn frame.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/program_run.h"

namespace fs = std::filesystem;

TEST(Window, OpensDrawsAndTakesAScreenshot) {
  ASSERT_TRUE(std::getenv("DISPLAY")) << "this test runs under a display (xvfb-run)";
  fs::path dir = test_support::FreshRunDir("pimbo_window_test");
  std::ofstream(dir / "script.txt") << "wait 0.3\ntap PlayButton\nscreenshot window.png\n";
  ASSERT_EQ(test_support::RunProgram("--scene Demo", dir / "script.txt", dir / "record", dir / "data",
                                     dir / "out.txt"),
            0);
  SDL_Surface* shot = IMG_Load((dir / "record" / "window.png").c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 1280);
  EXPECT_EQ(shot->h, 720);
  SDL_FreeSurface(shot);
  // A windowed run opens the speakers; without a sound device the sound library's own
  // complaints stay in the record's log and the terminal gets at most the one warning.
  const std::string output = test_support::ReadText(dir / "out.txt");
  EXPECT_EQ(output.find("ALSA lib"), std::string::npos) << output;
  EXPECT_EQ(output.find("Audio:"), output.rfind("Audio:")) << output;
  EXPECT_EQ(output.find("DEBUG"), std::string::npos) << output;
}
