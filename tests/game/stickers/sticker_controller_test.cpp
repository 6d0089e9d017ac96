/*
 * Plays sticker drags on a built book and checks where the stickers end up, what the board holds
 * and what is saved. Stickers are unlocked or given as saved entries before BuildBook. Pointer
 * events are then fed one at a time with a Step after each, so that a frame handles them. Record
 * shows the list in memory, while Stored unloads it and reads the file again, so checks on the
 * list in memory have to come first.
 */
#include "game/stickers/sticker_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/core/sticker.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/scroll_rect.h"
#include "tests/game/stickers/sticker_book_fixture.h"

namespace {

using engine::Vec3;

// Leaves z out of the comparison. The tolerance is about a hundredth of a canvas unit, since one
// unit is 10 / 1080 of a world unit.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

using StickerControllerTest = StickerBookTest;

TEST_F(StickerControllerTest, StripStickerOnTheBoardLeavesATiltedCopyAndSpringsBack) {
  Unlock({"A1", "A12"});
  BuildBook();
  Open();
  ASSERT_EQ(Strip()->ChildCount(), 2);
  int newOnBoard = 0;
  engine::Subscription listener =
      GameManager::OnDropNewStickerToBoard.Subscribe([&](Sticker*) { ++newOnBoard; });

  for (SceneObject* strip : {Strip()->Child(0), Strip()->Child(1)}) {
    const Vec3 home = strip->Position();
    const engine::Vec2 from = ScreenOf(home);
    // The drag is fed by hand instead of through Drag, because the scroll rect and the image have
    // to be looked at while the sticker is still held.
    engine::Input::FeedPointerDown(from);
    Step();
    engine::Input::FeedPointerMove(ScreenOf(At(200, 100)));
    Step();
    EXPECT_FALSE(book->stickerCollectedScrollRect->IsEnabled())
        << "the drag moves the sticker, not the strip";
    EXPECT_FALSE(strip->GetComponent<engine::Image>()->maskable) << "visible outside the strip while dragged";
    engine::Input::FeedPointerUp(ScreenOf(At(200, 100)));
    Step();
    EXPECT_TRUE(book->stickerCollectedScrollRect->IsEnabled());
    ExpectNear(strip->Position(), home, "back in the strip at once");
    EXPECT_TRUE(ControllerOf(strip)->isThisStickerDragFromCollection);
  }
  listener.Reset();

  ASSERT_EQ(Board()->ChildCount(), 2);
  EXPECT_EQ(newOnBoard, 2);
  for (SceneObject* copy : Board()->Children()) {
    const StickerController* controller = ControllerOf(copy);
    EXPECT_FALSE(controller->isThisStickerDragFromCollection);
    ExpectNear(copy->Position(), At(200, 100), "left where it was let go");
    // A whole number of degrees from -5 to 4, read as a signed angle: a tilt of -5 reported as 355
    // would fail.
    const float tilt = copy->EulerAngles().z;
    EXPECT_EQ(tilt, std::round(tilt));
    EXPECT_GE(tilt, -5);
    EXPECT_LE(tilt, 4);
    const float side = controller->thisSticker->isBigSticker ? 450 : 300;
    EXPECT_EQ(copy->Rect().sizeDelta, (engine::Vec2{side, side})) << NameOf(copy);
    EXPECT_TRUE(copy->GetComponent<engine::Image>()->maskable);
  }
  // New copies are added behind the earlier ones, so the second drop is the last child.
  EXPECT_EQ(NameOf(Board()->Child(1)), "A12");
}

// A new copy's tilt and mirroring are decided before its drop is saved, so that the record
// holds the copy as it stays even when the app quits right after the drop.
TEST_F(StickerControllerTest, NewCopiesAreTiltedAndMirroredAboutHalfTheTimeAndSavedAsTheyStay) {
  Unlock({"A1"});
  BuildBook();
  Open();
  std::set<float> tilts, mirrors;
  for (int i = 0; i < CollectionPanel::kMaxStickersOnBoard; ++i) {
    // The strip's sticker springs back after each drop, so the same child can be dragged again.
    // The copies land 120 units apart from x = -600 on; the tenth is at 480, well inside the
    // board's edge at 880.
    Drag(Strip()->Child(0), At(-600 + 120 * static_cast<float>(i), 0));
    SceneObject* copy = Board()->Child(i);
    ASSERT_EQ(Record().size(), static_cast<size_t>(i + 1));
    EXPECT_EQ(Record().back().stickerScaleX, copy->LocalScale().x) << "copy " << i;
    EXPECT_EQ(Record().back().stickerRotationZ, copy->EulerAngles().z) << "copy " << i;
    tilts.insert(copy->EulerAngles().z);
    mirrors.insert(copy->LocalScale().x);
  }
  // Chance decides these values, so only a spread is asked for: at least three different tilts,
  // and both mirrorings.
  EXPECT_GT(tilts.size(), 2u);
  EXPECT_EQ(mirrors, (std::set<float>{-1, 1}));
  // Quitting saves the record as it is: the file then holds every copy as the board shows it.
  engine::World::AppQuit();
  // Unloading drops the list in memory, so what is compared below comes from the file.
  const std::vector<StickerStatus> stored = Stored();
  ASSERT_EQ(stored.size(), static_cast<size_t>(CollectionPanel::kMaxStickersOnBoard));
  for (size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(stored[i].stickerScaleX, Board()->Child(static_cast<int>(i))->LocalScale().x) << i;
  }
}

TEST_F(StickerControllerTest, ABoardStickerDraggedOffTheBoardIsRemovedFromTheBoardAndTheRecord) {
  // The last two numbers of an entry are its tilt and its mirroring, so A2 has to come back with
  // -4 and -1 after A1 is gone.
  BuildBook({{"A1", "Animals", At(-300, 0), 2, 1}, {"A2", "Animals", At(300, 0), -4, -1}});
  Open();
  ASSERT_EQ(Board()->ChildCount(), 2);

  // The board ends at y = -150, so a release at -450 is well below it.
  Drag(Board()->Child(0), At(0, -450));

  ASSERT_EQ(Board()->ChildCount(), 1);
  EXPECT_EQ(NameOf(Board()->Child(0)), "A2");
  const std::vector<StickerStatus> stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].stickerName, "A2");
  EXPECT_EQ(stored[0].stickerRotationZ, -4);
  EXPECT_EQ(stored[0].stickerScaleX, -1);
}

