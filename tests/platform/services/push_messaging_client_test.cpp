/*
 * Checks how PushMessagingClient makes, stores and reads back its token, including races, file
 * permissions and unusable paths. A request finishes on a worker thread through a callback, so the
 * tests call Join before they look at the result. The token file in the folder is what links one
 * client to the next: the helper RequestToken uses a new client per call, so equal answers mean
 * that the token came from disk.
 */
#include "platform/services/push_messaging_client.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace services {
namespace {

using engine::TempFolder;

// The result is empty both when the client reports no token and when the callback never runs; the
// test for the unusable folder tells these two apart. Join precedes the return because the worker
// writes to the local `token`.
std::optional<std::string> RequestToken(const std::filesystem::path& folder) {
  std::optional<std::string> token;
  PushMessagingClient client(folder);
  client.RequestToken([&](std::optional<std::string> received) { token = std::move(received); });
  client.Join();
  return token;
}

// Every log line, whichever thread writes it.
class LogCapture {
 public:
  LogCapture()
      : id(engine::Log::AddSink([this](engine::LogLevel, std::string_view text) {
          // The sink can be called from a client's worker while the test thread reads, so both
          // sides take the lock.
          std::lock_guard lock(mutex);
          lines.emplace_back(text);
        })) {}
  ~LogCapture() { engine::Log::RemoveSink(id); }

  // Returns a copy made under the lock, so the caller can walk through it while more lines arrive.
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex);
    return lines;
  }

 private:
  std::mutex mutex;
  std::vector<std::string> lines;
  // Declared last because members are initialised in order: the mutex and the list must exist
  // before the sink is registered and can be called.
  engine::Log::SinkId id;
};

TEST(PushMessagingClient, TokenIsMadeOnceAndReadBackOnTheSameFolder) {
  TempFolder folder;
  auto first = RequestToken(folder.path);
  auto second = RequestToken(folder.path);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->size(), PushMessagingClient::kTokenLength);
  // These are the 64 characters of the URL-safe Base64 alphabet.
  EXPECT_EQ(first->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_EQ(second, first);
}

TEST(PushMessagingClient, RequestsRacingOnOneFolderAgreeOnOneToken) {
  // The race exists only while the folder has no token file, so each round takes a fresh folder.
  // Many rounds give the two workers more chances to overlap.
  for (int round = 0; round < 20; ++round) {
    TempFolder folder;
    std::optional<std::string> first, second;
    PushMessagingClient one(folder.path), other(folder.path);
    one.RequestToken([&](std::optional<std::string> token) { first = std::move(token); });
    other.RequestToken([&](std::optional<std::string> token) { second = std::move(token); });
    one.Join();
    other.Join();
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first, second) << "round " << round;
    // A third client reads the folder afterwards, which shows that the token both agreed on is
    // also the one stored.
    ASSERT_EQ(RequestToken(folder.path), first);
  }
}

TEST(PushMessagingClient, EachInstallationHasItsOwnToken) {
  TempFolder one, other;
  // Two failed requests would both be empty and therefore equal, so this cannot pass by failure.
  EXPECT_NE(RequestToken(one.path), RequestToken(other.path));
}

TEST(PushMessagingClient, TokenFileIsForTheUserOnly) {
  TempFolder folder;
  ASSERT_TRUE(RequestToken(folder.path));
  struct stat info {};
  ASSERT_EQ(stat((folder.path / PushMessagingClient::kTokenFileName).c_str(), &info), 0);
  // The mask removes the file type bits of st_mode and leaves the nine permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(PushMessagingClient, WidenedPermissionsAreRestrictedOnRead) {
  TempFolder folder;
  ASSERT_TRUE(RequestToken(folder.path));
  auto path = folder.path / PushMessagingClient::kTokenFileName;
  // Opens the file to group and others for reading; the next request must give it back mode 0600
  // although the token already exists.
  chmod(path.c_str(), 0644);
  ASSERT_TRUE(RequestToken(folder.path));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(PushMessagingClient, TokenNeverReachesTheLog) {
  TempFolder folder;
  // Listens before the first request, so both the making and the reading of the token are covered.
  LogCapture capture;
  auto made = RequestToken(folder.path);
  auto readBack = RequestToken(folder.path);
  ASSERT_TRUE(made.has_value());
  auto lines = capture.Lines();
  // Without this check the loop below would pass on an empty log.
  EXPECT_FALSE(lines.empty()) << "both requests say what they did";
  for (const auto& line : lines) EXPECT_EQ(line.find(*made), std::string::npos) << line;
}

TEST(PushMessagingClient, MalformedStoredTokenIsReplaced) {
  TempFolder folder;
  auto path = folder.path / PushMessagingClient::kTokenFileName;
  // Five characters, which is not the token length. The second request at the end checks that the
  // replacement was stored and not just returned.
  std::ofstream(path) << "short";
  auto token = RequestToken(folder.path);
  ASSERT_TRUE(token.has_value());
  EXPECT_EQ(token->size(), PushMessagingClient::kTokenLength);
  EXPECT_EQ(RequestToken(folder.path), token);
}

TEST(PushMessagingClient, UnusableFolderCompletesWithoutAToken) {
  TempFolder root;
  // A regular file stands where the client expects its folder, so nothing can be created inside
  // it.
  std::ofstream(root.path / "file") << "x";
  bool called = false;
  // Starts with a value, so an empty result can come only from the callback.
  std::optional<std::string> token = "unset";
  PushMessagingClient client(root.path / "file");
  client.RequestToken([&](std::optional<std::string> received) {
    called = true;
    token = std::move(received);
  });
  client.Join();
  EXPECT_TRUE(called);
  EXPECT_FALSE(token.has_value());
}

// Opening a pipe to read waits for a writer: the worker would never end, nor the exit that
// joins it.
TEST(PushMessagingClient, WhatIsNoRegularFileGivesATokenForTheRunAndIsLeftAlone) {
  TempFolder folder;
  const std::filesystem::path path = folder.path / PushMessagingClient::kTokenFileName;
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  LogCapture log;
  const std::optional<std::string> token = RequestToken(folder.path);
  ASSERT_TRUE(token);
  EXPECT_EQ(token->size(), PushMessagingClient::kTokenLength);
  // The pipe must still be there: the client may not replace it with a token file as it does with
  // a malformed one.
  EXPECT_TRUE(std::filesystem::is_fifo(path));
  const std::vector<std::string> lines = log.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("not a regular file") != line.npos;
  }));
}

}  // namespace
}  // namespace services
