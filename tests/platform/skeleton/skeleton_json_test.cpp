/*
 * Checks how skeleton JSON becomes SkeletonData: the values read from a good file, the exact error
 * for each kind of mistake, the placing of trimmed sprites, and loading through Resources. Most
 * tests start from the fixture's Chain, change one thing in it and read the result. The reader
 * gets pictures through a callback, so no image file is needed until the last test. A failed read
 * returns an error that gives the path of the faulty element, which the tests compare word for
 * word.
 */
#include "platform/skeleton/skeleton_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/skeleton/skeleton_data.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/platform/skeleton/skeleton_fixture.h"
#include "tests/support/temp_folder.h"

namespace skeleton {
namespace {

using nlohmann::json;

class SkeletonJsonTest : public ::testing::Test, protected SkeletonFixture {};

TEST_F(SkeletonJsonTest, ReadsBonesSlotsSkinsAndAnimations) {
  SkeletonData data = ReadChain();
  ASSERT_EQ(data.bones.size(), 3u);
  // Parents are stored as indices into the bone list: the tip's parent is "middle", at index 1.
  EXPECT_EQ(data.bones[2].parent, 1);
  EXPECT_EQ(data.bones[2].position, (engine::Vec2{10, 0}));
  ASSERT_EQ(data.slots.size(), 2u);
  EXPECT_EQ(data.slots[1].attachment, "hat");
  ASSERT_EQ(data.skins.size(), 2u);
  // Find takes the slot's index; 0 is "body", the first slot listed.
  const RegionAttachment* half = data.FindSkin("default")->Find(0, "body");
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->source, (engine::Rect{0, 0, 2, 4}));
  // The region is 2 x 4 pixels, so centring it puts its lower left corner at (-1, -2).
  EXPECT_EQ(half->local, (engine::Rect{-1, -2, 2, 4}))
      << "a region is as many units as pixels, about its centre";
  const Animation* swap = data.FindAnimation("swap");
  ASSERT_NE(swap, nullptr);
  // The last key of "swap" is at 1 s, so the longer duration given in the file is the one used.
  EXPECT_FLOAT_EQ(swap->duration, 2) << "given";
  EXPECT_FLOAT_EQ(data.FindAnimation("bend")->duration, 1) << "the last key's time";
}

TEST_F(SkeletonJsonTest, AMalformedFileIsRefusedNamingTheElement) {
  // `spoil` puts one mistake into a valid skeleton, and `error` is the full message expected,
  // without the file name in front.
  struct Case {
    std::function<void(json&)> spoil;
    std::string error;
  };
  // An error is reported at the element where the reader notices it, which may not be the one that
  // was changed. Moving the first key to 2 s, for example, is reported at key 1, because that
  // key's 1 s now comes before its predecessor.
  const std::vector<Case> cases = {
      {[](json& j) { j["animations"]["bend"]["bones"]["middle"]["rotate"][1].erase("time"); },
       R"(animations/bend/bones/middle/rotate[1]: missing "time")"},
      {[](json& j) { j["animations"]["bend"]["bones"]["root"]["rotate"][1]["time"] = -1; },
       "animations/bend/bones/root/rotate[1]/time: must not be negative"},
      {[](json& j) { j["animations"]["bend"]["bones"]["root"]["rotate"][0]["time"] = 2; },
       "animations/bend/bones/root/rotate[1]/time: 1 s comes before the key ahead of it (2 s)"},
      {[](json& j) { j["animations"]["bend"]["bones"]["root"]["rotate"][0]["curve"] = "smooth"; },
       R"(animations/bend/bones/root/rotate[0]/curve: should be "linear", "stepped" or [x1, y1, x2, y2], found "smooth")"},
      {[](json& j) {
         // A list of plain numbers becomes a JSON array. The first control point's x of 1.5 lies
         // outside 0 to 1.
         j["animations"]["bend"]["bones"]["root"]["rotate"][0]["curve"] = {1.5, 0, 1, 1};
       },
       "animations/bend/bones/root/rotate[0]/curve: the control points' x must lie from 0 to 1"},
      {[](json& j) { j["animations"]["bend"]["bones"]["elbow"] = json::object(); },
       R"(animations/bend/bones/elbow: "elbow" names no bone)"},
      {[](json& j) { j["animations"]["bend"]["duration"] = 0.5; },
       "animations/bend/duration: ends at 0.5 s, before the last key at 1 s"},
      {[](json& j) { j["animations"]["swap"]["slots"]["hat"]["attachment"][1]["name"] = "cap"; },
       R"(animations/swap/slots/hat/attachment[1]/name: "cap" is in no skin of slot "hat")"},
      {[](json& j) { j["version"] = 2; }, "version: version 2 is not supported (this reader knows 1)"},
      {[](json& j) { j.erase("format"); }, R"(missing "format")"},
      {[](json& j) { j["bones"][2]["parent"] = "nobody"; },
       R"(bones[2]/parent: "nobody" names no bone listed before it)"},
      {[](json& j) { j["bones"][1]["rotate"] = 5; }, R"(bones[1]: unknown member "rotate")"},
      {[](json& j) { j["bones"][1]["x"] = "far"; }, R"(bones[1]/x: should be a number, found "far")"},
      {[](json& j) { j["bones"][2]["name"] = "middle"; }, R"(bones[2]/name: a second bone called "middle")"},
      {[](json& j) {
         // The last value, alpha, is 2 and so out of range; the message repeats the whole array as
         // found.
         j["slots"][1]["color"] = {1, 1, 1, 2};
       },
       "slots[1]/color: should be [r, g, b, a], each from 0 to 1, found [1,1,1,2]"},
      {[](json& j) { j["slots"][1]["attachment"] = "cap"; },
       R"(slots[1]/attachment: "cap" is in no skin of slot "hat")"},
      {[](json& j) {
         // The region begins at (2, 2) and is 4 wide and high, so it would reach 6 in a picture
         // that ends at 4.
         j["atlas"]["regions"]["plain"] = {2, 2, 4, 4};
       },
       "atlas/regions/plain: lies outside the 4 x 4 atlas picture or is empty"},
      {[](json& j) {
         // Pairs that begin with a string become a JSON object. Both members are valid alone, but
         // naming the two sources together is refused.
         j["skins"]["default"]["hat"]["hat"] = {{"region", "plain"}, {"sprite", "hat.png"}};
       },
       R"(skins/default/hat/hat: needs either "region" (of the atlas) or "sprite" (a picture file))"},
      {[](json& j) {
         // The inner braces form one name and value pair, which makes an object with the single
         // member "region".
         j["skins"]["default"]["hat"]["hat"] = {{"region", "round"}};
       },
       R"(skins/default/hat/hat/region: "round" is not a region of the atlas)"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so no mistake carries over to the next.
    json spoilt = Chain();
    c.spoil(spoilt);
    Result<SkeletonData> read = Read(spoilt);
    // Stops the test if the file was accepted, as there would be no error text to compare.
    ASSERT_FALSE(read.HasValue()) << c.error;
    EXPECT_EQ(read.Error(), "test.skeleton.json: " + c.error);
  }
}

TEST_F(SkeletonJsonTest, ATrimmedSpriteLandsAtItsPlaceInItsCanvas) {
  // The 4 x 4 pixels are the top middle of an 8 x 8 canvas, drawn 16 x 16 units about the centre.
  picture->canvasSize = {8, 8};
  // The offset is in canvas pixels from the left and the top: 2 pixels are free on either side of
  // the 4, and none above.
  picture->offset = {2, 0};
  json withSprite = Chain();
  // Drawing the 8-pixel canvas 16 units wide makes a pixel 2 units. The left edge is then -8 + 2 *
  // 2 = -4, the size is 8 x 8, and the top edge at 8 puts the bottom at 0.
  withSprite["skins"]["default"]["hat"]["hat"] = {
      {"sprite", "Sprites/hat.png"}, {"width", 16}, {"height", 16}};
  SkeletonData data = Read(withSprite).Value();
  const RegionAttachment* hat = data.FindSkin("default")->Find(1, "hat");
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->local, (engine::Rect{-4, 0, 8, 8}));
  // The canvas affects where the sprite is placed, not which pixels are taken from the texture.
  EXPECT_EQ(hat->source, picture->textureRect);
}

TEST_F(SkeletonJsonTest, APictureThatDoesNotLoadIsNamed) {
  json spoilt = Chain();
  spoilt["skins"]["default"]["hat"]["hat"] = {{"sprite", "Sprites/hat.png"}};
  // Calls the reader directly to give it a picture callback that knows the atlas and returns null
  // for any other path, as for a file that does not load.
  Result<SkeletonData> read = SkeletonJson::Read(
      spoilt, "", [&](const std::string& path) { return path == "atlas.png" ? picture.get() : nullptr; });
  ASSERT_FALSE(read.HasValue());
  EXPECT_EQ(read.Error(), R"(skins/default/hat/hat/sprite: "Sprites/hat.png" is not a picture that loads)");
}

// Through Resources: pictures load by path, a broken file logs its error line once and stays missing.
TEST_F(SkeletonJsonTest, LoadsAsAnAssetOrLogsWhyNot) {
  engine::TempFolder folder;
  engine::EngineContext engine;
  // The picture is written as a real PNG, because here Resources has to load it from the folder.
  const std::vector<uint8_t> png = picture->GetTexture()->EncodePng();
  folder.Write("Skeletons/atlas.png", std::string(png.begin(), png.end()));
  json good = Chain();
  good["atlas"]["image"] = "Skeletons/atlas.png";
  folder.Write("Skeletons/Good.skeleton.json", good.dump());
  // The same document was already saved as the good file. Removing one key's time now makes the
  // broken one, so the two files differ in that alone.
  good["animations"]["bend"]["bones"]["middle"]["rotate"][1].erase("time");
  folder.Write("Skeletons/Broken.skeleton.json", good.dump());
  // The paths below, and the atlas path inside the JSON, are looked up from this folder, so it is
  // set before the first load.
  engine::Resources::SetContentRoot(folder.path);

  // The path leaves out ".skeleton.json", and the loaded data takes its name from the last part,
  // "Good".
  const SkeletonData* loaded = engine::Resources::Load<SkeletonData>("Skeletons/Good");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->name, "Good");
  EXPECT_EQ(loaded->bones.size(), 3u);
  // Starts listening after the good file has loaded, so the errors captured come from the broken
  // one.
  engine::LogCapture log;
  EXPECT_EQ(engine::Resources::Load<SkeletonData>("Skeletons/Broken"), nullptr);
  // The second request must return null again without another message. ElementsAre with one
  // matcher requires exactly one error line in total.
  EXPECT_EQ(engine::Resources::Load<SkeletonData>("Skeletons/Broken"), nullptr);
  EXPECT_THAT(log.Errors(),
              ::testing::ElementsAre(::testing::AllOf(
                  ::testing::HasSubstr("Skeletons/Broken.skeleton.json: "),
                  ::testing::EndsWith(R"(animations/bend/bones/middle/rotate[1]: missing "time")"))));
}

}  // namespace
}  // namespace skeleton
