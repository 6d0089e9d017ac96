// The in-house network's first run against the reference ad server on loopback: the device
// record, the ad list, then ten ads' icons, banners and videos downloaded at once, each part
// polled by a routine once a frame while the web worker does the transfers. Frames run on the
// real clock at 60 Hz (as in a window, web requests not in lockstep); per frame, the main
// thread's wall and thread CPU time, beside the targets: under 0.5 ms, none over 16.7 ms.
//
//   inhouse_bench [--ads N] [--content DIR]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/ads_manager.h"
#include "game/ads/inhouse/zup_ads_manager.h"
#include "game/analytics/firebase_message_manager.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/time.h"
#include "platform/engine/device/application.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/web/web_requests.h"
#include "tests/support/house_ad_copies.h"
#include "tests/support/test_certificates.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameTargetMs = 0.5;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr const char* kToken = "bench-token";

// Counts the calling thread only, so work done on the web worker does not show here. 0 s and
// 450000 ns give 0.45 ms.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Ms(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

/// The reference server, started on a free port; its pid and port, or a pid of 0.
struct Server {
  pid_t pid = 0;
  int port = 0;
};

// Starts the program named by the first argument with its standard output on a pipe, then blocks
// until it has printed its first line, from which the port is read.
Server StartServer(const std::vector<std::string>& arguments) {
  int ends[2];
  if (pipe(ends) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The pointers lead into `arguments`, which outlives the spawn; the list must end with a null
  // pointer.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  Server server;
  // The path is used as given, without a search of PATH. The pid is reset on failure because its
  // value is then unspecified.
  if (posix_spawn(&server.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) server.pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go, or a server that exits before printing a newline
  // would leave the read below waiting forever instead of seeing the end of the pipe.
  close(ends[1]);
  // Read byte by byte, so that reading stops exactly at the newline.
  std::string line;
  char c = 0;
  while (server.pid != 0 && read(ends[0], &c, 1) == 1 && c != '\n') line += c;
  close(ends[0]);
  const std::string prefix = "listening on https://127.0.0.1:";
  if (!line.starts_with(prefix)) return {};
  // The digits after the prefix are the port: a line ending in ":40123" gives 40123.
  server.port = std::atoi(line.c_str() + prefix.size());
  return server;
}

// Two lists in step: index i in both is frame i, which Print relies on when it sorts.
struct Figures {
  std::vector<double> wallMs, cpuMs;

  void Add(double wall, double cpu) {
    wallMs.push_back(wall);
    cpuMs.push_back(cpu);
  }
  static double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values) sum += value;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
  }
  static double Worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
  }
  // Counts by wall time and strictly: a frame of exactly `ms` is not over.
  long Over(double ms) const {
    return std::count_if(wallMs.begin(), wallMs.end(), [ms](double wall) { return wall > ms; });
  }
  void Print() const {
    std::printf("main thread per frame: wall mean %.4f ms, worst %.4f ms | CPU mean %.4f ms, worst %.4f ms\n",
                Mean(wallMs), Worst(wallMs), Mean(cpuMs), Worst(cpuMs));
    std::printf("frames over %.1f ms: %ld, over %.1f ms: %ld\n", kFrameTargetMs, Over(kFrameTargetMs),
                kFrameBudgetMs, Over(kFrameBudgetMs));
    // Sorts frame numbers instead of the times, so each worst frame keeps its number and its CPU
    // time. Wall times 0.2, 3.1 and 0.4 give the order 1, 2, 0.
    std::vector<size_t> order(wallMs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return wallMs[a] > wallMs[b]; });
    std::printf("worst frames (frame: wall / CPU ms):");
    for (size_t i = 0; i < std::min<size_t>(5, order.size()); ++i)
      std::printf("  %zu: %.3f / %.3f", order[i], wallMs[order[i]], cpuMs[order[i]]);
    std::printf("\n");
  }
};

}  // namespace

