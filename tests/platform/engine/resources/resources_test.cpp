/*
 * Checks how typed assets are loaded from a content folder, using small manifests written to a
 * temporary folder. The sample asset types hold the fields, while their AssetTraits
 * specialisations give the file extension and the reader that fills an object from JSON or from
 * the raw file. A test writes its files, loads them by path or by folder, and compares object
 * identity, names and captured log lines. The content root and the loaded objects sit behind
 * static calls, so the fixture builds an engine context per test and sets the root before the body
 * runs.
 */
#include "platform/engine/resources/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/engine/runtime/engine_context.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/support/temp_folder.h"

namespace engine {

// A miniature of the game's content: themes list levels, levels list stickers, and a
// sticker names its theme, so references run in a cycle.
struct TestLevel;
struct TestSticker;

struct TestTheme : Asset {
  std::string title;
  // A slot may be null: a reference that is null or cannot be found keeps its place in the list,
  // so code that walks it must check.
  std::vector<TestLevel*> levels;
};

struct TestLevel : Asset {
  int order = 0;
  std::vector<float> dotX;
  std::vector<TestSticker*> stickers;
};

struct TestSticker : Asset {
  bool isBigSticker = false;
  // Points back at a theme and so closes the cycle; it stays null when the manifest names none.
  TestTheme* stickerTheme = nullptr;
};

// Read with the throwing accessors, as a careless reader might.
struct TestAnswer : Asset {
  std::string answerSprite;
};

// Read from the file itself rather than from JSON.
struct TestPicture : Asset {
  std::string bytes;
};

// As in the game, every specialisation is declared before any reader body uses it.
template <>
struct AssetTraits<TestTheme> {
  // The kind is part of the suffix, so "ThemesData/Animals" asked for as a theme means
  // Animals.theme.json, and a level of the same name can lie beside it.
  static constexpr std::string_view kExtension = ".theme.json";
  static bool Read(TestTheme& theme, const nlohmann::json& json, AssetContext& context);
};

template <>
struct AssetTraits<TestLevel> {
  static constexpr std::string_view kExtension = ".level.json";
  static bool Read(TestLevel& level, const nlohmann::json& json, AssetContext& context);
};

template <>
struct AssetTraits<TestSticker> {
  static constexpr std::string_view kExtension = ".sticker.json";
  static bool Read(TestSticker& sticker, const nlohmann::json& json, AssetContext& context);
};

template <>
struct AssetTraits<TestAnswer> {
  static constexpr std::string_view kExtension = ".answer.json";
  static bool Read(TestAnswer& answer, const nlohmann::json& json, AssetContext& context);
};

template <>
struct AssetTraits<TestPicture> {
  static constexpr std::string_view kExtension = ".png";
  static bool ReadFile(TestPicture& picture, const std::filesystem::path& file, AssetContext& context);
};

// An absent key is no failure: tests below load themes with no "title" and expect an object with
// the default kept. A false result means a value of the wrong kind, and && then skips the
// remaining fields.
bool AssetTraits<TestTheme>::Read(TestTheme& theme, const nlohmann::json& json, AssetContext& context) {
  return context.Field(json, "title", theme.title) && context.References(json, "levels", theme.levels);
}

// The results are dropped and true is returned, yet manifests with a bad "dotX" or "order" are
// expected to load as null. A failure noted by the context must therefore be enough to reject the
// asset, whatever the reader returns.
bool AssetTraits<TestLevel>::Read(TestLevel& level, const nlohmann::json& json, AssetContext& context) {
  context.Field(json, "order", level.order);
  context.Field(json, "dotX", level.dotX);
  context.References(json, "stickers", level.stickers);
  return true;
}

// Stopping at the first bad field matters to the tests that expect a single error for a broken
// sticker.
bool AssetTraits<TestSticker>::Read(TestSticker& sticker, const nlohmann::json& json, AssetContext& context) {
  return context.Field(json, "isBigSticker", sticker.isBigSticker) &&
         context.Reference(json, "stickerTheme", sticker.stickerTheme);
}

// at() throws when the key is absent and get() throws when the value is not a string. The context
// is not used, so an exception is the one way this reader can report failure.
bool AssetTraits<TestAnswer>::Read(TestAnswer& answer, const nlohmann::json& json, AssetContext&) {
  answer.answerSprite = json.at("answerSprite").get<std::string>();
  return true;
}

bool AssetTraits<TestPicture>::ReadFile(TestPicture& picture, const std::filesystem::path& file,
                                        AssetContext& context) {
  // A file that cannot be opened gives no bytes, so it fails the signature check below like any
  // other non-picture.
  std::ifstream in(file, std::ios::binary);
  picture.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The hex escape ends at 89 because P is not a hex digit, so the prefix is four bytes: 0x89, P,
  // N, G.
  if (picture.bytes.starts_with("\x89PNG")) return true;
  // The loader puts the file's path and a colon in front of this text;
  // FileAssetsReadTheirOwnFormat checks the joined line.
  context.Fail("not a PNG picture");
  return false;
}

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Null slots become "(null)" instead of being skipped, so a comparison shows the position of a
// missing asset as well as the names.
template <class T>
std::vector<std::string> Names(const std::vector<T*>& assets) {
  std::vector<std::string> names;
  for (const T* asset : assets) names.push_back(asset != nullptr ? asset->name : "(null)");
  return names;
}

class ResourcesTest : public ::testing::Test {
 protected:
  // The root is a subfolder of the temporary folder, so a path such as "../content" has somewhere
  // real to point when a test tries to leave the root.
  void SetUp() override { Resources::SetContentRoot(folder.path / "content"); }

