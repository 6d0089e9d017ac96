/*
 * Drives the sticker book through its buttons and simulated drags, then compares the objects on
 * the strip and the board with the saved record. A test first sets up won stickers and the saved
 * list, builds the book, and calls Open, which fills both areas for the open theme. Drags change
 * the board and the record together, so most checks read both sides. Scrolling and closing are
 * animated, so those tests step time forward before looking at the result.
 */
#include "game/stickers/collection_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/sticker.h"
#include "platform/engine/ui/button.h"
#include "tests/game/common/log_capture.h"
#include "tests/game/stickers/sticker_book_fixture.h"

namespace {

using engine::Vec3;
using JVT::Common::LogCapture;

// Positions are allowed a small error, while rotation and scale must match exactly. The size check
// returns from this helper before an index can run past the shorter list, but the calling test
// carries on.
void ExpectSameBoard(const std::vector<StickerStatus>& actual, const std::vector<StickerStatus>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].stickerName, expected[i].stickerName) << i;
    EXPECT_EQ(actual[i].stickerThemeName, expected[i].stickerThemeName) << i;
    EXPECT_NEAR(actual[i].stickerPos.x, expected[i].stickerPos.x, 1e-4) << i;
    EXPECT_NEAR(actual[i].stickerPos.y, expected[i].stickerPos.y, 1e-4) << i;
    EXPECT_EQ(actual[i].stickerRotationZ, expected[i].stickerRotationZ) << i;
    EXPECT_EQ(actual[i].stickerScaleX, expected[i].stickerScaleX) << i;
  }
}

// Keeps child order, so comparing the result checks the order of the objects as well as which ones
// are there.
std::vector<std::string> Names(const engine::SceneObject* parent) {
  std::vector<std::string> names;
  for (const engine::SceneObject* child : parent->Children()) names.push_back(NameOf(child));
  return names;
}

/// The board as the record would hold it, read off the objects.
std::vector<StickerStatus> BoardOf(const engine::SceneObject* board) {
  std::vector<StickerStatus> seen;
  // The theme is not read from the object but filled in as "Animals", so this suits only a board
  // opened on that theme.
  for (const engine::SceneObject* child : board->Children()) {
    seen.push_back(
        {NameOf(child), "Animals", child->Position(), child->EulerAngles().z, child->LocalScale().x});
  }
  return seen;
}

using CollectionPanelTest = StickerBookTest;

TEST_F(CollectionPanelTest, OpeningFillsTheStripWithWonStickersAndTheBoardWithTheOpenThemesOnes) {
  // O1 is won but belongs to another theme, so it must stay off this strip. A3 is unlocked before
  // A1, yet the strip is expected to show A1 first.
  Unlock({"A3", "A1", "O1"});
  BuildBook({{"O1", "Ocean", At(0, 0), 0, 1},
             {"A2", "Animals", At(100, 0), 1, 1},
             {"A5", "Animals", At(-100, 0), 0, -1}});
  EXPECT_EQ(game->canvasScale, kScale);
  EXPECT_FALSE(panel->ActiveSelf()) << "closed until the level panel opens it";
  // Silenced first, so that the later check can pass only if opening the book plays the sound.
  AudioManager::Instance()->Stop("Button");

  Open();

  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(SoundPlaying("Button"));
  EXPECT_EQ(book->stickerCollectedDialogTrans->LocalScale().x, 1);
  EXPECT_EQ(book->stickers.size(), 12u) << "the open theme's stickers only";
  EXPECT_EQ(Names(Strip()), (std::vector<std::string>{"A1", "A3"}));
  EXPECT_EQ(Names(Board()), (std::vector<std::string>{"A2", "A5"}));

  // A second opening rebuilds both from the record, leaving nothing over from the first.
  Open();
  EXPECT_EQ(Names(Strip()), (std::vector<std::string>{"A1", "A3"}));
  EXPECT_EQ(Names(Board()), (std::vector<std::string>{"A2", "A5"}));
}

