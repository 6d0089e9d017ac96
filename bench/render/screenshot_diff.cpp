// Compares two folders of screenshots, picture by picture (matched by their paths below
// each folder): how far apart the channels are at most, and how many pixels are further
// apart than the image tests allow. For checking that a change to drawing keeps the pictures.
//
//   screenshot_diff BEFORE_DIR AFTER_DIR [TOLERANCE]   (default tolerance 2 per channel)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/rgba_picture.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: screenshot_diff BEFORE_DIR AFTER_DIR [TOLERANCE]\n");
    return 2;
  }
  const fs::path before = argv[1], after = argv[2];
  const int tolerance = argc > 3 ? std::atoi(argv[3]) : 2;
  int compared = 0, differing = 0, missing = 0;
  for (const auto& entry : fs::recursive_directory_iterator(before)) {
    if (entry.path().extension() != ".png") continue;
    const fs::path relative = fs::relative(entry.path(), before);
    SDL_Surface* a = test_support::LoadRgba(entry.path());
    SDL_Surface* b = test_support::LoadRgba(after / relative);
    if (!a || !b || a->w != b->w || a->h != b->h) {
      std::printf("%-70s missing or of another size\n", relative.c_str());
      ++missing;
    } else {
      int worst = 0;
      long over = 0;
      for (int y = 0; y < a->h; ++y) {
        const auto* pa = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* pb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
          int far = 0;
          for (int c = 0; c < 4; ++c) far = std::max(far, std::abs(pa[x * 4 + c] - pb[x * 4 + c]));
          worst = std::max(worst, far);
          if (far > tolerance) ++over;
        }
      }
      ++compared;
      if (over > 0) {
        ++differing;
        std::printf("%-70s worst %3d, %ld of %d pixels over %d (%.4f %%)\n", relative.c_str(), worst, over,
                    a->w * a->h, tolerance, 100.0 * static_cast<double>(over) / (a->w * a->h));
      }
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
  }
  std::printf("%d compared, %d with pixels over %d, %d missing\n", compared, differing, tolerance, missing);
  return differing == 0 && missing == 0 ? 0 : 1;
}