TEST_F(StickerControllerTest, AStripStickerLetGoOutsideTheBoardReturnsWithSoundAndStars) {
  Unlock({"A1"});
  const StickerStatus placed{"A2", "Animals", At(100, 100), 3, 1};
  BuildBook({placed});
  Open();
  SceneObject* strip = Strip()->Child(0);
  const Vec3 home = strip->Position();
  // The test sounds last ten seconds, so one started earlier could still be playing. Stopping it
  // here means that only the drop below can make the later check true.
  AudioManager::Instance()->Stop("Correct");

  // This point is below the board and away from the sticker's place in the strip, so the return to
  // home is a real move.
  Drag(strip, At(500, -420));

  ExpectNear(strip->Position(), home);
  EXPECT_EQ(Board()->ChildCount(), 1);
  EXPECT_TRUE(SoundPlaying("Correct"));
  EXPECT_TRUE(book->starParticle->IsPlaying());
  EXPECT_FALSE(book->appleParticle->IsPlaying()) << "the board's own effect is for drops on the board";
  ExpectNear(book->starParticle->Owner()->Position(), home, "stars where the sticker went back to");
  // The refused drop must neither add an entry nor disturb the sticker that was already placed.
  const std::vector<StickerStatus> stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  ExpectNear(stored[0].stickerPos, placed.stickerPos);
}

TEST_F(StickerControllerTest, APickedBoardStickerComesToTheFrontAndStaysWhereItIsLetGo) {
  BuildBook({{"A1", "Animals", At(-500, 0), 0, 1},
             {"A2", "Animals", At(0, 0), 0, 1},
             {"A3", "Animals", At(500, 0), 0, 1}});
  Open();
  SceneObject* first = Board()->Child(0);
  ASSERT_EQ(NameOf(first), "A1");

  // Pressing without moving is a step of its own here, since the sticker has to come to the front
  // before any drag begins.
  engine::Input::FeedPointerDown(ScreenOf(first->Position()));
  Step();
  EXPECT_EQ(first->SiblingIndex(), 2) << "drawn above the other placed stickers as soon as it is held";
  engine::Input::FeedPointerMove(ScreenOf(At(-200, 300)));
  Step();
  engine::Input::FeedPointerUp(ScreenOf(At(-200, 300)));
  Step();

  ExpectNear(first->Position(), At(-200, 300));
  const std::vector<StickerStatus> stored = Stored();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[2].stickerName, "A1") << "saved in drawing order";
  ExpectNear(stored[2].stickerPos, At(-200, 300));
}