TEST_F(CollectionPanelTest, AThemeWithNoWonStickersShowsItsBoardAndTheArrowsDoNothing) {
  BuildBook({{"A2", "Animals", At(100, 0), 0, 1}});
  Open();
  ASSERT_EQ(Strip()->ChildCount(), 0);
  EXPECT_EQ(Board()->ChildCount(), 1);

  const float before = book->stickerCollectedScrollRect->HorizontalNormalizedPosition();
  book->rightButton->onClick.Raise();
  book->leftButton->onClick.Raise();
  StepSeconds(0.5);
  const float after = book->stickerCollectedScrollRect->HorizontalNormalizedPosition();
  // An empty strip has no sticker count or width to divide by, so a careless scroll step could
  // turn the position into NaN.
  EXPECT_FALSE(std::isnan(after));
  EXPECT_EQ(after, before);
}

TEST_F(CollectionPanelTest, TheArrowsScrollTheStripBySixStickers) {
  // Twelve stickers make two steps of six, so each press moves the position by 6 / 12 = 0.5: right
  // to 0.5, right to 1, then left to 0.5.
  for (int i = 1; i <= 12; ++i) DataManager::SetUnlockedSticker("A" + std::to_string(i));
  BuildBook();
  Open();
  ASSERT_EQ(Strip()->ChildCount(), 12);
  auto position = [this] { return book->stickerCollectedScrollRect->HorizontalNormalizedPosition(); };
  ASSERT_NEAR(position(), 0, 1e-4);

  book->rightButton->onClick.Raise();
  // Half of the 0.3 s move. The bounds are loose so that the test does not depend on the exact
  // easing; the next 0.2 s takes the total past the end.
  StepSeconds(0.15);
  EXPECT_GT(position(), 0.05f) << "moving over 0.3 s";
  EXPECT_LT(position(), 0.45f);
  StepSeconds(0.2);
  EXPECT_NEAR(position(), 0.5f, 1e-3);
  book->rightButton->onClick.Raise();
  StepSeconds(0.35);
  EXPECT_NEAR(position(), 1, 1e-3);
  book->leftButton->onClick.Raise();
  StepSeconds(0.35);
  EXPECT_NEAR(position(), 0.5f, 1e-3);
}

TEST_F(CollectionPanelTest, AnEleventhStickerIsRefusedWithItsSoundAndEffect) {
  Unlock({"A12"});
  std::vector<StickerStatus> full;
  // Places A1 to A10 in a row from x = -700 to x = 650. A12, the only won sticker, is not among
  // them, so the drag below would add an eleventh.
  for (int i = 0; i < CollectionPanel::kMaxStickersOnBoard; ++i) {
    full.push_back({"A" + std::to_string(i + 1), "Animals", At(-700 + 150 * static_cast<float>(i), 0), 0, 1});
  }
  BuildBook(full);
  Open();
  ASSERT_EQ(Board()->ChildCount(), 10);
  AudioManager::Instance()->Stop("Correct");

  Drag(Strip()->Child(0), At(0, 300));

  EXPECT_EQ(Board()->ChildCount(), 10);
  EXPECT_EQ(Strip()->ChildCount(), 1) << "the strip keeps its sticker";
  EXPECT_TRUE(SoundPlaying("Correct"));
  EXPECT_TRUE(book->appleParticle->IsPlaying()) << "the Animals board's own effect";
  // A refused sticker must leave the record as it was, too.
  ExpectSameBoard(Stored(), full);
}

// A file may list any number of stickers; a board shows its first ten, and opening it costs
// no more than those ten.
TEST_F(CollectionPanelTest, ABoardShowsAtMostItsLimitHoweverManyTheFileLists) {
  std::vector<StickerStatus> crowded;
  // Even entries are A1 on the Animals board and odd ones O2 on the Ocean board, so the two themes
  // alternate and the same sticker repeats many times.
  for (int i = 0; i < 2000; ++i) {
    crowded.push_back({(i % 2 ? "O" : "A") + std::to_string(i % 2 + 1), i % 2 ? "Ocean" : "Animals",
                       At(static_cast<float>(i % 100), 0), 0, 1});
  }
  // Capturing starts before the book is built, so a warning from either building or opening is
  // caught.
  LogCapture log;
  BuildBook(crowded);
  Open();
  ASSERT_EQ(Board()->ChildCount(), CollectionPanel::kMaxStickersOnBoard);
  // Every second entry belongs to the open theme, so board sticker i is entry 2 * i: sticker 3
  // comes from entry 6, at x = 6.
  for (int i = 0; i < CollectionPanel::kMaxStickersOnBoard; ++i) {
    EXPECT_NEAR(Board()->Child(i)->Position().x, At(static_cast<float>(2 * i), 0).x, 1e-4) << i;
  }
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "more than 10"));
}

