/*
 * Loads a small catalogue of themes and levels from a temporary folder and checks both the loaded
 * values and the complaints about broken files. The fixture writes a tree that loads cleanly and
 * gathers log lines in a string through a sink. One test reads the good tree. The other rebuilds
 * it for each case, overwrites one file, and expects the load to fail with a line that says what
 * is wrong.
 */
#include "tools/content_build/catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "platform/engine/core/log.h"

namespace content_build {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTheme =
    R"({"name": "Animals", "levels": ["cat", "fish"], "lockedLevels": ["fish"], "vehicle": "rocket"})";
constexpr const char* kCat =
    R"({"name": "Cat", "points": 8, "pieces": 4, "correctAnswer": ["fish", "ice_cream"],
  "wrongAnswer": [], "stickers": [{"name": "CatHeart", "prop": "heart", "pose": {"rotate": -8, "scale": 0.9}}]})";
// The answers "big" and "small" have no art file in the tree: they stand for the level's own
// creature in two sizes.
constexpr const char* kFish = R"({"name": "Fish", "points": 6, "pieces": 5, "correctAnswer": ["big"],
  "wrongAnswer": ["small"], "stickers": [{"name": "FishStar", "prop": "heart", "isBigSticker": true}]})";

// A small content tree that loads cleanly; each case breaks one file of it.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeTree();
    // Lines of every level are gathered, since the sink ignores the level argument.
    sink = engine::Log::AddSink(
        [this](engine::LogLevel, std::string_view line) { errors += std::string(line) + "\n"; });
  }
  void TearDown() override {
    // The sink's lambda holds a pointer to this fixture, so it must be removed before the fixture
    // is destroyed.
    engine::Log::RemoveSink(sink);
    fs::remove_all(root);
  }

  void MakeTree() {
    // On the first call the path is still empty and nothing is removed; later calls clear away the
    // tree of the case before.
    fs::remove_all(root);
    root = fs::temp_directory_path() / ("pimbo_catalogue_" + std::to_string(std::random_device{}()));
    for (const char* file :
         {"art/levels/a/cat.svg", "art/levels/a/fish.svg", "art/answers/fish.svg",
          "art/answers/ice_cream.svg", "art/stickers/heart.svg", "art/vehicles/rocket.svg"}) {
      Write(file, "<svg/>");
    }
    Write("catalogue/a/theme.json", kTheme);
    Write("catalogue/a/cat.json", kCat);
    Write("catalogue/a/fish.json", kFish);
  }

  void Write(const std::string& relative, const std::string& text) {
    // The folders are made on demand, because an ofstream does not create them and would fail
    // without a word.
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }

  fs::path root;
  std::string errors;
  engine::Log::SinkId sink = 0;
};

TEST_F(CatalogueTest, LoadsThemesLevelsAnswersAndStickers) {
  std::optional<std::vector<ThemeSource>> themes = Catalogue::Load(root);
  ASSERT_TRUE(themes) << errors;
  ASSERT_EQ(themes->size(), 1u);
  const ThemeSource& theme = themes->front();
  EXPECT_EQ(theme.name, "Animals");
  // The theme file says nothing about this member, so its three entries are filled in by the
  // loader.
  EXPECT_EQ(theme.pimboWin.size(), 3u);
  ASSERT_EQ(theme.levels.size(), 2u);
  // File names turn into display names: "ice_cream" becomes "IceCream", while foods below keeps
  // the file names.
  EXPECT_EQ(theme.levels[0].correctAnswer, (std::vector<std::string>{"Fish", "IceCream"}));
  EXPECT_EQ(theme.foods, (std::vector<std::string>{"fish", "ice_cream"}));
  EXPECT_TRUE(theme.levels[1].usesOwnCreature);
  // The level's name is put in front of the size, so "big" in the level Fish becomes "FishBig".
  EXPECT_EQ(theme.levels[1].correctAnswer, std::vector<std::string>{"FishBig"});
  EXPECT_EQ(theme.levels[1].wrongAnswer, std::vector<std::string>{"FishSmall"});
  EXPECT_DOUBLE_EQ(theme.levels[0].stickers[0].rotate, -8);
  EXPECT_TRUE(theme.levels[1].stickers[0].isBigSticker);
}

TEST_F(CatalogueTest, EveryBrokenRuleFailsTheLoadWithALineNamingTheFile) {
  struct Case {
    const char* file;
    std::string text;
    const char* says;
  };
  // Some cases break a rule between files, such as a level or sticker name used twice, so the
  // fault shows only when the other, good files are loaded too. In the second case one right and
  // two wrong answers make three where two are needed. The text looked for may be one of several
  // lines, so a case can break more than one rule.
  const Case cases[] = {
      {"catalogue/a/cat.json", R"({"name": "Cat", "points": 13})",
       "content/catalogue/a/cat.json: \"points\" must be"},
      {"catalogue/a/cat.json", R"({"name": "Cat", "points": 8, "pieces": 4, "correctAnswer": ["fish"],
         "wrongAnswer": ["fish", "ice_cream"], "stickers": [{"name": "C", "prop": "heart"}]})",
       "exactly two answers"},
      {"catalogue/a/cat.json", R"({"name": "Cat", "points": 8, "pieces": 4, "correctAnswer": ["fish", "cake"],
         "wrongAnswer": [], "stickers": [{"name": "C", "prop": "heart"}]})",
       "content/art/answers/cake.svg"},
      {"catalogue/a/cat.json", R"({"name": "Cat", "points": 8, "pieces": 4, "correctAnswer": ["fish", "fish"],
         "wrongAnswer": [], "stickers": [{"name": "C", "prop": "crown"}]})",
       "content/art/stickers/crown.svg"},
      {"catalogue/a/cat.json", "{\"name\": \"Cat\",", "cat.json: not a JSON object"},
      {"catalogue/a/cat.json",
       R"({"name": "Fish", "points": 8, "pieces": 4, "correctAnswer": ["fish", "fish"],
         "wrongAnswer": [], "stickers": [{"name": "C", "prop": "heart"}]})",
       "level name \"Fish\" is also used"},
      {"catalogue/a/fish.json", R"({"name": "Animals", "points": 6, "pieces": 4, "correctAnswer": ["big"],
         "wrongAnswer": ["small"], "stickers": [{"name": "CatHeart", "prop": "heart"}]})",
       "sticker name \"CatHeart\""},
      {"catalogue/a/fish.json", R"({"name": "Animals", "points": 6, "pieces": 4, "correctAnswer": ["big"],
         "wrongAnswer": ["small"], "stickers": [{"name": "F", "prop": "heart"}]})",
       "named like the theme"},
      {"catalogue/a/theme.json",
       R"({"name": "Animals", "levels": ["cat"], "lockedLevels": ["dog"], "vehicle": "rocket"})",
       "locked level \"dog\""},
      {"catalogue/a/theme.json", R"({"name": "Animals", "levels": ["cat", "cow"], "vehicle": "rocket"})",
       "content/catalogue/a/cow.json: missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // The whole tree is written again, so the file broken by the last case is good before the next
    // one is damaged.
    MakeTree();
    // Without this, a message left from an earlier case could satisfy the search below.
    errors.clear();
    Write(c.file, c.text);
    EXPECT_FALSE(Catalogue::Load(root));
    EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
  }
}

}  // namespace
}  // namespace content_build
