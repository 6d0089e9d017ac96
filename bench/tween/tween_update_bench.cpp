// Per-tween cost of one frame's update: our manager, the tweeny library doing the same
// work (an out-quad float written to its property every frame), and a bare loop over
// plain floats as the floor. Prints a side-by-side table and the ratio at the end.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/tween/tween_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no tween ends while it is measured.
constexpr double kDurationSeconds = 1e6;

void Ours(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  tween::TweenManager manager(tween::TweenManager::Capacity{count, 0});
  std::vector<float> values(count, 0.0f);
  int callbacks = 0;
  for (size_t i = 0; i < count; ++i) {
    float* value = &values[i];
    tween::Tween t =
        manager.To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, kDurationSeconds);
    // Every tenth one carries a callback, every other one runs on real time: the general path.
    if (i % 10 == 0) t.OnUpdate([&callbacks] { ++callbacks; });
    t.SetUpdate(i % 2 == 0);
  }
  manager.Update(kFrame, kFrame);
  for (auto _ : state) {
    manager.Update(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(callbacks);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Peer(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<float> values(count, 0.0f);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(count);
  const auto milliseconds = static_cast<uint32_t>(kDurationSeconds);  // plenty: ~11 days in ms
  for (size_t i = 0; i < count; ++i) {
    tweens.push_back(tweeny::from(0.0f).to(1.0f).during(milliseconds).via(tweeny::easing::quadraticOut));
  }
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i) values[i] = tweens[i].step(16);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BareLoop(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<float> values(count, 0.0f);
  std::vector<double> elapsed(count, 0.0);
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i) {
      elapsed[i] += kFrame;
      const float t = static_cast<float>(elapsed[i] / kDurationSeconds);
      values[i] = t * (2.0f - t);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Short repeated runs: the summary takes each one's median, which a busy machine disturbs less.
BENCHMARK(Ours)->Arg(1)->Arg(100)->Arg(10000)->MinTime(0.1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(Peer)->Arg(1)->Arg(100)->Arg(10000)->MinTime(0.1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BareLoop)->Arg(1)->Arg(100)->Arg(10000)->MinTime(0.1)->Repetitions(3)->ReportAggregatesOnly(true);

// Keeps each run's nanoseconds per tween for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Single runs (when asked for with --benchmark_repetitions=1) or the median of repeated ones.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.function_name + "/" + run.run_name.args;
      const auto slash = name.find('/');
      if (run.iterations == 0) continue;
      const long tweens = std::stol(name.substr(slash + 1));
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      perTween[tweens][name.substr(0, slash)] = seconds * 1e9 / static_cast<double>(tweens);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    std::printf("\n%8s %12s %12s %12s %12s\n", "tweens", "ours ns", "peer ns", "bare ns", "ours/peer");
    for (const auto& [tweens, byName] : perTween) {
      const double ours = Get(byName, "Ours"), peer = Get(byName, "Peer"), bare = Get(byName, "BareLoop");
      std::printf("%8ld %12.2f %12.2f %12.2f %12.2f\n", tweens, ours, peer, bare,
                  peer > 0 ? ours / peer : 0.0);
    }
  }

 private:
  static double Get(const std::map<std::string, double>& byName, const std::string& key) {
    auto it = byName.find(key);
    return it == byName.end() ? 0.0 : it->second;
  }

  std::map<long, std::map<std::string, double>> perTween;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