TEST_F(CollectionPanelTest, ASaveReplacesOnlyTheOpenThemesBoardAndAppendsItInDrawingOrder) {
  const StickerStatus o1{"O1", "Ocean", {1, 2, 0}, 3, -1};
  const StickerStatus o2{"O2", "Ocean", {-1, 0.5f, 0}, -2, 1};
  const StickerStatus a2{"A2", "Animals", At(-300, 0), 0, 1};
  const StickerStatus a3{"A3", "Animals", At(300, 0), 4, -1};
  BuildBook({o1, a2, o2, a3});
  Open();

  // A2 is drawn first, and dragging it brings it to the top. The Animals stickers are therefore
  // saved as A3, A2, after the untouched Ocean ones.
  Drag(Board()->Child(0), At(-300, 200));

  StickerStatus moved = a2;
  moved.stickerPos = At(-300, 200);
  const std::vector<StickerStatus> stored = Stored();
  ExpectSameBoard(stored, {o1, o2, a3, moved});
  // Exact equality, unlike the tolerance above: stickers of a theme that is not open must not pick
  // up rounding from a save.
  EXPECT_EQ(stored[0], o1) << "other themes' boards are kept as they were";
  EXPECT_EQ(stored[1], o2);
}

TEST_F(CollectionPanelTest, ASavedStickerTheGameDoesNotKnowIsNotShownButKept) {
  const StickerStatus ghost{"Ghost", "Animals", At(0, 0), 0, 1};
  LogCapture log;
  BuildBook({ghost, {"A2", "Animals", At(200, 0), 0, 1}});
  Open();
  EXPECT_EQ(Names(Board()), (std::vector<std::string>{"A2"}));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Ghost"));

  // Dropping A2 this far down takes it off the board. The save that follows must write an empty
  // board and still keep the sticker it could not show.
  Drag(Board()->Child(0), At(0, -450));
  ASSERT_EQ(Board()->ChildCount(), 0);
  EXPECT_EQ(Stored(), (std::vector<StickerStatus>{ghost}));

  // Through the next opening and save too.
  Open();
  EXPECT_EQ(Board()->ChildCount(), 0);
  // Saves with nothing on the board, which would lose the unknown sticker if only visible objects
  // were written.
  book->SaveStickerPos(nullptr, false);
  EXPECT_EQ(Stored(), (std::vector<StickerStatus>{ghost}));
}

TEST_F(CollectionPanelTest, TheBoardComesBackExactlyAfterARestart) {
  Unlock({"A1", "A12"});
  BuildBook();
  Open();
  // Three drags from a strip of two: a placed sticker stays on the strip, so the first slot can be
  // used again and the board holds a repeat.
  Drag(Strip()->Child(0), At(-400, 250));
  Drag(Strip()->Child(1), At(350, 0));
  Drag(Strip()->Child(0), At(100, -100));
  const std::vector<StickerStatus> before = BoardOf(Board());
  ASSERT_EQ(before.size(), 3u);
  ExpectSameBoard(Record(), before);

  // With the first book destroyed, the new board can be built only from what was stored.
  World::Destroy(book->Owner());
  Step();
  const std::vector<StickerStatus> stored = Stored();
  BuildBook(stored);
  Open();

  ExpectSameBoard(BoardOf(Board()), before);
}

TEST_F(CollectionPanelTest, TheBackButtonClosesTheBookAfterTheFrameShrinks) {
  BuildBook();
  Open();
  int hidden = 0;
  engine::Subscription listener = GameManager::OnHideCollectionPanel.Subscribe([&] { ++hidden; });

  book->backButton->onClick.Raise();
  // Listeners are told at the click itself, before any time has passed for the shrink.
  EXPECT_EQ(hidden, 1);
  // At 0.1 s the frame is shrinking but the panel is still active; by 0.25 s it must be closed.
  StepSeconds(0.1);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_LT(book->stickerCollectedDialogTrans->LocalScale().x, 1);
  StepSeconds(0.15);
  EXPECT_FALSE(panel->ActiveSelf());
  listener.Reset();

  Open();
  EXPECT_TRUE(panel->ActiveSelf());
  // Closing leaves the frame shrunk, so opening has to bring it back to full size.
  EXPECT_EQ(book->stickerCollectedDialogTrans->LocalScale().x, 1);
}

}  // namespace
