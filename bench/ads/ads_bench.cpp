// The ads SDK on the real clock, as in a window: the frames while the Ocean trailer plays
// (decoding and drawing, with its sound), and how long an SDK event takes from the SDK's
// worker thread to the callback on the main loop; then, beside the trailer, the frames of the
// in-house rewarded video while its clip (the Ocean house ad, stored as the default creative)
// plays. Run under a display (xvfb-run works) for a real window; without one the frames are
// drawn offscreen.
//
//   ads_bench [--content DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/ads_manager.h"
#include "game/ads/const_value.h"
#include "game/ads/inhouse/video_reward_ads_format.h"
#include "game/ads/inhouse/zup_ads_manager.h"
#include "game/ads/safe_call_back.h"
#include "game/scenes/ads/in_house_ad_layouts.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/storage/prefs.h"
#include "platform/engine/video/video_player.h"
#include "platform/engine/web/web_requests.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60.0;

// Carries the SDK's callbacks to the main loop, as the ads managers do.
class Inbox : public JVT::Ads::SafeCallBack {
 public:
  using SafeCallBack::SafeCallback;
};

struct Summary {
  std::vector<double> ms;
  void Print(const char* what) const {
    if (ms.empty()) {
      std::printf("%-28s no samples\n", what);
      return;
    }
    double sum = 0, worst = 0;
    size_t worstAt = 0;
    int over = 0;
    for (size_t i = 0; i < ms.size(); ++i) {
      sum += ms[i];
      over += ms[i] > kFrameMs;
      if (ms[i] > worst) worst = ms[i], worstAt = i;
    }
    std::printf("%-28s %6zu samples  mean %7.3f ms  worst %7.3f ms (sample %zu)  over 16.7 ms: %d\n", what,
                ms.size(), sum / static_cast<double>(ms.size()), worst, worstAt, over);
  }
};

// One frame at 60 Hz on the real clock, as the windowed main loop runs it.
void Frame(Clock::time_point& last) {
  engine::MainLoop::PumpWindowEvents();
  auto now = Clock::now();
  engine::MainLoop::Step(std::min(0.1, std::chrono::duration<double>(now - last).count()));
  last = now;
  ads_sdk::MobileAds::AdvanceTo(engine::Time::UnscaledTime(), engine::Time::FrameCount());
  auto spent = Clock::now() - now;
  auto length = std::chrono::duration<double>(1.0 / 60);
  if (spent < length) std::this_thread::sleep_for(length - spent);
}

