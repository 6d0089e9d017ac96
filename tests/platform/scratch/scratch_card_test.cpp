/*
 * Drives a scratch card with simulated pointer input and checks what was rubbed through the mask's
 * alpha, the progress share and, in the draw test, the pixels of a rendered frame. Each fixture
 * press, move or release feeds one event and steps a frame, so the order of calls is the stroke's
 * timeline. Positions are in card units from the card's centre with y upwards, and are turned into
 * screen points before they are fed.
 */
#include "platform/scratch/scratch_card.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime/main_loop.h"
#include "tests/platform/scratch/scratch_card_fixture.h"

namespace scratch {
namespace {

using engine::Vec2;

TEST_F(ScratchCardTest, QuickSwipeInTwoFramesLeavesNoGap) {
  Press({-190, 20});
  // No move is fed in between, so the release itself has to draw the line from the press.
  Release({190, -20});
  for (int i = 0; i <= 100; ++i) {
    // Samples lie 3.8 card units apart across the card, just under two mask pixels.
    Vec2 at = Vec2{-190, 20} + Vec2{380, -40} * (i / 100.0f);
    ASSERT_EQ(CoverAlphaAt(at), 0) << "at " << at.x << ", " << at.y;
  }
  EXPECT_EQ(CoverAlphaAt({0, 80}), 255) << "far from the line the cover stays";
}

TEST_F(ScratchCardTest, OnlyAPressThatStartsOnTheVisibleCardRubs) {
  struct Case {
    std::string name;
    std::function<void()> arrange;  // members are read when it runs, after the fresh set-up
    Vec2 pressAt;
  };
  // Every drag ends on the card at {150, 0}, so it is the start of the press that must rule the
  // stroke out. The first one begins left of the card's edge at x = -200.
  const Case cases[] = {
      {"a press beside the card that slides over it", [] {}, {-300, 0}},
      {"a press on a panel laid over the card",
       [this] {
         engine::SceneObject* panel = engine::World::CreateUIObject("Panel", canvas);
         panel->Rect().sizeDelta = {1000, 1000};
         panel->AddComponent<engine::Image>();
       },
       {-150, 0}},
      {"a hidden card", [this] { cardObject->SetActive(false); }, {-150, 0}},
      {"a card whose step is hidden", [this] { step->SetActive(false); }, {-150, 0}},
  };
  for (const Case& c : cases) {
    // gtest calls SetUp once per test, so each case tears the world down and builds it again by
    // hand. This also replaces the card and empties the reports, so no case sees another's
    // rubbing.
    TearDown();
    RestartEngine();
    SetUp();
    c.arrange();
    Step();
    Drag(c.pressAt, {150, 0}, 6);
    EXPECT_EQ(card->Progress(), 0) << c.name;
    EXPECT_TRUE(reports.empty()) << c.name;
  }
}

TEST_F(ScratchCardTest, ACardThatCatchesNoHitsRubsOverAPictureThatDoes) {
  engine::SceneObject* picture = engine::World::CreateUIObject("Picture", step);
  picture->Rect().sizeDelta = kCardSize;
  picture->AddComponent<engine::Image>();
  // Created after the card, the picture would lie on top of it; as first sibling it lies beneath.
  picture->SetAsFirstSibling();
  // Hits now land on the picture, and the card must still take the press.
  cardObject->GetComponent<engine::Image>()->raycastTarget = false;
  Drag({-150, 0}, {150, 0}, 4);
  EXPECT_GT(card->Progress(), 0);
}

TEST_F(ScratchCardTest, AStrokeCutByHidingTheCardDoesNotCarryOn) {
  Press({-150, 0});
  MoveTo({-100, 0});
  float before = card->Progress();
  ASSERT_GT(before, 0);
  // The pointer stays down while the card is hidden and shown again. The later moves must neither
  // resume the stroke nor join {-100, 0} to {150, 0}.
  cardObject->SetActive(false);
  MoveTo({0, 0});
  cardObject->SetActive(true);
  MoveTo({150, 0});
  Release({150, 0});
  // Exact equality, as not one pixel may have changed.
  EXPECT_EQ(card->Progress(), before);
  Drag({-150, 0}, {150, 0}, 4);
  EXPECT_GT(card->Progress(), before) << "a fresh press rubs again";
}

TEST_F(ScratchCardTest, FillInstantlyRubsEverything) {
  card->FillInstantly();
  EXPECT_EQ(card->Progress(), 1);
  EXPECT_EQ(CoverAlphaAt({0, 0}), 0);
}

TEST_F(ScratchCardTest, TheImageShowsTheRubbedCoverAndNeverKeepsOneTheCardLetGo) {
  auto* image = cardObject->GetComponent<engine::Image>();
  image->sprite = cover.get();  // set-up code may put the cover on the image after handing it over
  Step();
  ASSERT_NE(image->sprite, cover.get());
  // The replacement keeps the cover's canvas size, so the picture is laid out as before.
  EXPECT_EQ(image->sprite->canvasSize, cover->canvasSize);

  manager->SetScratchSurfaceSprite(nullptr);
  // The original cover is back at once, with no frame in between.
  EXPECT_EQ(image->sprite, cover.get());
  EXPECT_EQ(card->Mask(), nullptr);
  Drag({-150, 0}, {150, 0}, 2);
  EXPECT_EQ(card->Progress(), 0);

  manager->SetScratchSurfaceSprite(cover.get());
  Step();
  ASSERT_NE(image->sprite, cover.get());
  // Only the card component goes; its object and image live on and must not keep pointing at the
  // card's own sprite.
  engine::World::Destroy(card);
  Step();
  EXPECT_EQ(image->sprite, cover.get());
}

TEST_F(ScratchCardTest, ATrimmedCoverRubsWhereItsPieceIsDrawn) {
  // The piece is the right part of an atlas texture (a red strip on its left is another
  // picture) and the top-right quarter of a 100 x 100 canvas.
  const int strip = 10, side = 50;
  std::vector<uint8_t> atlas(static_cast<size_t>(strip + side) * side * 4, 255);
  for (int y = 0; y < side; ++y) {
    for (int x = strip; x < strip + side; ++x) {
      uint8_t* p = &atlas[(static_cast<size_t>(y) * (strip + side) + x) * 4];
      p[0] = p[1] = p[2] = 128;
    }
  }
  engine::Sprite piece;
  piece.SetTexture(engine::Texture::FromPixels(strip + side, side, atlas.data()));
  piece.textureRect = {strip, 0, side, side};
  piece.canvasSize = {100, 100};
  // The piece covers x 50 to 100 and y 0 to 50 of the canvas, counted from the top left. The card
  // stretches that canvas by 4 across and 2 down, so the piece's centre (75, 25) lands at 75 * 4 -
  // 200 = 100 and 100 - 25 * 2 = 50 in card units.
  piece.offset = {50, 0};
  manager->SetScratchSurfaceSprite(&piece);
  const ScratchMask* mask = card->Mask();
  ASSERT_NE(mask, nullptr);
  ASSERT_EQ(mask->Width(), side);
  // The strip's bytes are all 255, so 128 shows that the copy began at column 10 of the atlas.
  EXPECT_EQ(mask->Rgba()[0], 128) << "the mask starts from the piece's own pixels";

  Drag({-100, 50}, {-100, 50}, 1);  // top-left quarter: no piece there
  EXPECT_EQ(card->Progress(), 0);
  Drag({100, 50}, {100, 50}, 1);  // the piece's centre
  EXPECT_GT(card->Progress(), 0);
  // The piece's centre is pixel (25, 25) of its 50 x 50 mask.
  EXPECT_EQ(mask->Rgba()[(25 * side + 25) * 4 + 3], 0);
  manager->SetScratchSurfaceSprite(cover.get());  // before the piece goes
}

// Rubs across the middle of the card over a red picture and reads the frame back.
class ScratchCardDrawTest : public ScratchCardTest {
 protected:
  void SetUp() override {
    ScratchCardTest::SetUp();
    ASSERT_TRUE(engine::Renderer::Init(true, 480, 270, ""));
    engine::MainLoop::InstallSystems();
    engine::SceneObject* picture = engine::World::CreateUIObject("Picture", step);
    picture->Rect().sizeDelta = kCardSize;
    picture->AddComponent<engine::Image>()->color = {1, 0, 0, 1};
    // Puts the red picture under the card, which was created before it.
    picture->SetAsFirstSibling();
  }

