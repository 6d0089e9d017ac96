/*
 * Runs the Firebase start-up component once with a usable data folder and once with a blocked one,
 * and checks that collection is switched on only in the first case. The check is started by a
 * frame, joined, and its result taken up by the next frame.
 */
#include "game/analytics/firebase_init.h"

#include <gtest/gtest.h>

#include "platform/engine/core/scene_object.h"
#include "tests/game/analytics/analytics_fixture.h"

namespace JVT::FirebaseLib::FA {
namespace {

class FirebaseInitTest : public AnalyticsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirebaseInitTest, CollectionGoesOnOnlyWhenTheCheckPasses) {
  const bool blocked = GetParam();
  if (blocked) {
    // A plain file stands where the data folder should be, which makes the dependency check fail.
    folder.Write("blocked", "not a folder");
    engine::Application::SetPersistentDataPath(folder.path / "blocked");
  }
  // Collection starts off, so finding it on can only be the work of the component.
  AnalyticsService::Get().SetCollectionEnabled(false);
  FirebaseInit* init = engine::World::CreateObject("Init")->AddComponent<FirebaseInit>();
  Step();
  init->JoinDependencyCheck();
  Step();

  EXPECT_EQ(AnalyticsService::Get().IsCollectionEnabled(), !blocked);
  EXPECT_EQ(LogCount(engine::LogLevel::Debug, "FireBase is running"), blocked ? 0 : 1);
  EXPECT_EQ(
      LogCount(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"),
      blocked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(DataFolders, FirebaseInitTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "FileInItsPlace" : "Usable";
                         });

}  // namespace
}  // namespace JVT::FirebaseLib::FA