/// A data folder holding the Ocean house ad as the stored default creative, and settings that
/// turn the in-house network on against a server nobody runs (its requests fail at once).
bool StoreHouseAd(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(folder / "data", error);
  fs::create_directories(folder / "settings", error);
  for (const char* part : {"icon.png", "banner.png", "video.mp4"}) {
    fs::copy_file(fs::path(PIMBO_AD_SERVER_CREATIVES) / (std::string("ocean_") + part),
                  folder / "data" / (std::string("default_") + part), fs::copy_options::overwrite_existing,
                  error);
    if (error) return false;
  }
  std::ofstream(folder / "settings" / "ZupAds config.json")
      << R"({"isBlockAds": false, "URL_Main": "https://127.0.0.1:9/api/v1", "ipServiceUrl": "https://127.0.0.1:9"})";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content = PIMBO_BUILT_CONTENT_DIR;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--content") == 0) content = argv[i + 1];
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (std::filesystem::path(tmp ? tmp : "/tmp") / "pimbo-ads-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr || !StoreHouseAd(pattern)) {
    std::fprintf(stderr, "ads_bench: cannot store the house ad under %s\n", pattern.c_str());
    return 1;
  }
  const std::filesystem::path folder = pattern;
  engine::EngineContext engine;
  engine::Resources::SetContentRoot(content);
  engine::Resources::SetSettingsOverride(folder / "settings");
  engine::Application::SetPersistentDataPath(folder / "data");
  const bool window = std::getenv("DISPLAY") != nullptr;
  if (!engine::MainLoop::Start({.headless = !window})) return 1;
  engine::Renderer::SetDrawOnRequestOnly(false);
  engine::WebRequests::SetLockstep(false);
  engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>();
  Inbox* inbox = engine::World::CreateObject("Inbox")->AddComponent<Inbox>();

  std::string error;
  std::optional<nlohmann::json> json = engine::Resources::LoadSettings("Local ad network");
  std::optional<ads_sdk::NetworkSettings> settings =
      json ? ads_sdk::NetworkSettings::Parse(*json, content, error) : std::nullopt;
  if (!settings) {
    std::fprintf(stderr, "ads_bench: no \"Local ad network\" settings under %s\n", content.c_str());
    return 1;
  }
  for (ads_sdk::AdFormat format : {ads_sdk::AdFormat::Interstitial, ads_sdk::AdFormat::Rewarded})
    settings->Format(format).latency = 0;
  ads_sdk::MobileAds::SetNetworkSettings(*settings);
  ads_sdk::MobileAds::UseSteppedClock(false);

  // The trailer, played to its end.
  Clock::time_point last = Clock::now();
  std::shared_ptr<ads_sdk::RewardedAd> trailer;
  ads_sdk::RewardedAd::Load("bench", {},
                            [&](std::shared_ptr<ads_sdk::RewardedAd> ad, std::optional<ads_sdk::AdError>) {
                              inbox->SafeCallback([&trailer, ad] { trailer = ad; });
                            });
  while (!trailer) Frame(last);
  bool rewarded = false;
  Summary frames, draws;
  engine::World::SetFrameTimer([&](const engine::FrameTiming& timing) {
    frames.ms.push_back(timing.frameSeconds * 1000);
    draws.ms.push_back(timing.drawSeconds * 1000);
  });
  trailer->Show([&](const ads_sdk::Reward&) { inbox->SafeCallback([&rewarded] { rewarded = true; }); });
  while (!rewarded) Frame(last);
  engine::World::SetFrameTimer({});

  // Event trips: a load with no latency, from the worker's callback to the main loop's.
  Summary trips;
  for (int i = 0; i < 200; ++i) {
    bool arrived = false;
    ads_sdk::InterstitialAd::Load(
        "bench", {}, [&](std::shared_ptr<ads_sdk::InterstitialAd>, std::optional<ads_sdk::AdError>) {
          Clock::time_point raised = Clock::now();
          inbox->SafeCallback([&arrived, raised, &trips] {
            trips.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - raised).count());
            arrived = true;
          });
        });
    while (!arrived) Frame(last);
  }

  // The in-house rewarded video, shown from the stored default creative, until its clip ends.
  engine::Prefs::SetString(JVT::Ads::ConstValue::DefaultTitleKey, "Pimbo Ocean");
  engine::Prefs::SetString(JVT::Ads::ConstValue::DefaultUrlGameKey, "https://store.example.invalid/ocean");
  InHouseAdLayouts::Register();
  JVT::Ads::ZupAdsManager* inventory = JVT::Ads::AdsManager::Instance()->ZupAdsControl();
  Summary houseFrames, houseDraws;
  for (int frame = 0; frame < 600 && !inventory->IsDefaultAssetsAble(); ++frame) Frame(last);
  if (inventory->IsDefaultAssetsAble()) {
    engine::World::SetFrameTimer([&](const engine::FrameTiming& timing) {
      houseFrames.ms.push_back(timing.frameSeconds * 1000);
      houseDraws.ms.push_back(timing.drawSeconds * 1000);
    });
    inventory->ShowRewardVideo(nullptr, nullptr);
    engine::VideoPlayer* clip = inventory->VideoRewardAds()->bannerVideo_VideoPlayer.Get();
    bool ended = false;
    engine::Subscription end = clip->onLoopPointReached.Subscribe([&ended] { ended = true; });
    for (int frame = 0; frame < 60 * 60 && !ended; ++frame) Frame(last);
    engine::World::SetFrameTimer({});
  }

  std::printf("%s, 60 Hz on the real clock\n", window ? "window" : "offscreen");
  frames.Print("trailer frame (whole)");
  draws.Print("trailer frame (draw)");
  trips.Print("event worker -> main loop");
  houseFrames.Print("in-house video frame (whole)");
  houseDraws.Print("in-house video frame (draw)");
  ads_sdk::MobileAds::Shutdown();
  engine::MainLoop::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
