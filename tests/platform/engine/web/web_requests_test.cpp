/*
 * Runs web requests against a local test server, some sent by hand and one by a routine on a host
 * component. The fixture adds its routes before the server starts: one answers after a pause, the
 * other holds its reply until the server's release. The first two tests turn lockstep on and check
 * in which frame an outcome shows; the last two check that destroying the host or shutting the
 * worker down ends a transfer that the server would still hold.
 */
#include "platform/engine/web/web_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/engine/core/input.h"
#include "platform/engine/core/routine.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/web/web_request.h"
#include "tests/platform/engine/web/web_test_fixture.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

struct Host : Component {};

struct Fetched {
  int64_t sentFrame = -1;
  int64_t doneFrame = -1;
  std::string text;
};

// As a game's download routine does: send, then look once per frame.
Routine Fetch(std::string url, Fetched& fetched) {
  // The request is a local of the coroutine, so destroying the suspended routine destroys it too.
  // `fetched` is only a reference and must outlive the routine.
  WebRequest request = WebRequest::Get(std::move(url));
  request.Send();
  fetched.sentFrame = Time::FrameCount();
  co_await Wait::Until([&] { return request.IsDone(); });
  fetched.doneFrame = Time::FrameCount();
  fetched.text = request.Text();
}

class WebRequestsTest : public WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    host = World::CreateObject("host")->AddComponent<Host>();
    server->Routes().Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      server->release.Wait();
      response.set_content("late", "text/plain");
    });
    // A slow network: the reply takes several frames' worth of time.
    server->Routes().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(100ms);
      response.set_content("slow", "text/plain");
    });
    server->Start();
  }
  Host* host = nullptr;
};

TEST_F(WebRequestsTest, InLockstepOutcomesShowOnlyAtTheNextFrame) {
  WebRequests::SetLockstep(true);
  WebRequest request = WebRequest::Get(server->Url("/slow"));
  request.Send();
  // The transfer is already over after this wait, so the false below comes from lockstep and not
  // from the slow route.
  ASSERT_TRUE(WebRequests::WaitUntilIdle(10s));
  EXPECT_FALSE(request.IsDone());
  EXPECT_EQ(request.DownloadProgress(), 0.0f);

  WebRequests::BeginFrame();
  EXPECT_TRUE(request.IsDone());
  EXPECT_EQ(request.Text(), "slow");
}

TEST_F(WebRequestsTest, TheHeadlessLoopWaitsForTransfersBeforeTheNextFrame) {
  WebRequests::SetLockstep(true);
  Fetched fetched;
  host->StartRoutine(Fetch(server->Url("/slow"), fetched));
  MainLoop::Step(MainLoop::kHeadlessFrame);
  MainLoop::Step(MainLoop::kHeadlessFrame);
  // Sent in frame 0, seen in the first frame after, however slow the server.
  EXPECT_EQ(fetched.sentFrame, 0);
  EXPECT_EQ(fetched.doneFrame, 1);
  EXPECT_EQ(fetched.text, "slow");
}

TEST_F(WebRequestsTest, AHostThatDiesCancelsItsRoutinesRequest) {
  Fetched fetched;
  host->StartRoutine(Fetch(server->Url("/stall"), fetched));
  // The count is 1 before any frame has run: StartRoutine itself runs the routine up to its first
  // co_await.
  EXPECT_EQ(WebRequests::InFlightCount(), 1u);
  World::Destroy(host->Owner());
  World::Frame(MainLoop::kHeadlessFrame);
  // Let go while the server still holds its reply.
  EXPECT_TRUE(WebRequests::WaitUntilIdle(10s));
  // Still -1, so the routine never went past its wait.
  EXPECT_EQ(fetched.doneFrame, -1);
}

TEST_F(WebRequestsTest, ShutdownCancelsEveryTransferAndALaterRequestStartsAgain) {
  WebRequest stalled = WebRequest::Get(server->Url("/stall"));
  stalled.Send();
  WebRequests::Shutdown();
  EXPECT_EQ(WebRequests::InFlightCount(), 0u);
  EXPECT_TRUE(stalled.IsDone());
  EXPECT_EQ(stalled.Error(), WebError::Cancelled);

  // No new Configure call comes before this request, so the test CA must still be trusted after
  // Shutdown.
  WebRequest later = WebRequest::Get(server->Url("/slow"));
  later.Send();
  ASSERT_TRUE(Finish(later));
  EXPECT_EQ(later.Text(), "slow");
}

}  // namespace
}  // namespace engine
