// Opens a real window (under Xvfb in the test run) and checks drawn frames, with the
// software renderer and with the GPU's (there, Mesa's OpenGL on the CPU).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/program_run.h"
#include "tests/support/rgba_picture.h"

namespace fs = std::filesystem;

namespace {

struct WindowRun {
  int exitCode = -1;
  fs::path record;
  std::string output;
};

WindowRun RunInWindow(const std::string& name, const std::string& arguments) {
  fs::path dir = test_support::FreshRunDir(name);
  std::ofstream(dir / "script.txt") << "wait 0.3\ntap PlayButton\nwait 0.5\nscreenshot window.png\n";
  WindowRun run;
  run.record = dir / "record";
  run.exitCode = test_support::RunProgram("--scene Demo " + arguments, dir / "script.txt", run.record,
                                          dir / "data", dir / "out.txt");
  run.output = test_support::ReadText(dir / "out.txt");
  return run;
}

}  // namespace

TEST(Window, OpensDrawsAndTakesAScreenshot) {
  ASSERT_TRUE(std::getenv("DISPLAY")) << "this test runs under a display (xvfb-run)";
  WindowRun run = RunInWindow("pimbo_window_test", "");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  SDL_Surface* shot = IMG_Load((run.record / "window.png").c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 1280);
  EXPECT_EQ(shot->h, 720);
  SDL_FreeSurface(shot);
  // A windowed run opens the speakers; without a sound device the sound library's own
  // complaints stay in the record's log and the terminal gets at most the one warning.
  EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Audio:"), run.output.rfind("Audio:")) << run.output;
  EXPECT_EQ(run.output.find("DEBUG"), std::string::npos) << run.output;
  // Xvfb's OpenGL is Mesa's CPU rasteriser, which the automatic choice does not take for a GPU.
  EXPECT_NE(test_support::ReadText(run.record / "log.txt").find("Renderer: drawing with software"),
            std::string::npos);
}

// The two renderers filter and round edges their own ways: the pictures agree but for a thin
// seam along the edges of what is drawn.
TEST(Window, TheGpuDrawsThePictureTheSoftwareRendererDraws) {
  ASSERT_TRUE(std::getenv("DISPLAY")) << "this test runs under a display (xvfb-run)";
  WindowRun software = RunInWindow("pimbo_window_software", "--renderer software");
  WindowRun gpu = RunInWindow("pimbo_window_gpu", "--renderer gpu");
  ASSERT_EQ(software.exitCode, 0) << software.output;
  ASSERT_EQ(gpu.exitCode, 0) << gpu.output;
  EXPECT_NE(test_support::ReadText(software.record / "log.txt").find("Renderer: drawing with software"),
            std::string::npos);
  EXPECT_NE(test_support::ReadText(gpu.record / "log.txt").find("Renderer: drawing with opengl"),
            std::string::npos)
      << test_support::ReadText(gpu.record / "log.txt");

  SDL_Surface* a = test_support::LoadRgba(software.record / "window.png");
  SDL_Surface* b = test_support::LoadRgba(gpu.record / "window.png");
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->w, b->w);
  ASSERT_EQ(a->h, b->h);
  long far = 0;
  double sum = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
    const auto* pb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w * 4; x += 4) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        int d = std::abs(pa[x + c] - pb[x + c]);
        worst = std::max(worst, d);
        sum += d;
      }
      if (worst > 24) ++far;
    }
  }
  const double pixels = static_cast<double>(a->w) * a->h;
  EXPECT_LT(far / pixels, 0.05) << "share of pixels more than 24 apart in a channel";
  EXPECT_LT(sum / (pixels * 3), 3.0) << "mean difference per channel";
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}