  std::vector<int> PixelAt(const engine::Texture& frame, Vec2 local) const {
    Vec2 screen = ScreenPoint(local);
    // Four bytes a pixel, row by row; the casts drop the fraction to pick the pixel that holds the
    // point.
    const uint8_t* p =
        frame.Pixels() + (static_cast<size_t>(screen.y) * frame.Width() + static_cast<size_t>(screen.x)) * 4;
    return {p[0], p[1], p[2]};
  }
};

TEST_F(ScratchCardDrawTest, RubbedPartShowsThePictureBeneathAndTheRestTheCover) {
  Drag({-150, 0}, {150, 0}, 8);
  // One more frame, so that the saved picture shows the finished stroke.
  Step();
  const std::string file = ::testing::TempDir() + "scratch_card_frame.png";
  ASSERT_TRUE(engine::Renderer::SaveLastFrame(file));
  auto frame = engine::Texture::FromFile(file);
  ASSERT_NE(frame, nullptr);
  // Exact colours can be expected because PNG is lossless and the sampled points lie well away
  // from the band's edge.
  const std::vector<int> red{255, 0, 0}, grey{128, 128, 128};
  EXPECT_EQ(PixelAt(*frame, {0, 0}), red);
  EXPECT_EQ(PixelAt(*frame, {-100, 0}), red);
  EXPECT_EQ(PixelAt(*frame, {0, 80}), grey);
  EXPECT_EQ(PixelAt(*frame, {180, -80}), grey);
}

}  // namespace
}  // namespace scratch
