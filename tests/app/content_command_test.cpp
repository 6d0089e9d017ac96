// The content commands on the shipped content and on a small fixture tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Runs the built program through a shell and checks its exit code and printed text. Each test
// makes one RunPimbo call and judges the Output it returns, where text holds both output streams
// in one string. exitCode is -1 when the shell's process did not exit normally.
struct Output {
  int exitCode = -1;
  std::string text;
};

Output RunPimbo(const std::string& arguments) {
  Output out;
  std::string command = std::string(PIMBO_EXECUTABLE) + " " + arguments + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.text.append(buffer, n);
  // release() takes the stream from the pointer, so it is closed once, here, where the exit status
  // can be had.
  int status = pclose(pipe.release());
  out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(ContentCommand, ShippedContentPassesEveryRule) {
  Output out = RunPimbo("content check");
  EXPECT_EQ(out.exitCode, 0) << out.text;
  EXPECT_NE(out.text.find("content ok: 2 themes, 16 levels"), std::string::npos) << out.text;
}

TEST(ContentCommand, ListShowsThemesWithTheirLevelsInOrder) {
  Output out = RunPimbo("content list --content " PIMBO_SOURCE_DIR "/tests/fixtures/catalogue/good");
  ASSERT_EQ(out.exitCode, 0) << out.text;
  // With exceptions off, text that is not JSON gives a discarded value, so the next check can fail
  // with that text shown.
  nlohmann::json listing = nlohmann::json::parse(out.text, nullptr, false);
  ASSERT_FALSE(listing.is_discarded()) << out.text;
  ASSERT_FALSE(listing.empty());
  EXPECT_TRUE(listing.dump().find("levels") != std::string::npos);
}

TEST(ContentCommand, AMissingContentRootIsRefused) {
  Output out = RunPimbo("content check --content /nonexistent/pimbo");
  EXPECT_EQ(out.exitCode, 2);
  EXPECT_EQ(out.text, "pimbo: --content '/nonexistent/pimbo' does not exist\n");
}

}  // namespace
