/*
 * Follows the start scene from its first frame to the loading of the next scene. The first frame
 * sets the frame rate, creates the DDOL hub, runs the setup actions and starts the dependency
 * check on a worker. The worker only sets isDone; the main loop sees that flag on the following
 * frame and then loads nextScene. A failed check is logged as an error but does not hold the game
 * back.
 */
#include "game/analytics/first_scene_init.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/common/ddol.h"
#include "platform/engine/core/scene_object.h"
#include "tests/game/analytics/analytics_fixture.h"

namespace JVT::Common {
namespace {

using engine::World;

class FirstSceneInitTest : public AnalyticsTest {
 protected:
  // The start scene, whose FirstSceneInit is built with nextScene and one setup action.
  void LoadStartScene(std::string nextScene) {
    // The target scene holds one object, so finding "Menu" proves that its builder ran.
    World::RegisterScene("MainMenu", [] { World::CreateObject("Menu"); });
    World::RegisterScene("Start", [this, nextScene] {
      // The pointer is set when the scene is built, so tests may use init only after
      // LoadStartScene and while the start scene is loaded.
      init = World::CreateObject("Init")->AddComponent<FirstSceneInit>();
      init->nextScene = nextScene;
      init->Listen(init->onSetup, [this] { ++setupRuns; });
    });
    World::LoadScene("Start");
    Step();
  }

  // The first frame starts the check; its worker answers while the main loop is away.
  void StartUpAndLetTheCheckAnswer() {
    Step();
    // No frame follows the join, which leaves the caller at the moment when the flag is set but
    // not yet acted on.
    init->JoinDependencyCheck();
  }

  FirstSceneInit* init = nullptr;
  int setupRuns = 0;
};

struct CheckCase {
  const char* name;
  bool blockDataFolder;
  // The status word as it appears at the end of the log lines, in the success case as well as the
  // failure case.
  const char* status;
};

class FirstSceneInitCheckTest : public FirstSceneInitTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FirstSceneInitCheckTest, TheCheckSetsTheFlagThenTheNextFrameSetsUpServicesAndLoadsTheScene) {
  const CheckCase& c = GetParam();
  if (c.blockDataFolder) {
    folder.Write("blocked", "not a folder");
    engine::Application::SetPersistentDataPath(folder.path / "blocked");
  }
  // Starting from 30 shows that the 60 found later was set by the component.
  engine::Application::SetTargetFrameRate(30);
  LoadStartScene("MainMenu");
  StartUpAndLetTheCheckAnswer();

  EXPECT_TRUE(init->isDone) << "set from the check's worker";
  EXPECT_EQ(World::ActiveSceneName(), "Start") << "the main loop has not seen the flag yet";
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  EXPECT_NE(World::Find("DDOL"), nullptr);
  EXPECT_EQ(setupRuns, 1);
  EXPECT_EQ(LogCount(engine::LogLevel::Debug, std::string("Init Firebase: ") + c.status), 1);
  EXPECT_EQ(LogCount(engine::LogLevel::Error,
                     std::string("Could not resolve all Firebase dependencies: ") + c.status),
            c.blockDataFolder ? 1 : 0);

  Step();
  EXPECT_EQ(World::ActiveSceneName(), "MainMenu");
  EXPECT_NE(World::Find("Menu"), nullptr);
  EXPECT_NE(World::Find("DDOL"), nullptr) << "the hub outlives the start scene";
  EXPECT_EQ(setupRuns, 1);
}

INSTANTIATE_TEST_SUITE_P(DataFolders, FirstSceneInitCheckTest,
                         ::testing::Values(CheckCase{"Usable", false, "Available"},
                                           CheckCase{"FileInItsPlace", true, "UnavailableMissing"}),
                         [](const ::testing::TestParamInfo<CheckCase>& param) { return param.param.name; });

TEST_F(FirstSceneInitTest, WithoutANextSceneTheStartSceneStays) {
  LoadStartScene("");
  StartUpAndLetTheCheckAnswer();
  // The flag is already set, so five frames give the component ample chance to leave the scene if
  // it wrongly tried.
  Step(5);
  EXPECT_EQ(World::ActiveSceneName(), "Start");
  EXPECT_NE(World::Find("Init"), nullptr);
  EXPECT_TRUE(init->isDone);
}

}  // namespace
}  // namespace JVT::Common
