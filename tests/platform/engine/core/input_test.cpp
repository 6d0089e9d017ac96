/*
 * Checks that input fed between frames turns into state that is read one frame at a time. The Feed
 * calls come first, BeginFrame takes them in, and the queries then answer for that frame until the
 * next BeginFrame.
 */
#include "platform/engine/core/input.h"

#include <gtest/gtest.h>

#include "platform/engine/runtime/engine_context.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each one runs in its own engine context.
  EngineContext engine;
};

TEST_F(InputTest, PressAndReleaseEachLastOneFrame) {
  Input::FeedPointerDown({10, 20});
  Input::BeginFrame();
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), (Vec2{10, 20}));
  Input::FeedPointerMove({30, 40});
  Input::BeginFrame();
  EXPECT_FALSE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), (Vec2{30, 40}));
  Input::FeedPointerUp({30, 40});
  Input::BeginFrame();
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
  Input::BeginFrame();
  EXPECT_FALSE(Input::PointerUp());
}

TEST_F(InputTest, AQuickTapBetweenTwoFramesIsNotLost) {
  Input::FeedPointerDown({1, 1});
  Input::FeedPointerUp({1, 1});
  Input::BeginFrame();
  EXPECT_TRUE(Input::PointerDown());
  // Both events came before the same BeginFrame, but the release is held back a frame, so a reader
  // sees the press and then the release.
  EXPECT_FALSE(Input::PointerUp());
  Input::BeginFrame();
  EXPECT_TRUE(Input::PointerUp());
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
  Input::SetMultiTouchEnabled(false);
  Input::FeedTouch(1, {5, 5}, TouchPhase::Began);
  Input::FeedTouch(2, {50, 50}, TouchPhase::Began);
  Input::BeginFrame();
  ASSERT_EQ(Input::Touches().size(), 1u);
  EXPECT_EQ(Input::Touches()[0].fingerId, 1);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(Input::PointerPosition(), (Vec2{5, 5}));
  // The second finger was not accepted when it began, so its move changes nothing: the first
  // finger stays stationary and the pointer stays at (5, 5).
  Input::FeedTouch(2, {60, 60}, TouchPhase::Moved);
  Input::BeginFrame();
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::PointerPosition(), (Vec2{5, 5}));
}

TEST_F(InputTest, KeysAreDownForOneFrame) {
  Input::FeedKey("space");
  Input::BeginFrame();
  EXPECT_TRUE(Input::KeyDown("space"));
  EXPECT_FALSE(Input::KeyDown("a"));
  EXPECT_TRUE(Input::AnyKeyDown());
  // No release is fed for a key; the next BeginFrame alone ends the press.
  Input::BeginFrame();
  EXPECT_FALSE(Input::KeyDown("space"));
  EXPECT_FALSE(Input::AnyKeyDown());
}

}  // namespace
}  // namespace engine
