/*
 * Runs small standard programs as child processes to check starting them, writing to their input
 * and reading their exit status.
 */
#include "tools/content_build/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace content_build {
namespace {

TEST(ChildProcessTest, FeedsStandardInputAndReportsTheExitStatus) {
  std::optional<ChildProcess> sink = ChildProcess::Start({"wc", "-c"});
  ASSERT_TRUE(sink);
  std::string bytes(1 << 20, 'x');  // more than a pipe holds, so writing must wait for the reader
  EXPECT_TRUE(sink->Write(bytes.data(), bytes.size()));
  EXPECT_EQ(sink->Finish(), 0);

  std::optional<ChildProcess> failing = ChildProcess::Start({"false"});
  ASSERT_TRUE(failing);
  EXPECT_EQ(failing->Finish(), 1);
}

TEST(ChildProcessTest, AMissingProgramDoesNotStartAndAQuitterRefusesInput) {
  EXPECT_FALSE(ChildProcess::Start({"/nonexistent/encoder"}));

  // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the test program; once
  // ignored, the write returns an error instead.
  std::signal(SIGPIPE, SIG_IGN);
  std::optional<ChildProcess> quitter = ChildProcess::Start({"true"});
  ASSERT_TRUE(quitter);
  std::string bytes(1 << 20, 'x');
  // The data is more than a pipe holds, so the write cannot succeed just by filling the buffer.
  EXPECT_FALSE(quitter->Write(bytes.data(), bytes.size()));
  EXPECT_EQ(quitter->Finish(), 0);
}

}  // namespace
}  // namespace content_build
