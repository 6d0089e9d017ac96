// Plays the in-house scripts with the program itself, headless, pointed at the reference ad
// server with a --settings folder, and checks what the run and the server kept.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/program_run.h"
#include "tests/tools/ad_server/ad_server_fixture.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramRun;

// Given to the server and to the program's settings alike, and later searched for in the program's
// log.
constexpr const char* kToken = "script-test-token";

// Runs the program as a process of its own, so the two sides meet only through the settings
// folder, the loopback server and the files left behind.
class InHouseScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::optional<test_support::TestCertificates> made = test_support::MakeTestCertificates(folder.path);
    ASSERT_TRUE(made);
    certificates = *made;
    ASSERT_TRUE(server.Start({"--port", "0", "--cert", certificates.certFile, "--key", certificates.keyFile,
                              "--token", kToken, "--creatives", PIMBO_BINARY_DIR "/ad_server_creatives",
                              "--db", (folder.path / "received.db").string()},
                             folder.path / "server_errors.txt"));
    // Port 0 lets the system pick a free port, so the address is known only after Start and the
    // settings have to be written after it.
    const std::string base = "https://127.0.0.1:" + std::to_string(server.port);
    folder.Write("settings/ZupAds config.json", nlohmann::json{{"enableLog", true},
                                                               {"isBlockAds", false},
                                                               {"apiKey", kToken},
                                                               {"URL_Main", base + "/api/v1"},
                                                               {"ipServiceUrl", base},
                                                               {"storeHost", "https://store.example.invalid"}}
                                                    .dump());
    // The server's certificate comes from a test CA, which the program must be told to trust
    // before HTTPS to the loopback address can work.
    folder.Write("settings/Web requests.json",
                 nlohmann::json{{"caFile", certificates.caFile.string()}}.dump());
  }

  // The run name picks the working folder. Using a name again gives the program the data an
  // earlier run left there; a new name starts empty. The scene is quoted because its name may hold
  // spaces.
  ProgramRun Play(const std::string& script, const std::string& size, const std::string& run,
                  const std::string& scene = "Demo cross promo") {
    const fs::path dir = folder.path / run;
    fs::create_directories(dir);
    return test_support::PlayIn(dir,
                                "--headless --scene '" + scene + "' --size " + size + " --settings " +
                                    (folder.path / "settings").string(),
                                test_support::ScriptFile(script));
  }

  // Declared first and therefore destroyed last, after the server that keeps its database and
  // error file in it.
  engine::TempFolder folder;
  test_support::TestCertificates certificates;
  ad_server_test::ServerProcess server;
};

// A run passes only with exit code 0 and no "Script line" message in its output; either one alone
// is not enough.
void ExpectClean(const ProgramRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("Script line"), std::string::npos) << run.output;
}

TEST_F(InHouseScriptTest, BothFormatsPlayInBothOrientationsAndALaterRunOfflineShowsTheStoredCreative) {
  // Each size gets a folder of its own, online_1280x720 and online_720x1280, so neither run sees
  // the creative stored by the other.
  for (const char* size : {"1280x720", "720x1280"}) {
    ProgramRun online = Play("inhouse_formats", size, std::string("online_") + size);
    ExpectClean(online);
    for (const char* shot :
         {"inhouse_rows.png", "inhouse_interstitial.png", "inhouse_gate_over_interstitial.png",
          "inhouse_video.png", "inhouse_video_stop_popup.png", "inhouse_video_end.png"})
      EXPECT_TRUE(fs::exists(online.record / shot)) << size << " " << shot;
    // The stored video is what the offline run below depends on.
    EXPECT_TRUE(fs::exists(online.dir / "data" / "default_video.mp4")) << online.output;
    const std::string log = test_support::ReadText(online.record / "log.txt");
    EXPECT_EQ(log.find(kToken), std::string::npos) << "the access token reached the log";
  }
  std::string summary;
  // Stopped before the offline run, so nothing shown there can come from the server.
  EXPECT_EQ(server.Stop(&summary), 0);

  // Reuses the first online run's folder on purpose: its data holds the default creative, which a
  // fresh folder would lack.
  ProgramRun offline = Play("inhouse_offline", "1280x720", "online_1280x720");
  ExpectClean(offline);
  EXPECT_TRUE(fs::exists(offline.record / "inhouse_offline_interstitial.png"));
  EXPECT_NE(test_support::ReadText(offline.record / "log.txt").find("Load default asset success"),
            std::string::npos);
}

// Starts from the Start scene with the same settings, in which isBlockAds is false.
TEST_F(InHouseScriptTest, TheParentsAreaOffersTheMakersGamesWhileTheNetworkIsOn) {
  ProgramRun run = Play("inhouse_parents", "1280x720", "parents", "Start");
  ExpectClean(run);
  EXPECT_TRUE(fs::exists(run.record / "parents_more_from_the_makers.png"));
}

}  // namespace
