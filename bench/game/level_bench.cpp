// Plays a whole level headless, in process, through its playthrough script on the
// simulated clock (by default the first level of "Animals" from tests/scripts/), and reports per step what a
// frame costs on this machine: the game logic (the whole frame but its Draw stage) and the drawing, beside
// the bare SDL2 drawing floor and with the peak resident memory after the level.
//
//   level_bench [SCRIPT] [--theme NAME] [--level N] [--content DIR] [--profile FIRST[-LAST]]
//
// --profile switches callgrind's instrumentation on for those frames only (numbered as
// in the report); run it as `valgrind --tool=callgrind --instr-atstart=no level_bench ...`.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "app/automation/script_runner.h"
#include "app/record.h"
#include "bench/bare_sprite_loop.h"
#include "game/scenes/developer_start.h"
#include "game/scenes/scene_registry.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/storage/prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr double kLogicTargetMs = 0.5;
constexpr double kFrameTargetMs = 1000.0 / 60.0;
constexpr double kMemoryTargetMiB = 100;
constexpr int kFloorFrames = 300;

struct Options {
  fs::path script = PIMBO_LEVEL_SCRIPT;
  fs::path content = PIMBO_BUILT_CONTENT_DIR;
  std::string theme = "Animals";
  int level = 0;
  int width = 1280;
  int height = 720;
  int64_t profileFirst = -1;  // frames to instrument under callgrind; none by default
  int64_t profileLast = -1;
};

struct Cost {
  double sumMs = 0;
  double worstMs = 0;
  int64_t worstFrame = 0;

  void Add(double ms, int64_t frame) { Merge({ms, ms, frame}); }
  void Merge(const Cost& other) {
    sumMs += other.sumMs;
    if (other.worstMs > worstMs) worstMs = other.worstMs, worstFrame = other.worstFrame;
  }
};

struct StepCosts {
  const char* label;
  const char* root;  // the step's root object: the step is on while it is active
  engine::Ref<engine::SceneObject> object;
  int frames = 0;
  int framesOverTarget = 0;
  int drawsOverTarget = 0;  // whole frames, logic and drawing, over one frame at 60 Hz
  Cost logic;
  Cost draw;
  double peakResidentMiB = 0;

  void Add(const engine::FrameTiming& timing, int64_t frame, double residentMiB) {
    peakResidentMiB = std::max(peakResidentMiB, residentMiB);
    const double drawMs = timing.drawSeconds * 1000.0;
    const double logicMs = timing.frameSeconds * 1000.0 - drawMs;
    ++frames;
    if (logicMs > kLogicTargetMs) ++framesOverTarget;
    if (logicMs + drawMs > kFrameTargetMs) {
      ++drawsOverTarget;
      if (std::getenv("LEVEL_BENCH_SLOW_FRAMES"))
        std::fprintf(stderr, "slow frame %lld (%s): logic %.2f ms, drawing %.2f ms\n",
                     static_cast<long long>(frame), label, logicMs, drawMs);
    }
    logic.Add(logicMs, frame);
    draw.Add(drawMs, frame);
  }
  void Merge(const StepCosts& other) {
    peakResidentMiB = std::max(peakResidentMiB, other.peakResidentMiB);
    frames += other.frames;
    framesOverTarget += other.framesOverTarget;
    drawsOverTarget += other.drawsOverTarget;
    logic.Merge(other.logic);
    draw.Merge(other.draw);
  }
};

// In the order the level plays them, with what is left over last.
std::array<StepCosts, 7> steps{{
    {"intro", "introPanel", {}},
    {"connect-the-dots", "pointAndClickGO", {}},
    {"colouring", "coloringGO", {}},
    {"jigsaw", "jigsawGO", {}},
    {"quiz", "quizGO", {}},
    {"win screen", "winScreenDialog", {}},
    {"between steps", nullptr, {}},
}};
constexpr size_t kBetweenSteps = steps.size() - 1;

bool IsActive(const StepCosts& step) {
  engine::SceneObject* root = step.object.Get();
  return root && root->ActiveInHierarchy();
}

