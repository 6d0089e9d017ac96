/*
 * Writes a small drawing and a JSON description into a temporary folder, builds a skeleton from
 * them and checks the file that comes out. The drawing supplies the joints and pictures, the
 * description the bones, slots and animations, and the checks cover how the two are joined. Both
 * tests start from the same description; the failing one first changes a slot in it.
 */
#include "tools/content_build/skeleton_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/engine/storage/log_capture.h"
#include "tests/support/temp_folder.h"

namespace content_build {
namespace {

using nlohmann::json;

// A body square (20..60 x 40..80) with its joint at its bottom middle, and a hat square
// (30..50 x 20..40), hidden as drawn, with its joint where it sits on the body.
constexpr const char* kDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <g id="body" data-pivot="40 80"><rect x="20" y="40" width="40" height="40" fill="#8060c0"/></g>
  <g id="hat" data-pivot="40 40" style="display:none"><rect x="30" y="20" width="20" height="20" fill="#e0a000"/></g>
</svg>)";

class SkeletonBuilderTest : public ::testing::Test {
 protected:
  // The description names this drawing as skeletons/toy.svg, relative to content/art.
  SkeletonBuilderTest() { folder.Write("content/art/skeletons/toy.svg", kDrawing); }

  bool Build(const json& description) {
    auto file = folder.Write("content/skeletons/Toy.json", description.dump());
    std::vector<std::string> written;
    return SkeletonBuilder(folder.path / "content", folder.path / "out", file).Build(&written);
  }
  static json Description() {
    // Bones carry no positions, only the id of the group whose joint they take; the root has none
    // and stands at the origin.
    return {{"svg", "skeletons/toy.svg"},
            {"origin", {40, 100}},
            {"bones",
             {{{"name", "root"}},
              {{"name", "body"}, {"parent", "root"}, {"pivot", "body"}},
              {{"name", "hat"}, {"parent", "body"}, {"pivot", "hat"}, {"rotation", 10}}}},
            {"slots", {{{"name", "body"}, {"bone", "body"}}, {{"name", "hat"}, {"bone", "hat"}}}},
            {"animations", {{"nod", {{"bones", {{"hat", {{"rotate", {{{"time", 0}, {"angle", 5}}}}}}}}}}}}};
  }
  json Built() const {
    std::ifstream in(folder.path / "out/Skeletons/Toy.skeleton.json");
    return json::parse(in);
  }

  engine::TempFolder folder;
};

TEST_F(SkeletonBuilderTest, BonesSitAtTheJointsAndEachGroupBecomesARegionOnItsBone) {
  ASSERT_TRUE(Build(Description()));
  json built = Built();
  EXPECT_EQ(built["format"], "pimbo-skeleton");
  EXPECT_EQ(built["version"], 1);
  // y up from the origin (40, 100): the body's joint is 20 above it, the hat's 40 above that.
  EXPECT_EQ(built["bones"][1], (json{{"name", "body"}, {"parent", "root"}, {"x", 0.0}, {"y", 20.0}}));
  EXPECT_EQ(built["bones"][2]["y"], 40.0);
  EXPECT_EQ(built["bones"][2]["rotation"], 10);
  EXPECT_EQ(built["slots"][0], (json{{"name", "body"}, {"bone", "body"}, {"attachment", "body"}}));
  EXPECT_FALSE(built["slots"][1].contains("attachment")) << "hidden as drawn: nothing shown at first";

  const json& body = built["skins"]["default"]["body"]["body"];
  EXPECT_EQ(body["region"], "body");
  // The square spans 20 to 60 across, so its centre is at x 40, the same as its joint, and the
  // offset is 0.
  EXPECT_NEAR(body["x"].get<double>(), 0, 0.6);
  EXPECT_NEAR(body["y"].get<double>(), 20, 0.6) << "the square's centre, 20 above its joint";
  const json& region = built["atlas"]["regions"]["hat"];
  // Entries 2 and 3 hold the region's width and height, 20 by 20 like the hat's square in the
  // drawing.
  EXPECT_NEAR(region[2].get<double>(), 20, 1);
  EXPECT_NEAR(region[3].get<double>(), 20, 1) << "the hidden group is drawn all the same";
  // Animations must arrive as they were described: the hat's angle of 5 is neither flipped nor
  // added to the bone's rotation of 10.
  EXPECT_EQ(built["animations"], Description()["animations"]);
  EXPECT_TRUE(std::filesystem::exists(folder.path / "out/Skeletons/Toy.png"));
}

TEST_F(SkeletonBuilderTest, ASlotWithoutItsGroupFailsNamingTheDescription) {
  json description = Description();
  // A slot without a "group" takes the drawing's group of its own name, as in the test above; this
  // one asks for a group that is not there.
  description["slots"][1]["group"] = "cap";
  engine::LogCapture log;
  EXPECT_FALSE(Build(description));
  // ElementsAre with a single matcher also demands that exactly one error is logged, holding both
  // the file and the reason.
  EXPECT_THAT(log.Errors(), ::testing::ElementsAre(::testing::AllOf(
                                ::testing::HasSubstr("skeletons/Toy.json"),
                                ::testing::HasSubstr("slots[1]: the drawing has no group \"cap\""))));
}

}  // namespace
}  // namespace content_build
