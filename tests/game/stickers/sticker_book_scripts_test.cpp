// Plays the sticker book through the program with the automation scripts in tests/scripts,
// and checks what the runs recorded: sounds, the strip's dumps and the screenshots.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/storage/prefs.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

class StickerBookScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("pimbo_sticker_book_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  /// Plays tests/scripts/<script>.script on this test's data folder; the record goes to dir/<script>.
  int Play(const std::string& script, const std::string& args) {
    return test_support::RunProgram("--headless " + args, test_support::ScriptFile(script), dir / script,
                                    dir / "data", dir / (script + ".txt"));
  }
  std::string Output(const std::string& script) const {
    return test_support::ReadText(dir / (script + ".txt"));
  }

  fs::path dir;
};

using test_support::TimesPlayed;

/// The x of every dump of the strip's content, in order.
std::vector<float> StripPositions(const fs::path& record) {
  std::vector<float> xs;
  std::ifstream file(record / "dump.jsonl");
  for (std::string line; std::getline(file, line);) {
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    const std::string path = j.is_object() ? j.value("path", "") : "";
    if (path.ends_with("/stickerCollectedContent")) xs.push_back(j["position"][0].get<float>());
  }
  return xs;
}

/// Whether two screenshots agree on every pixel above row `rows` (the board above the strip).
bool SameAbove(const fs::path& a, const fs::path& b, int rows) {
  SDL_Surface* loadedA = IMG_Load(a.c_str());
  SDL_Surface* loadedB = IMG_Load(b.c_str());
  bool same = false;
  if (loadedA && loadedB) {
    SDL_Surface* sa = SDL_ConvertSurfaceFormat(loadedA, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* sb = SDL_ConvertSurfaceFormat(loadedB, SDL_PIXELFORMAT_RGBA32, 0);
    same = sa->w == sb->w && sa->h >= rows && sb->h >= rows;
    for (int y = 0; same && y < rows; ++y) {
      const auto* rowA = static_cast<const Uint8*>(sa->pixels) + y * sa->pitch;
      const auto* rowB = static_cast<const Uint8*>(sb->pixels) + y * sb->pitch;
      same = std::equal(rowA, rowA + sa->w * 4, rowB);
    }
    SDL_FreeSurface(sa);
    SDL_FreeSurface(sb);
  }
  SDL_FreeSurface(loadedA);
  SDL_FreeSurface(loadedB);
  return same;
}

TEST_F(StickerBookScripts, ABoardPlacedInOneRunComesBackInTheNext) {
  ASSERT_EQ(Play("sticker_book_place", "--scene Gameplay --theme Animals --level 0 --seed 1"), 0)
      << Output("sticker_book_place");
  // Six in the level (four pieces home, two right answers), then one per drop in the book:
  // ten placed, the refused eleventh, and the one dragged off.
  EXPECT_EQ(TimesPlayed(dir / "sticker_book_place", "Correct"), 18);

  ASSERT_EQ(Play("sticker_book_restart", "--scene MainMenu --seed 1"), 0) << Output("sticker_book_restart");
  // The strip's own sticker may sit a pixel apart after its drags; the board, above the tray
  // (its top is 460 pixels down at 1280 x 720), may not.
  EXPECT_TRUE(SameAbove(dir / "sticker_book_place/sticker_book_one_removed.png",
                        dir / "sticker_book_restart/sticker_book_after_restart.png", 455));
}

TEST_F(StickerBookScripts, TheArrowsScrollAFullStrip) {
  {
    engine::EngineContext engine;  // the store closes with it, before the program opens it
    ASSERT_TRUE(engine::Prefs::Open(dir / "data" / "prefs.sqlite"));
    for (const auto& entry :
         fs::directory_iterator(fs::path(PIMBO_BINARY_DIR) / "content/StickerData/Animals")) {
      const std::string file = entry.path().filename().string();
      engine::Prefs::SetInt("unlockedSticker_" + file.substr(0, file.find('.')), 1);
    }
  }

  ASSERT_EQ(Play("sticker_book_scroll", "--scene MainMenu --seed 1"), 0) << Output("sticker_book_scroll");
  // Opened, one step right, at the right end, one step back left.
  const std::vector<float> xs = StripPositions(dir / "sticker_book_scroll");
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_LT(xs[1], xs[0]);
  EXPECT_LT(xs[2], xs[1]);
  EXPECT_GT(xs[3], xs[2]);
  EXPECT_LT(xs[3], xs[0]);
}

}  // namespace