TEST_F(StickerControllerTest, TheDragIsClampedAndOnlyTheReleasePositionDecides) {
  Unlock({"A1"});
  BuildBook();
  Open();
  SceneObject* strip = Strip()->Child(0);
  const Vec3 home = strip->Position();
  const engine::Vec2 from = ScreenOf(home);
  engine::Input::FeedPointerDown(from);
  Step();
  // Far past the top right: held on screen, 40 units in from its corner.
  engine::Input::FeedPointerMove(from + engine::Vec2{5000, -5000});
  Step();
  // Screen y grows downwards, so the -5000 above pulls towards the top. The limits are 960 - 40 =
  // 920 and 540 - 40 = 500 in canvas units.
  ExpectNear(strip->Position(), At(920, 500));
  // Back over the board before letting go: that is where it counts.
  engine::Input::FeedPointerMove(ScreenOf(At(0, 200)));
  Step();
  engine::Input::FeedPointerUp(ScreenOf(At(0, 200)));
  Step();
  ExpectNear(strip->Position(), home);
  ASSERT_EQ(Board()->ChildCount(), 1);
  ExpectNear(Board()->Child(0)->Position(), At(0, 200));
}

TEST_F(StickerControllerTest, TheBoardEdgesCountAsOff) {
  BuildBook();
  // Points are in canvas units from the centre. The board reaches from -880 to 880 across and from
  // -150 to 470 up, and the edge itself is outside: 879.9 counts as on the board, 880 does not.
  struct Case {
    float x, y;
    bool onBoard;
  } cases[] = {
      {0, 0, true},     {879.9f, 469.9f, true}, {-879.9f, -149.9f, true}, {880, 0, false},
      {-880, 0, false}, {0, 470, false},        {0, -150, false},         {1000, 650, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StickerController::IsOnBoard(At(c.x, c.y), *Board()), c.onBoard) << c.x << ", " << c.y;
  }
}

TEST_F(StickerControllerTest, AStickerReleasedExactlyOnTheEdgeGoesBack) {
  BuildBook({{"A1", "Animals", At(0, 0), 0, 1}});
  Open();
  SceneObject* placed = Board()->Child(0);
  StickerController* controller = ControllerOf(placed);
  engine::PointerEventData press;
  press.position = ScreenOf(placed->Position());
  // The handlers are called directly because a position that goes through screen coordinates might
  // not land exactly on the edge. The drag has to begin before the drop, as it would with a real
  // pointer.
  controller->BeginDragSticker(press);
  placed->SetPosition({880 * kScale, 0, 0});
  // Without this check a rounded position just inside or outside the edge would go unnoticed, and
  // the test would no longer be about the edge.
  ASSERT_NEAR(placed->Position().x, 880 * kScale, 1e-6f);

  // The event still carries the press point at the board's centre. The removal expected below
  // therefore depends on where the sticker is, not on the pointer position in the event.
  controller->DropSticker(press);
  Step();

  EXPECT_EQ(Board()->ChildCount(), 0);
  EXPECT_TRUE(Record().empty());
}

TEST_F(StickerControllerTest, ASavedStickerIsRestoredWithItsPositionTiltMirroringAndSize) {
  // One big and one ordinary sticker, because the size is not part of the saved entry: A12 has to
  // come back at 450 and A4 at 300.
  BuildBook({{"A12", "Animals", At(-250, 120), -3, -1}, {"A4", "Animals", At(400, -100), 4, 1}});
  Open();
  ASSERT_EQ(Board()->ChildCount(), 2);
  SceneObject* big = Board()->Child(0);
  EXPECT_EQ(NameOf(big), "A12");
  // A restored sticker has to behave as a placed one; with this flag set it would count as a strip
  // sticker.
  EXPECT_FALSE(ControllerOf(big)->isThisStickerDragFromCollection);
  ExpectNear(big->Position(), At(-250, 120));
  EXPECT_EQ(big->EulerAngles().z, -3);
  EXPECT_EQ(big->LocalScale().x, -1);
  EXPECT_EQ(big->Rect().sizeDelta, (engine::Vec2{450, 450}));
  EXPECT_EQ(Board()->Child(1)->Rect().sizeDelta, (engine::Vec2{300, 300}));
}

}  // namespace
