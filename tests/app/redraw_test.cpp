// A frame drawn only where it changed, every frame, shows the picture a frame drawn whole shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/rgba_picture.h"

namespace fs = std::filesystem;

namespace {

fs::path Screenshot(const std::string& name, const std::string& arguments) {
  fs::path dir = test_support::FreshRunDir(name);
  // Onto the theme panel, whose sliced frame shares a texture among its nine parts, with the
  // title screen's rocket moving beside and behind it; long enough for pictures drawn only
  // through stretched copies to let their own pixels go and want them back. The first tap
  // ends the intro clip, which lies over the play button.
  std::ofstream(dir / "script.txt")
      << "wait 1\ntap-at 733 507\nwait 1.5\ntap playButton\nwait 3\nexpect-active selectThemePanel\n"
         "screenshot panel.png\n";
  const int exitCode = test_support::RunProgram("--headless --size 1280x720 " + arguments, dir / "script.txt",
                                                dir / "record", dir / "data", dir / "out.txt");
  EXPECT_EQ(exitCode, 0) << test_support::ReadText(dir / "out.txt");
  return dir / "record" / "panel.png";
}

}  // namespace

TEST(Redraw, EveryFrameDrawnWhereItChangedEndsAsTheWholeFrame) {
  SDL_Surface* whole = test_support::LoadRgba(Screenshot("pimbo_redraw_whole", ""));
  SDL_Surface* partial = test_support::LoadRgba(Screenshot("pimbo_redraw_partial", "--draw-every-frame"));
  ASSERT_TRUE(whole && partial);
  ASSERT_EQ(whole->w, partial->w);
  ASSERT_EQ(whole->h, partial->h);
  // The pulsing play button is drawn, between frames of its own size, from a kept copy rather
  // than the picture itself: it may differ a little. Pictures left out, or slivers of an
  // earlier frame, differ by far more.
  long far = 0;
  for (int y = 0; y < whole->h; ++y) {
    const auto* a = static_cast<const uint8_t*>(whole->pixels) + y * whole->pitch;
    const auto* b = static_cast<const uint8_t*>(partial->pixels) + y * partial->pitch;
    for (int x = 0; x < whole->w * 4; x += 4) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[x + c] - b[x + c]));
      if (worst > 24) ++far;
    }
  }
  EXPECT_LT(far, 200) << "pixels more than 24 apart in a channel";
  SDL_FreeSurface(whole);
  SDL_FreeSurface(partial);
}
