/*
 * Checks that LogExpectations reports a text only after a line containing it is logged during its
 * own lifetime.
 */
#include "app/automation/log_expectations.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/core/log.h"

namespace {

using engine::Log;

TEST(LogExpectations, ATextIsSeenOnceALineSinceTheStartContainedItFromAnyThread) {
  Log::SetConsoleLevel(engine::LogLevel::Error);
  Log::Debug("ready before the script");
  // "ready" is given twice on purpose of the check: one later line must satisfy it all the same.
  LogExpectations expectations({"ready", "[Ads] loaded", "retry=4", "ready"});
  EXPECT_FALSE(expectations.Seen("ready")) << "lines from before the script do not count";
  Log::Warning("<color=yellow>[Ads] loaded</color> after 2 s");
  // Joining first makes sure the other thread's line is logged before Seen is asked.
  std::thread([] { Log::Debug("request again, retry=4 in 20 s"); }).join();
  for (int i = 0; i < 10000; ++i) Log::Debug("a line nobody looks for");
  EXPECT_TRUE(expectations.Seen("[Ads] loaded")) << "tags and all, as the line was given";
  EXPECT_TRUE(expectations.Seen("retry=4"));
  EXPECT_FALSE(expectations.Seen("ready"));
  Log::Debug("all ready");
  EXPECT_TRUE(expectations.Seen("ready"));
  EXPECT_FALSE(expectations.Seen("nobody")) << "only the texts asked for are watched";
}

}  // namespace