int main(int argc, char** argv) {
  int count = 10;
  fs::path content = PIMBO_BUILT_CONTENT_DIR;
  // Options come in pairs of name and value, hence the step of two; a last name without a value is
  // ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    // Held to 1 to 10: "25" gives 10, and text that is no number reads as 0 and gives 1.
    if (std::strcmp(argv[i], "--ads") == 0) count = std::clamp(std::atoi(argv[i + 1]), 1, 10);
    if (std::strcmp(argv[i], "--content") == 0) content = argv[i + 1];
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (fs::path(tmp ? tmp : "/tmp") / "pimbo-inhouse-bench-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so `pattern` must be a writable string
  // and is copied to `folder` only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path folder = pattern;
  std::optional<test_support::TestCertificates> certificates = test_support::MakeTestCertificates(folder);
  // The copies alternate by id: even ids are "ocean", odd ones "animals".
  if (!certificates ||
      !test_support::WriteHouseAdCopies(PIMBO_AD_SERVER_CREATIVES, folder / "creatives", count,
                                        [](int id) { return id % 2 ? "animals" : "ocean"; })) {
    std::fprintf(stderr, "inhouse_bench: cannot make the certificates or the creatives under %s\n",
                 folder.c_str());
    return 1;
  }
  // Port 0 lets the system pick a port, which StartServer reads back for the addresses in the
  // settings below.
  Server server = StartServer({PIMBO_AD_SERVER, "--port", "0", "--cert", certificates->certFile.string(),
                               "--key", certificates->keyFile.string(), "--token", kToken, "--creatives",
                               (folder / "creatives").string(), "--db", (folder / "received.db").string()});
  if (server.port == 0) {
    std::fprintf(stderr, "inhouse_bench: the ad server did not start\n");
    return 1;
  }
  const std::string base = "https://127.0.0.1:" + std::to_string(server.port);
  fs::create_directories(folder / "settings");
  // The key here is the token the server was started with; the two must stay equal.
  std::ofstream(folder / "settings/ZupAds config.json") << nlohmann::json{
      {"isBlockAds", false},
      {"apiKey", kToken},
      {"URL_Main", base + "/api/v1"},
      {"ipServiceUrl", base},
      {"storeHost", "https://store.example.invalid"}}.dump();
  std::ofstream(folder / "settings/Web requests.json")
      << nlohmann::json{{"caFile", certificates->caFile.string()}}.dump();

  // Stays 1 if the main loop does not start, so the clean-up at the end still runs and the failure
  // is reported.
  int status = 1;
  {
    // The inner scope destroys the engine before the server is stopped and the folder removed.
    engine::EngineContext engine;
    engine::Resources::SetContentRoot(content);
    engine::Resources::SetSettingsOverride(folder / "settings");
    engine::Application::SetPersistentDataPath(folder / "data");
    fs::create_directories(folder / "data");
    if (engine::MainLoop::Start({.headless = true})) {
      // As in a window: frames go on while transfers run. Nothing is drawn, as in the
      // game's headless runs: the frame's cost is the game's work.
      engine::WebRequests::SetLockstep(false);
      engine::Renderer::SetDrawOnRequestOnly(true);
      std::string error;
      std::optional<nlohmann::json> network = engine::Resources::LoadSettings("Local ad network");
      std::optional<ads_sdk::NetworkSettings> settings =
          network ? ads_sdk::NetworkSettings::Parse(*network, content, error) : std::nullopt;
      if (settings) ads_sdk::MobileAds::SetNetworkSettings(*settings);
      ads_sdk::MobileAds::UseSteppedClock(false);

      JVT::Ads::ZupAdsManager* inventory = JVT::Ads::AdsManager::Instance()->ZupAdsControl();
      // The size is compared first because all_of is true for an empty list; without it the loop
      // would end before the ad list had arrived.
      auto complete = [&] {
        const auto* list = inventory ? inventory->ListAdAssets() : nullptr;
        return list && static_cast<int>(list->size()) == count &&
               std::all_of(list->begin(), list->end(), [](const auto& ad) { return ad->Able(); });
      };
      Figures figures;
      const auto started = Clock::now();
      auto next = started;
      // Ends when every ad is complete or after 120 seconds, so a stalled download cannot hang the
      // run.
      while (!complete() && Clock::now() - started < std::chrono::seconds(120)) {
        const auto frameStart = Clock::now();
        const double cpuStart = ThreadCpuMs();
        // The game gets a fixed step of a sixtieth of a second, however long the last frame really
        // took.
        engine::MainLoop::Step(kFrameBudgetMs / 1000.0);
        ads_sdk::MobileAds::AdvanceTo(engine::Time::UnscaledTime(), engine::Time::FrameCount());
        // Both figures cover the step and the ads SDK's advance, but neither the completeness
        // check nor the sleep.
        figures.Add(Ms(Clock::now() - frameStart), ThreadCpuMs() - cpuStart);
        // The deadline moves on from the schedule and not from now, so delays do not add up. If
        // the first frame takes 20 ms, its sleep returns at once and the second has about 13.3 ms
        // until its deadline at 33.3 ms.
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
      }
      std::printf(
          "%d in-house ads (icon, banner, video each) from the reference server, %s, %.2f s, %zu frames\n",
          count, complete() ? "all complete" : "NOT complete", Ms(Clock::now() - started) / 1000.0,
          figures.wallMs.size());
      figures.Print();
      status = complete() ? 0 : 1;
      ads_sdk::MobileAds::Shutdown();
      engine::MainLoop::Shutdown();
    }
  }
  // The server is stopped and reaped before the folder goes, since its database and creatives are
  // in there. The pid is not 0 here, as a failed start returned earlier.
  kill(server.pid, SIGTERM);
  waitpid(server.pid, nullptr, 0);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return status;
}
