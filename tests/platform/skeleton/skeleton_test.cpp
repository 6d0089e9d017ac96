/*
 * Poses a three-bone chain with its slots and skins and compares the result with known values.
 * Each test gets fresh data and a fresh Skeleton. An animation's Apply writes the pose for one
 * time into the skeleton; positions are read from the bones' world transforms, so tests call
 * UpdateWorldTransform after the last pose change. Slot state such as attachment and colour is
 * read back directly, without that step.
 */
#include "platform/skeleton/skeleton.h"

#include <gtest/gtest.h>

#include "platform/skeleton/animation_state.h"
#include "tests/platform/skeleton/skeleton_fixture.h"

namespace skeleton {
namespace {

void ExpectNear(engine::Vec2 actual, engine::Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

engine::Vec2 Origin(const Bone& bone) {
  return {bone.world.tx, bone.world.ty};
}

class SkeletonTest : public ::testing::Test, protected SkeletonFixture {
 protected:
  // Must stay above skeleton, which is constructed from it; members are initialised in declaration
  // order.
  SkeletonData data = ReadChain();
  Skeleton skeleton{data};
};

TEST_F(SkeletonTest, AThreeBoneChainHalfWayThroughBendIsPosedAsWorkedOutByHand) {
  data.FindAnimation("bend")->Apply(skeleton, 0.5f);
  skeleton.UpdateWorldTransform();
  // Root turned 45 degrees: the middle sits at 10 along that direction. The middle turned back
  // by 45 (upright again) and stretched to 2 along x, so the tip's (10, 2) lands at (20, 2) from it.
  const float r = 10 * 0.70710678f;
  ExpectNear(Origin(*skeleton.FindBone("middle")), {r, r});
  ExpectNear(Origin(*skeleton.FindBone("tip")), {r + 20, r + 2});
  const engine::Affine2& tip = skeleton.FindBone("tip")->world;
  // The root's +45 and the middle's -45 degrees cancel, so the tip's axes are upright again and
  // just the middle's stretch of 2 along x remains.
  ExpectNear(tip.ApplyVector({1, 0}), {2, 0});
  ExpectNear(tip.ApplyVector({0, 1}), {0, 1});
}

TEST_F(SkeletonTest, SetupPoseResetsBonesAndSlotsApart) {
  const Animation& bend = *data.FindAnimation("bend");
  const Animation& swap = *data.FindAnimation("swap");
  bend.Apply(skeleton, 1);
  swap.Apply(skeleton, 1.5f);
  // Makes sure the animation really emptied the hat, or the restored attachment below would prove
  // nothing.
  ASSERT_EQ(skeleton.FindSlot("hat")->attachment, nullptr);

  skeleton.SetSlotsToSetupPose();
  EXPECT_NE(skeleton.FindSlot("hat")->attachment, nullptr);
  EXPECT_EQ(skeleton.FindSlot("body")->attachment, nullptr);
  EXPECT_EQ(skeleton.FindSlot("body")->color, engine::Color::White());
  EXPECT_FLOAT_EQ(skeleton.FindBone("root")->rotation, 90) << "bones keep their pose";

  skeleton.SetBonesToSetupPose();
  skeleton.UpdateWorldTransform();
  EXPECT_FLOAT_EQ(skeleton.FindBone("root")->rotation, 0);
  // Unrotated, the chain lies flat along x: 10 to the middle and 10 more to the tip.
  ExpectNear(Origin(*skeleton.FindBone("tip")), {20, 0});
}

TEST_F(SkeletonTest, ASkinSwitchShowsTheNewLookAndFallsBackToTheDefaultSkin) {
  Slot& hat = *skeleton.FindSlot("hat");
  // Kept from before the switch, so comparing pointers shows that the skin swapped the attachment
  // itself.
  const RegionAttachment* plain = hat.attachment;
  ASSERT_NE(plain, nullptr);

  ASSERT_TRUE(skeleton.SetSkin("party"));
  ASSERT_NE(hat.attachment, nullptr);
  EXPECT_NE(hat.attachment, plain);
  EXPECT_FLOAT_EQ(hat.attachment->offset.ty, 3);
  skeleton.SetAttachment(data.FindSlot("body"), "body");
  EXPECT_NE(skeleton.FindSlot("body")->attachment, nullptr) << "party has no body: the default skin's shows";

  // An unknown skin name returns false and leaves the current skin in place.
  EXPECT_FALSE(skeleton.SetSkin("missing"));
  EXPECT_EQ(skeleton.GetSkin(), data.FindSkin("party"));
}

TEST_F(SkeletonTest, SlotTimelinesStepAttachmentsAndBlendColours) {
  const Animation& swap = *data.FindAnimation("swap");
  Slot& body = *skeleton.FindSlot("body");
  swap.Apply(skeleton, 0.25f);
  EXPECT_EQ(body.attachment, nullptr) << "before its first key a timeline changes nothing";
  // A quarter of the way from red to blue: 1 - 0.25 red and 0.25 blue. Colour blends while the
  // attachment, checked next, changes in one step.
  EXPECT_EQ(body.color, (engine::Color{0.75f, 0, 0.25f, 1}));
  swap.Apply(skeleton, 0.5f);
  EXPECT_NE(body.attachment, nullptr);
  swap.Apply(skeleton, 1);
  EXPECT_EQ(skeleton.FindSlot("hat")->attachment, nullptr);
}

}  // namespace
}  // namespace skeleton
