/*
 * Forces the network state on and off and checks that waiting callers are told once when it comes
 * back. A wait runs on a component the caller supplies: it looks at the state frame by frame, and
 * it ends without a call if that component is destroyed. A wait with no component to run on is
 * refused with an error.
 */
#include "game/common/internet_manager.h"

#include <gtest/gtest.h>

#include "platform/engine/core/scene_object.h"
#include "platform/services/reachability.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/support/world_fixture.h"

namespace JVT::Common {
namespace {

using engine::World;

class InternetManagerTest : public engine::WorldTest {
 protected:
  void TearDown() override {
    // The override is shared by the whole process, so it is lifted here to keep it from reaching
    // the next test.
    services::Reachability::SetOverride(std::nullopt);
    WorldTest::TearDown();
  }

  static engine::Component* Host(const char* name) {
    return World::CreateObject(name)->AddComponent<engine::Component>();
  }
};

TEST_F(InternetManagerTest, WaitsCallBackOnceEachWhenTheNetworkReturns) {
  services::Reachability::SetOverride(false);
  EXPECT_FALSE(InternetManager::IsInternetAvailable());
  int first = 0, second = 0, gone = 0;
  InternetManager::WaitInternet(Host("First"), [&] { ++first; });
  InternetManager::WaitInternet(Host("Second"), [&] { ++second; });
  engine::Component* leaving = Host("Leaving");
  InternetManager::WaitInternet(leaving, [&] { ++gone; });
  // A wait without a callback is allowed; it must not disturb the others when the network returns.
  InternetManager::WaitInternet(Host("Quiet"), nullptr);
  Step(120);
  EXPECT_EQ(first + second, 0);

  // The component goes while the network is still down, so its wait is pending at that moment and
  // not already answered.
  World::Destroy(leaving->Owner());
  Step();
  services::Reachability::SetOverride(true);
  Step();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // The network stays up for these steps, which would show a wait that calls back again.
  Step(3);
  EXPECT_EQ(first + second, 2);
  EXPECT_EQ(gone, 0) << "a wait ends with the component it runs on";
}

TEST_F(InternetManagerTest, WithTheNetworkThereTheFirstCheckCallsBack) {
  services::Reachability::SetOverride(true);
  int calls = 0;
  InternetManager::WaitInternet(Host("Host"), [&] { ++calls; });
  EXPECT_EQ(calls, 0) << "the condition is first checked on the next frame";
  Step();
  EXPECT_EQ(calls, 1);
}

TEST_F(InternetManagerTest, AWaitWithoutAComponentIsRefusedAloud) {
  engine::LogCapture log;
  InternetManager::WaitInternet(nullptr, [] {});
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace JVT::Common