  // Returns the full path of the written file, which tests look for in error lines.
  std::filesystem::path Content(const std::string& relative, std::string_view text) {
    return folder.Write("content/" + relative, text);
  }

  TempFolder folder;
  // Declared after the folder, so it is destroyed first, while the content files still exist.
  EngineContext engine;
};

TEST_F(ResourcesTest, LoadsByPathAndGivesTheSameObjectForTheSamePath) {
  Content("ThemesData/Animals.theme.json", R"({"title": "Animals!", "levels": []})");
  LogCapture log;

  TestTheme* theme = Resources::Load<TestTheme>("ThemesData/Animals");
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->name, "Animals");
  EXPECT_EQ(theme->path, "ThemesData/Animals.theme.json");
  EXPECT_EQ(theme->title, "Animals!");
  // The extension may be given or left off, and dot segments and doubled slashes are folded before
  // the lookup, so these spellings all reach the object loaded above.
  for (const char* samePath :
       {"ThemesData/Animals.theme.json", "./ThemesData/../ThemesData/Animals", "ThemesData//Animals"}) {
    EXPECT_EQ(Resources::Load<TestTheme>(samePath), theme) << samePath;
  }

  // Missing files are the caller's to report.
  EXPECT_EQ(Resources::Load<TestTheme>("ThemesData/Ocean"), nullptr);
  // The theme of that name is already loaded, but a level is looked up as Animals.level.json,
  // which does not exist; a loaded object is not handed out as another type.
  EXPECT_EQ(Resources::Load<TestLevel>("ThemesData/Animals"), nullptr);
  EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(ResourcesTest, LoadAllTakesSubfoldersInPathOrderAndOnlyItsType) {
  // Written out of order, with three files that must be left out: Bee.level.json is another type,
  // a bare "sticker.json" does not end in ".sticker.json", and Lone lies outside the folder.
  for (const char* path : {"StickerData/Ocean/Fish.sticker.json", "StickerData/Animals/CatWave.sticker.json",
                           "StickerData/Zebra.sticker.json", "StickerData/Animals/Bee.sticker.json",
                           "StickerData/Animals/Bee.level.json", "StickerData/Animals/sticker.json",
                           "ThemesData/Lone.sticker.json"}) {
    Content(path, "{}");
  }
  Content("StickerData/Animals/Bee.png", "\x89PNG");

  std::vector<TestSticker*> all = Resources::LoadAll<TestSticker>("StickerData");
  // The order follows the relative paths: Animals/Bee, Animals/CatWave, Ocean/Fish, then Zebra.
  EXPECT_THAT(Names(all), ElementsAre("Bee", "CatWave", "Fish", "Zebra"));
  // Loading by folder and loading by path share their objects.
  EXPECT_EQ(all[1], Resources::Load<TestSticker>("StickerData/Animals/CatWave"));
  EXPECT_THAT(Names(Resources::LoadAll<TestSticker>("StickerData/Animals/")), ElementsAre("Bee", "CatWave"));
  EXPECT_THAT(Names(Resources::LoadAll<TestPicture>("StickerData")), ElementsAre("Bee"));
  EXPECT_THAT(Resources::LoadAll<TestSticker>("NoSuchFolder"), IsEmpty());
  // This names an existing folder, the root itself, which holds stickers further down. An empty
  // result shows that a path climbing out of the root is refused even when it comes back in.
  EXPECT_THAT(Resources::LoadAll<TestSticker>("../content"), IsEmpty());
}

TEST_F(ResourcesTest, ReferenceCyclesResolveToTheSameObjects) {
  Content("ThemesData/Animals.theme.json", R"({"levels": ["LevelData/Cat", "LevelData/Dog"]})");
  Content("LevelData/Cat.level.json", R"({"order": 1, "stickers": ["StickerData/Animals/CatWave"]})");
  Content("LevelData/Dog.level.json", R"({"order": 2, "stickers": ["StickerData/Animals/CatWave"]})");
  // The theme is named with its extension here while levels and stickers are named without, so the
  // cycle closes only if both spellings lead to one object.
  Content("StickerData/Animals/CatWave.sticker.json",
          R"({"isBigSticker": true, "stickerTheme": "ThemesData/Animals.theme.json"})");

  // Enter the cycle from either end: every path leads back to one object per file.
  TestSticker* sticker = Resources::Load<TestSticker>("StickerData/Animals/CatWave");
  ASSERT_NE(sticker, nullptr);
  TestTheme* theme = sticker->stickerTheme;
  ASSERT_NE(theme, nullptr);
  ASSERT_THAT(Names(theme->levels), ElementsAre("Cat", "Dog"));
  EXPECT_EQ(theme->levels[0]->order, 1);
  EXPECT_EQ(theme->levels[0]->stickers[0], sticker);
  EXPECT_EQ(theme->levels[1]->stickers[0], sticker);
  EXPECT_EQ(Resources::Load<TestTheme>("ThemesData/Animals"), theme);

  // Pointers from the first half are not followed after this; the theme is loaded again and the
  // rest is reached through it, entering the cycle from its other end.
  Resources::UnloadAll();
  theme = Resources::Load<TestTheme>("ThemesData/Animals");
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->levels[1]->stickers[0]->stickerTheme, theme);
  EXPECT_TRUE(theme->levels[1]->stickers[0]->isBigSticker);
}