// Several roots can be on at once (the dots wait under the intro, the win screen opens
// over the quiz), so a frame belongs to the step whose root came on last, the earlier
// one in play order when they came on together; once it goes off, to the first still on.
class StepTracker {
 public:
  StepCosts& AsFrameEnds() {
    size_t cameOn = kBetweenSteps;
    for (size_t i = 0; i < kBetweenSteps; ++i) {
      const bool active = IsActive(steps[i]);
      if (active && !wasActive_[i] && cameOn == kBetweenSteps) cameOn = i;
      wasActive_[i] = active;
    }
    if (cameOn != kBetweenSteps) {
      current_ = cameOn;
    } else if (!IsActive(steps[current_])) {
      current_ = kBetweenSteps;
      for (size_t i = 0; i < kBetweenSteps && current_ == kBetweenSteps; ++i) {
        if (wasActive_[i]) current_ = i;
      }
    }
    return steps[current_];
  }

 private:
  std::array<bool, kBetweenSteps> wasActive_{};
  size_t current_ = kBetweenSteps;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--theme" && hasValue) {
      options.theme = argv[++i];
    } else if (arg == "--level" && hasValue) {
      options.level = std::atoi(argv[++i]);
    } else if (arg == "--size" && hasValue) {
      std::sscanf(argv[++i], "%dx%d", &options.width, &options.height);
    } else if (arg == "--content" && hasValue) {
      options.content = argv[++i];
    } else if (arg == "--profile" && hasValue) {
      long long first = 0, last = 0;
      int read = std::sscanf(argv[++i], "%lld-%lld", &first, &last);
      options.profileFirst = first;
      options.profileLast = read == 2 ? last : first;
    } else if (!arg.starts_with("-")) {
      options.script = arg;
    } else {
      std::fprintf(stderr,
                   "usage: level_bench [SCRIPT] [--theme NAME] [--level N] [--size WxH] [--content DIR] "
                   "[--profile FIRST[-LAST]]\n");
      return false;
    }
  }
  return true;
}

// A line of /proc/self/status in MiB: "VmHWM:" the peak resident set so far, "VmRSS:" now.
double StatusMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == field) {
      double kib = 0;
      status >> kib;
      return kib / 1024.0;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}

double PeakResidentMiB() {
  return StatusMiB("VmHWM:");
}

void FindStepRoots() {
  for (StepCosts& step : steps) {
    if (!step.root) continue;
    step.object = engine::World::FindAny(step.root);
    if (!step.object)
      std::fprintf(stderr, "level_bench: the scene has no '%s'; its frames count as between steps\n",
                   step.root);
  }
}

struct LevelRun {
  int64_t frames = 0;
  double loadedPeakMiB = 0;  // once the scene is built, before the first timed frame
};

// Plays the script, charging each frame to its step; false when the script failed.
bool PlayLevel(const Options& options, const fs::path& dataDir, LevelRun& run) {
  engine::EngineContext engine;
  engine::Application::SetPersistentDataPath(dataDir);
  engine::Prefs::Open(dataDir / "prefs.sqlite");
  engine::Resources::SetContentRoot(options.content);
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  // Screenshots the script asks for land here, outside the timed frames where they can.
  Record::Open(dataDir / "record");
  engine::MainLoopOptions loop;
  loop.headless = true;
  loop.width = options.width;
  loop.height = options.height;
  if (!engine::MainLoop::Start(loop)) {
    std::fprintf(stderr, "level_bench: cannot open the offscreen frame\n");
    return false;
  }
  RegisterGameScenes();
  DeveloperStart::Set(options.theme, options.level);
  engine::World::LoadScene("Gameplay");
  engine::MainLoop::Step(0);  // the load happens at the end of a frame and is not timed
  FindStepRoots();
  run.loadedPeakMiB = PeakResidentMiB();

  const int64_t firstFrame = engine::Time::FrameCount();
  StepTracker tracker;
  if (options.profileFirst == 1) CALLGRIND_START_INSTRUMENTATION;
  engine::World::SetFrameTimer([&options, firstFrame, &tracker](const engine::FrameTiming& timing) {
    const int64_t frame = engine::Time::FrameCount() - firstFrame;
    tracker.AsFrameEnds().Add(timing, frame, StatusMiB("VmRSS:"));
    if (frame + 1 == options.profileFirst) CALLGRIND_START_INSTRUMENTATION;
    if (frame == options.profileLast) CALLGRIND_STOP_INSTRUMENTATION;
  });
  std::ifstream script(options.script);
  bool ok = false;
  if (!script) {
    std::fprintf(stderr, "level_bench: cannot read the script %s\n", options.script.c_str());
  } else {
    ok = ScriptRunner().Run(script);
  }
  engine::World::SetFrameTimer({});
  run.frames = engine::Time::FrameCount() - firstFrame;
  engine::MainLoop::Shutdown();
  Record::Close();
  return ok;
}

