// Ten video downloads at once over HTTPS on loopback, each polled by a routine once per
// frame as the game's downloads are, on the real clock at 60 frames a second. Reports what
// the main thread spends per frame (wall and thread CPU time) while they run, beside the
// targets: under 0.5 ms a frame, no frame over 16.7 ms.
//
//   web_bench [--downloads N] [--mib M]
#include <httplib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/input.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/routine.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/web/web_request.h"
#include "platform/engine/web/web_requests.h"
#include "tests/support/test_certificates.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameTargetMs = 0.5;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
// The server sends in slices with a pause between, so the downloads last seconds of frames.
constexpr size_t kSliceBytes = 64 * 1024;
constexpr auto kSlicePause = std::chrono::milliseconds(20);

struct Host : engine::Component {};

struct Download {
  bool done = false;
  bool ok = false;
  float lastProgress = 0;
};

// The url and file come by value because the coroutine goes on after the caller's temporaries are
// gone. The Download is held by reference across frames, so it must not move while the routine
// runs.
engine::Routine Fetch(std::string url, fs::path file, Download& download) {
  engine::WebRequest request = engine::WebRequest::Get(std::move(url), engine::WebBodyKind::Video);
  request.SaveBodyTo(std::move(file)).Send();
  while (!request.IsDone()) {
    download.lastProgress = request.DownloadProgress();
    co_await engine::Wait::NextFrame();
  }
  // A failed download sets done as well, so the frame loop waits on done alone and the success
  // count reads ok.
  download.ok = request.Result() == engine::WebResult::Success;
  download.done = true;
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double value : values) sum += value;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// On an empty list max_element returns end(), which must not be dereferenced, hence the 0.
double Worst(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double Ms(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

int main(int argc, char** argv) {
  int downloads = 10;
  size_t mib = 8;
  // Arguments are taken in pairs, so a last flag without its value is ignored, as is a pair with
  // an unknown name. atoi gives 0 for text that is no number, and max lifts that, or a negative,
  // to 1.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--downloads") == 0) downloads = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--mib") == 0) mib = static_cast<size_t>(std::max(1, std::atoi(argv[i + 1])));
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::EngineContext engine;

  const char* tmp = std::getenv("TMPDIR");
  std::string folderPattern = (fs::path(tmp ? tmp : "/tmp") / "pimbo-web-bench-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in place, so folder may be copied from the pattern
  // only after this call.
  if (mkdtemp(folderPattern.data()) == nullptr) return 1;
  const fs::path folder = folderPattern;
  auto certificates = test_support::MakeTestCertificates(folder);
  if (!certificates) {
    std::fprintf(stderr, "web_bench: openssl could not make the certificates\n");
    return 1;
  }

  const size_t bytes = mib << 20;
  httplib::SSLServer server(certificates->certFile.c_str(), certificates->keyFile.c_str());
  server.Get(R"(/video/\d+)", [bytes](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(bytes, "video/mp4",
                                  [](size_t offset, size_t length, httplib::DataSink& sink) {
                                    static const std::string slice(kSliceBytes, 'v');
                                    // Only the first slice goes out without a pause. The default 8
                                    // MiB is 128 slices of 64 KiB, so one download takes at least
                                    // 127 x 20 ms = 2.54 s, about 152 frames.
                                    if (offset > 0) std::this_thread::sleep_for(kSlicePause);
                                    return sink.write(slice.data(), std::min(length, slice.size()));
                                  });
  });
  // Binding comes before the thread starts, so the port is known for the URLs below.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });

  engine::WebSettings settings;
  settings.caFile = certificates->caFile.string();
  engine::WebRequests::Configure(settings);

  // Sized once and never grown: each routine keeps a reference to its own element, which a
  // reallocation would leave dangling.
  std::vector<Download> results(static_cast<size_t>(downloads));
  for (int i = 0; i < downloads; ++i) {
    auto* host = engine::World::CreateObject("download " + std::to_string(i))->AddComponent<Host>();
    host->StartRoutine(Fetch("https://127.0.0.1:" + std::to_string(port) + "/video/" + std::to_string(i),
                             folder / ("temp_video_" + std::to_string(i) + ".mp4"),
                             results[static_cast<size_t>(i)]));
  }

  std::vector<double> wallMs, cpuMs;
  auto next = Clock::now();
  const auto started = next;
  auto allDone = [&] {
    return std::all_of(results.begin(), results.end(), [](const Download& d) { return d.done; });
  };
  // The limit of 120 s ends the run when a download hangs; its ok stays false, so the exit code is
  // 1.
  while (!allDone() && Clock::now() - started < std::chrono::seconds(120)) {
    const auto frameStart = Clock::now();
    const double cpuStart = ThreadCpuMs();
    engine::MainLoop::Step(kFrameBudgetMs / 1000.0);
    cpuMs.push_back(ThreadCpuMs() - cpuStart);
    wallMs.push_back(Ms(Clock::now() - frameStart));
    // The deadline moves on from the previous one, not from now, so oversleeping does not add up.
    // After a 30 ms frame the next deadline is only about 3 ms away, and sleep_until returns at
    // once when it has already passed.
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  const double seconds = Ms(Clock::now() - started) / 1000.0;

  const int succeeded =
      static_cast<int>(std::count_if(results.begin(), results.end(), [](const Download& d) { return d.ok; }));
  const long over =
      std::count_if(wallMs.begin(), wallMs.end(), [](double ms) { return ms > kFrameTargetMs; });
  const long overBudget =
      std::count_if(wallMs.begin(), wallMs.end(), [](double ms) { return ms > kFrameBudgetMs; });

  std::printf("%d downloads of %zu MiB to files, %d succeeded, %.2f s, %zu frames\n", downloads, mib,
              succeeded, seconds, wallMs.size());
  std::printf("main thread per frame: wall mean %.4f ms, worst %.4f ms | CPU mean %.4f ms, worst %.4f ms\n",
              Mean(wallMs), Worst(wallMs), Mean(cpuMs), Worst(cpuMs));
  std::printf("frames over %.1f ms: %ld, over %.1f ms: %ld\n", kFrameTargetMs, over, kFrameBudgetMs,
              overBudget);

  // The client side stops before the server. stop() then makes listen_after_bind return, without
  // which join would wait forever, and the folder goes last.
  engine::WebRequests::Shutdown();
  server.stop();
  serving.join();
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return succeeded == downloads ? 0 : 1;
}