TEST_F(ResourcesTest, MissingReferenceWarnsAndKeepsItsSlot) {
  Content("ThemesData/Ocean.theme.json",
          R"({"levels": ["LevelData/Fish", "LevelData/Gone", null, "LevelData/Crab"]})");
  Content("LevelData/Fish.level.json", "{}");
  Content("LevelData/Crab.level.json", "{}");
  LogCapture log;

  TestTheme* theme = Resources::Load<TestTheme>("ThemesData/Ocean");
  ASSERT_NE(theme, nullptr);
  // Four entries give four slots: Gone has no file and the third is a literal null.
  EXPECT_THAT(Names(theme->levels), ElementsAre("Fish", "(null)", "(null)", "Crab"));
  // The one warning is for Gone; a null written in the manifest is accepted silently.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
  EXPECT_THAT(log.lines[0].text, HasSubstr("Ocean.theme.json"));
  EXPECT_THAT(log.lines[0].text, HasSubstr("LevelData/Gone"));
}

struct BrokenManifest {
  const char* name;
  const char* text;
  // Part of the error line that must appear, not the whole of it.
  const char* expected;
};

class ResourcesBrokenManifestTest : public ResourcesTest,
                                    public ::testing::WithParamInterface<BrokenManifest> {};

// The broken file is met three times, by two loads and one folder load, but may be logged once, so
// the failure has to be remembered. The sound neighbour must still be returned, with no null entry
// for the broken one.
TEST_P(ResourcesBrokenManifestTest, LogsOneErrorNamingTheFileAndCountsAsMissing) {
  std::filesystem::path file = Content("StickerData/Broken.sticker.json", GetParam().text);
  Content("StickerData/Fine.sticker.json", "{}");
  LogCapture log;

  EXPECT_EQ(Resources::Load<TestSticker>("StickerData/Broken"), nullptr);
  EXPECT_EQ(Resources::Load<TestSticker>("StickerData/Broken"), nullptr);
  EXPECT_THAT(Names(Resources::LoadAll<TestSticker>("StickerData")), ElementsAre("Fine"));

  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], HasSubstr(file.string()));
  EXPECT_THAT(log.Errors()[0], HasSubstr(GetParam().expected));
}

