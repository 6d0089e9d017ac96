/*
 * Builds a whole small content tree into a temporary folder and checks the files that come out.
 * The fixture copies a source tree, so tests can edit or break the copy and build again. File
 * times show what was rebuilt, the return value and the gathered error lines show failures, and
 * loaded images show how wide pictures are cropped.
 */
#include "tools/content_build/content_build.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "platform/engine/core/log.h"
#include "tools/content_build/image.h"

namespace content_build {
namespace {

namespace fs = std::filesystem;

// A one-theme content tree with two levels, built into a temporary folder.
class ContentBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("pimbo_content_build_" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
    fs::copy(fs::path(PIMBO_SOURCE_DIR) / "tests/fixtures/content/tree", root / "content",
             fs::copy_options::recursive);
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      // Only errors are kept, so they can be printed as the reason when a build unexpectedly
      // fails.
      if (level == engine::LogLevel::Error) errors += std::string(line) + "\n";
    });
  }
  void TearDown() override {
    engine::Log::RemoveSink(sink);
    fs::remove_all(root);
  }

  int Build() {
    // Each call makes a new ContentBuild, so skipping work in a second build relies on what the
    // first left on disk.
    return ContentBuild(
               {.source = root / "content", .out = root / "out", .data = root / "content/data", .threads = 2})
        .Run();
  }
  fs::file_time_type Written(const std::string& relative) {
    return fs::last_write_time(root / "out" / relative);
  }
  void Edit(const std::string& relative, const std::string& from, const std::string& to) {
    fs::path file = root / "content" / relative;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the first match is replaced. If the text is not there, find gives npos and replace
    // throws out_of_range, so an edit that no longer fits the tree cannot pass unnoticed.
    text.replace(text.find(from), from.size(), to);
    std::ofstream(file) << text;
  }

  fs::path root;
  std::string errors;
  engine::Log::SinkId sink = 0;
};

TEST_F(ContentBuildTest, BuildsTheWholeTreeThenRebuildsOnlyTheChangedLevel) {
  ASSERT_EQ(Build(), 0) << errors;
  // One or more outputs from each kind of folder, not the full list.
  for (const char* output :
       {"ThemesData/Sea.theme.json", "LevelsData/Sea/Blob.level.json",
        "StickerData/Sea/BlobStar.sticker.json", "AnswersData/Sea/SlugSmall.answer.json",
        "Templates/Sea/Slug.jigsaw.json", "Templates/Sea/SeaJigsawStars.particle.json",
        "Templates/StickerBook/AppleDrop.particle.json", "Sheets/Sea/SeaSubmarineLanding.sheet.json",
        "Sprites/Levels/Sea/Slug/SlugLine05.sprite.json", "Sprites/Animations/Poses/PimboCheer.png",
        "Sprites/Themes/Sea/intro_far.sprite.json", "Settings/Test setting.json", "ContactSheets/Sea.png"}) {
    EXPECT_TRUE(fs::exists(root / "out" / output)) << output;
  }
  const std::string blob = "Sprites/Levels/Sea/Blob/Blob.png", slug = "Sprites/Levels/Sea/Slug/Slug.png";
  // The write times serve as marks: an equal time later means the file was left alone.
  fs::file_time_type blobFirst = Written(blob), slugFirst = Written(slug);

  ASSERT_EQ(Build(), 0) << errors;
  // Nothing changed between the two builds, so the picture must not be written again.
  EXPECT_EQ(Written(blob), blobFirst);

  Edit("art/levels/sea/blob.svg", "#e08040", "#40a0e0");
  ASSERT_EQ(Build(), 0) << errors;
  EXPECT_NE(Written(blob), blobFirst);
  // The other level's picture keeps its first time, which shows that the change of colour rebuilt
  // only what depends on it.
  EXPECT_EQ(Written(slug), slugFirst);
}

TEST_F(ContentBuildTest, ABrokenSourceFailsTheBuildNamingTheFile) {
  // Without its closing tag the file is no longer well-formed XML.
  Edit("art/levels/sea/slug.svg", "</svg>", "");
  EXPECT_EQ(Build(), 1);
  EXPECT_NE(errors.find("content/art/levels/sea/slug.svg: broken SVG"), std::string::npos) << errors;
  EXPECT_TRUE(fs::exists(root / "out/Sprites/Levels/Sea/Blob/Blob.png")) << "the other level still builds";
}

TEST_F(ContentBuildTest, WideBackgroundKeepsItsMiddleColumnsButScrollingLayersKeepAll) {
  // Red beyond the middle 2560 columns, green inside them.
  const std::string wide =
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3840 1080"><rect width="3840" height="1080" )"
      R"(fill="#ff0000"/><rect x="640" width="2560" height="1080" fill="#00ff00"/></svg>)";
  // The same picture is used for both files, so any difference in the results comes from how each
  // one is treated.
  std::ofstream(root / "content/art/themes/sea/sky.svg") << wide;
  std::ofstream(root / "content/art/themes/sea/intro_far.svg") << wide;
  ASSERT_EQ(Build(), 0) << errors;

  std::optional<Image> sky = Image::Load((root / "out/Sprites/Themes/Sea/sky.png").string());
  ASSERT_TRUE(sky);
  // 3840 less 2560 leaves 1280 columns to cut, 640 on each side, which is just where the green
  // part begins.
  EXPECT_EQ(sky->Width(), 2560);
  EXPECT_EQ(sky->Height(), 1080);
  // The first and last columns are the ones that would turn red if the crop were off by a pixel.
  // The mask drops the top byte, so only the colour is compared.
  for (int x : {0, 2559}) EXPECT_EQ(sky->Pixel(x, 540) & 0xffffff, 0x00ff00u) << "column " << x;

  std::optional<Image> layer = Image::Load((root / "out/Sprites/Themes/Sea/intro_far.png").string());
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->Width(), 3840);
}

}  // namespace
}  // namespace content_build