void PrintRow(const StepCosts& step) {
  if (step.frames == 0) {
    std::printf("  %-17s %6d\n", step.label, step.frames);
    return;
  }
  std::printf("  %-17s %6d %9.3f %9.3f %7lld %5d %9.2f %9.2f %7lld %5d %8.1f\n", step.label, step.frames,
              step.logic.sumMs / step.frames, step.logic.worstMs,
              static_cast<long long>(step.logic.worstFrame), step.framesOverTarget,
              step.draw.sumMs / step.frames, step.draw.worstMs, static_cast<long long>(step.draw.worstFrame),
              step.drawsOverTarget, step.peakResidentMiB);
}

void Report(const Options& options, const LevelRun& run, double peakMiB, const bench::LoopResult& floor) {
  std::printf("Whole level: %s level %d, headless %dx%d on the simulated 60 Hz clock\n",
              options.theme.c_str(), options.level, options.width, options.height);
  std::printf("script %s: %lld frames (%.1f s of play) after the scene's load, which is not counted\n\n",
              options.script.c_str(), static_cast<long long>(run.frames),
              static_cast<double>(run.frames) / 60.0);
  std::printf("  %-17s %6s %9s %9s %7s %5s %9s %9s %7s %5s %8s\n", "", "", "logic ms", "", "worst", "over",
              "draw ms", "", "worst", "over", "peak");
  std::printf("  %-17s %6s %9s %9s %7s %5s %9s %9s %7s %5s %8s\n", "step", "frames", "mean", "worst", "frame",
              "0.5", "mean", "worst", "frame", "16.7", "RSS MiB");
  StepCosts whole{"whole level", nullptr, {}};
  const StepCosts* worstStep = &steps.front();
  for (const StepCosts& step : steps) {
    PrintRow(step);
    if (step.logic.worstMs > whole.logic.worstMs) worstStep = &step;
    whole.Merge(step);
  }
  PrintRow(whole);

  std::printf(
      "\nbare SDL2 drawing floor (%d sprites of %dx%d with alpha at %dx%d, %d frames): mean %.2f ms, "
      "worst %.2f ms, %.2f ms CPU per frame\n",
      bench::kFloorSprites, bench::kFloorSpriteSize, bench::kFloorSpriteSize, bench::kFloorWidth,
      bench::kFloorHeight, kFloorFrames, 1000.0 / floor.fps, floor.worstMs, floor.cpuMsPerFrame);
  std::printf("peak resident memory after the level: %.1f MiB (%.1f MiB once the scene was built)\n\n",
              peakMiB, run.loadedPeakMiB);

  std::printf("every frame, logic and drawing, under %.1f ms: %s (%d of %d over, worst %.2f ms drawing)\n",
              kFrameTargetMs, whole.drawsOverTarget == 0 ? "met" : "MISSED", whole.drawsOverTarget,
              whole.frames, whole.draw.worstMs);
  std::printf("peak resident memory under %.0f MiB: %s (%.1f MiB)\n", kMemoryTargetMiB,
              peakMiB < kMemoryTargetMiB ? "met" : "MISSED", peakMiB);
  const bool met = whole.logic.worstMs < kLogicTargetMs;
  std::printf("game logic, worst frame: %.3f ms against the target of under %.2f ms: %s\n",
              whole.logic.worstMs, kLogicTargetMs, met ? "met" : "MISSED");
  if (met) return;
  std::printf("  worst in %s, frame %lld (%.2f s into the level); %d of %d frames over the target, in:",
              worstStep->label, static_cast<long long>(whole.logic.worstFrame),
              static_cast<double>(whole.logic.worstFrame) / 60.0, whole.framesOverTarget, whole.frames);
  for (const StepCosts& step : steps) {
    if (step.framesOverTarget > 0) std::printf(" %s (%d)", step.label, step.framesOverTarget);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  // A fresh data folder each run, so the level plays as on a first launch; TMPDIR picks its disk.
  std::string pattern = (fs::temp_directory_path() / "level_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("level_bench: mkdtemp");
    return 1;
  }
  const fs::path dataDir = pattern;
  LevelRun run;
  const bool played = PlayLevel(options, dataDir, run);
  const double peakMiB = PeakResidentMiB();
  std::error_code ignored;
  fs::remove_all(dataDir, ignored);
  if (!played) {
    std::fprintf(stderr, "level_bench: the level did not play to its end; no figures\n");
    return 1;
  }
  Report(options, run, peakMiB, bench::BareSdlSprites(true, kFloorFrames));
  return 0;
}