// In ParseError the second line has two spaces, the quoted key up to column 16, the colon at 17,
// "true" at 19 to 22 and the first comma at 23, so the stray comma is at column 24. The names
// become test name suffixes and must stay unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Manifests, ResourcesBrokenManifestTest,
                         ::testing::Values(BrokenManifest{"ParseError", "{\n  \"isBigSticker\": true,,\n}",
                                                          "line 2, column 24"},
                                           BrokenManifest{"Empty", "", "line 1, column 1"},
                                           BrokenManifest{"WrongFieldKind", R"({"isBigSticker": "yes"})",
                                                          "'isBigSticker' should be a boolean"},
                                           BrokenManifest{"WrongReferenceKind", R"({"stickerTheme": 5})",
                                                          "'stickerTheme' should be an asset path"},
                                           BrokenManifest{"NotAnObject", "[1, 2]", "expected a JSON object"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ResourcesTest, FieldKindsAreCheckedInsideArraysAndAgainstRange) {
  // Whole numbers are accepted where floats are wanted; the strictness goes the other way, as
  // NotWhole shows for an int.
  Content("LevelData/Floats.level.json", R"({"order": 3, "dotX": [1, 2.5, -3]})");
  Content("LevelData/BadArray.level.json", R"({"dotX": [1, "two"]})");
  // An int ends at 2147483647, so this value must be refused rather than wrapped.
  Content("LevelData/TooBig.level.json", R"({"order": 3000000000})");
  Content("LevelData/NotWhole.level.json", R"({"order": 1.5})");

  TestLevel* level = Resources::Load<TestLevel>("LevelData/Floats");
  ASSERT_NE(level, nullptr);
  EXPECT_THAT(level->dotX, ElementsAre(1.0f, 2.5f, -3.0f));
  LogCapture log;
  for (const char* broken : {"LevelData/BadArray", "LevelData/TooBig", "LevelData/NotWhole"}) {
    EXPECT_EQ(Resources::Load<TestLevel>(broken), nullptr) << broken;
  }
  EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(ResourcesTest, ReaderThatThrowsCountsAsMissing) {
  // The value 7 makes get() throw inside the reader; the loader has to catch it, log the file and
  // return null.
  std::filesystem::path file = Content("AnswerData/Carrot.answer.json", R"({"answerSprite": 7})");
  Content("AnswerData/Bone.answer.json", R"({"answerSprite": "Sprites/Bone"})");
  LogCapture log;

  EXPECT_EQ(Resources::Load<TestAnswer>("AnswerData/Carrot"), nullptr);
  // A throw in one reader must not spoil later loads of the same type.
  ASSERT_NE(Resources::Load<TestAnswer>("AnswerData/Bone"), nullptr);
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(file.string())));
}

TEST_F(ResourcesTest, FileAssetsReadTheirOwnFormat) {
  Content("Sprites/Cat.png", "\x89PNG\r\n\x1a\n....");
  std::filesystem::path fake = Content("Sprites/Fake.png", "GIF89a");
  LogCapture log;

  TestPicture* cat = Resources::Load<TestPicture>("Sprites/Cat");
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(cat->name, "Cat");
  // The text has no zero byte, so comparing with the literal covers the whole content, line
  // endings included.
  EXPECT_EQ(cat->bytes, "\x89PNG\r\n\x1a\n....");
  EXPECT_EQ(Resources::Load<TestPicture>("Sprites/Cat.png"), cat);
  EXPECT_EQ(Resources::Load<TestPicture>("Sprites/Fake"), nullptr);
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(fake.string() + ": not a PNG picture")));
}

TEST_F(ResourcesTest, WithoutAContentRootLoadsFailWithOneError) {
  Content("ThemesData/Animals.theme.json", "{}");
  // Undoes the root set in SetUp, although the files are there to be found.
  Resources::SetContentRoot({});
  LogCapture log;

  EXPECT_EQ(Resources::Load<TestTheme>("ThemesData/Animals"), nullptr);
  EXPECT_THAT(Resources::LoadAll<TestTheme>("ThemesData"), IsEmpty());
  EXPECT_EQ(Resources::LoadSettings("GA setting"), std::nullopt);
  // Three different calls fail for the same reason, and the reason is logged once rather than per
  // call.
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("no content root")));
}

TEST_F(ResourcesTest, SettingsComeFromTheOverrideFirstAndFallBackToThePackagedFile) {
  Content("Settings/GA setting.json", R"({"from": "packaged"})");
  Content("Settings/Data manager.json", R"({"from": "packaged"})");
  Content("Settings/FCM setting.json", "{ not json");
  folder.Write("override/GA setting.json", R"({"from": "override"})");
  // The closing brace stands at column 10, where a value was expected; the error below must name
  // this place.
  std::filesystem::path badOverride = folder.Write("override/Data manager.json", "{\"from\": }");
  Resources::SetSettingsOverride(folder.path / "override");
  LogCapture log;

  EXPECT_EQ(Resources::LoadSettings("GA setting"), nlohmann::json({{"from", "override"}}));
  EXPECT_THAT(log.lines, IsEmpty());

  // A broken override is logged and then passed over in favour of the packaged file, so a bad edit
  // does not cost the settings.
  EXPECT_EQ(Resources::LoadSettings("Data manager"), nlohmann::json({{"from", "packaged"}}));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], HasSubstr(badOverride.string()));
  EXPECT_THAT(log.Errors()[0], HasSubstr("line 1, column 10"));

  // There is no override for this name and the packaged file does not parse, so there is nothing
  // to return and a second error is added.
  EXPECT_EQ(Resources::LoadSettings("FCM setting"), std::nullopt);
  EXPECT_EQ(log.Errors().size(), 2u);
  // Absent from both folders: no value, and the error count stays at two, because a missing file
  // is not an error.
  EXPECT_EQ(Resources::LoadSettings("ZupAds config"), std::nullopt);
  EXPECT_EQ(log.Errors().size(), 2u);
}

}  // namespace
}  // namespace engine
