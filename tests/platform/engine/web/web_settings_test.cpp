/*
 * Checks how web settings are read, first through the resource folders with an override on top,
 * then straight from JSON with bad values. Expected values come from a default-constructed
 * WebSettings, so a changed default must be changed in the packaged asset as well.
 */
#include "platform/engine/web/web_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"
#include "tests/platform/engine/storage/log_capture.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

TEST(WebSettings, TheSettingsAssetAndItsOverrideAreRead) {
  TempFolder content;
  TempFolder overrides;
  EngineContext engine;
  // The packaged asset states the defaults the engine falls back on.
  std::ifstream packagedFile(std::filesystem::path(PIMBO_SOURCE_DIR) / "content/settings/Web requests.json");
  // Load sees the real asset's text, but from a temp content root.
  content.Write("Settings/Web requests.json", std::string(std::istreambuf_iterator<char>(packagedFile), {}));
  Resources::SetContentRoot(content.path);
  WebSettings packaged = WebSettings::Load();
  EXPECT_EQ(packaged.connectTimeoutSeconds, WebSettings{}.connectTimeoutSeconds);
  EXPECT_EQ(packaged.totalTimeoutSeconds, WebSettings{}.totalTimeoutSeconds);
  EXPECT_EQ(packaged.maxTextBytes, WebSettings{}.maxTextBytes);
  EXPECT_EQ(packaged.maxImageBytes, WebSettings{}.maxImageBytes);
  EXPECT_EQ(packaged.maxVideoBytes, WebSettings{}.maxVideoBytes);
  EXPECT_EQ(packaged.caFile, "");

  overrides.Write("Web requests.json", R"({"totalTimeoutSeconds": 0.5, "caFile": "/tmp/test_ca.pem"})");
  Resources::SetSettingsOverride(overrides.path);
  WebSettings overridden = WebSettings::Load();
  EXPECT_EQ(overridden.totalTimeoutSeconds, 0.5);
  EXPECT_EQ(overridden.caFile, "/tmp/test_ca.pem");
  // The override merges key by key: it does not name maxVideoBytes, so that value stays as it was.
  EXPECT_EQ(overridden.maxVideoBytes, WebSettings{}.maxVideoBytes);
}

TEST(WebSettings, AMalformedValueKeepsItsDefaultAndSaysSo) {
  // Each text is valid JSON, so parsing succeeds and the refusal is left to FromJson. The cases
  // are a zero timeout, a number in quotes, a negative size, a fractional size, a number for a
  // path, and an array where an object belongs.
  const char* cases[] = {
      R"({"connectTimeoutSeconds": 0})",
      R"({"totalTimeoutSeconds": "60"})",
      R"({"maxTextBytes": -1})",
      R"({"maxImageBytes": 1.5})",
      R"({"caFile": 7})",
      R"([1, 2])",
  };
  for (const char* text : cases) {
    // A new capture for each case keeps the warning count to that case alone.
    LogCapture log;
    WebSettings read = WebSettings::FromJson(nlohmann::json::parse(text));
    EXPECT_EQ(read.connectTimeoutSeconds, WebSettings{}.connectTimeoutSeconds) << text;
    EXPECT_EQ(read.totalTimeoutSeconds, WebSettings{}.totalTimeoutSeconds) << text;
    EXPECT_EQ(read.maxTextBytes, WebSettings{}.maxTextBytes) << text;
    EXPECT_EQ(read.maxImageBytes, WebSettings{}.maxImageBytes) << text;
    EXPECT_EQ(read.caFile, "") << text;
    // One warning even for the array, not one per setting; the assert also guards the index below.
    ASSERT_EQ(log.lines.size(), 1u) << text;
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning) << text;
  }
}

}  // namespace
}  // namespace engine
