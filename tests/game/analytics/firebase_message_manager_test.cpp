/*
 * Checks how the push-messaging token is requested, kept and handed to callers. The first use of
 * Instance() starts a request on a worker thread; a test joins it, then steps frames so that the
 * manager's routine picks up the answer and runs the waiting callbacks. A failed request is
 * repeated after a growing delay, and callers stay queued until a token comes.
 */
#include "game/analytics/firebase_message_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/analytics/analytics_fixture.h"

namespace JVT::FirebaseLib::FCM {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FirebaseMessageManagerTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    // An empty settings object lets the manager load its asset without logging an error, which the
    // check for no errors relies on.
    WriteSettings("FCM setting", "{}");
  }

  // The request answers on a worker thread; the frames after that take the answer up.
  static FirebaseMessageManager& Requested() {
    FirebaseMessageManager& manager = *FirebaseMessageManager::Instance();
    manager.JoinTokenRequest();
    return manager;
  }
};

TEST_F(FirebaseMessageManagerTest, EveryCallerBeforeTheTokenIsAnsweredOnceWhenItArrives) {
  std::vector<std::string> answers;
  FirebaseMessageManager& manager = *FirebaseMessageManager::Instance();
  for (int i = 0; i < 3; ++i)
    manager.CheckAndGetToken([&](const std::string& token) { answers.push_back(token); });
  // A null callback may still be passed: it adds no answer to the three above.
  manager.CheckAndGetToken(nullptr);
  EXPECT_FALSE(manager.IsTokenReady());

  manager.JoinTokenRequest();
  Step(3);

  ASSERT_TRUE(manager.IsTokenReady());
  const std::string token = manager.UserToken();
  EXPECT_EQ(token.size(), services::PushMessagingClient::kTokenLength);
  EXPECT_THAT(answers, ElementsAre(token, token, token));
  // Further frames must not answer the same callers again.
  Step(3);
  EXPECT_EQ(answers.size(), 3u);
  EXPECT_FALSE(Logged(token)) << "the token is a secret of the device";
  EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(FirebaseMessageManagerTest, ACallerAfterTheTokenIsAnsweredAtOnceWithoutANewRequest) {
  FirebaseMessageManager& manager = Requested();
  Step();
  ASSERT_TRUE(manager.IsTokenReady());
  const std::filesystem::path tokenFile = DataFolder() / services::PushMessagingClient::kTokenFileName;
  // With the stored file removed, a second request would give itself away by writing it anew.
  ASSERT_TRUE(std::filesystem::remove(tokenFile));

  std::string answer;
  manager.CheckAndGetToken([&](const std::string& token) { answer = token; });
  manager.JoinTokenRequest();

  EXPECT_EQ(answer, manager.UserToken());
  EXPECT_FALSE(std::filesystem::exists(tokenFile)) << "a new request would have stored a token again";
}

// The in-house network waits for the token: a request that fails once must not keep it off
// for the whole run.
TEST_F(FirebaseMessageManagerTest, AFailedRequestIsTriedAgainOnTheBackOffUntilTheCallersAreAnswered) {
  const std::filesystem::path blocked = folder.Write("blocked", "a file where the data folder should be");
  engine::Application::SetPersistentDataPath(blocked);
  std::vector<std::string> answers;
  FirebaseMessageManager& manager = *FirebaseMessageManager::Instance();
  manager.CheckAndGetToken([&](const std::string& token) { answers.push_back(token); });
  manager.JoinTokenRequest();
  // The failed answer is taken up in these frames, which starts the 2 s wait.
  Step(5);
  EXPECT_FALSE(manager.IsTokenReady());
  EXPECT_THAT(manager.UserToken(), IsEmpty());
  EXPECT_TRUE(Logged("no push-messaging token yet; trying again in 2 s"));

  // The second attempt, 2 s on, fails too; the third follows 5 s after it.
  StepSeconds(2);
  manager.JoinTokenRequest();
  Step(2);
  EXPECT_TRUE(Logged("trying again in 5 s"));
  // The folder becomes usable before the third attempt is due, so what holds the token back now is
  // the delay and not the failure.
  ASSERT_TRUE(std::filesystem::remove(blocked));
  StepSeconds(4.5);
  manager.JoinTokenRequest();
  Step(2);
  EXPECT_FALSE(manager.IsTokenReady()) << "not before its time";
  // 4.5 s and 0.5 s make up the 5 s delay, so the third attempt starts here and succeeds.
  StepSeconds(0.5);
  manager.JoinTokenRequest();
  Step(2);

  ASSERT_TRUE(manager.IsTokenReady());
  EXPECT_EQ(manager.UserToken().size(), services::PushMessagingClient::kTokenLength);
  EXPECT_THAT(answers, ElementsAre(manager.UserToken()));
}

TEST_F(FirebaseMessageManagerTest, TheTokenRoutineGoesOnAcrossSceneLoads) {
  engine::World::RegisterScene("Next", [] {});
  FirebaseMessageManager& manager = *FirebaseMessageManager::Instance();
  engine::World::LoadScene("Next");
  // The scene changes before the answer is taken up, so the routine that reads it must have
  // outlived the scene it started in.
  Step();
  manager.JoinTokenRequest();
  Step(2);
  EXPECT_TRUE(manager.IsTokenReady());
}

}  // namespace
}  // namespace JVT::FirebaseLib::FCM
