// What the engine's core costs per frame: raising events and resuming routines.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/runtime/engine_context.h"

namespace {

struct Receiver {
  int hits = 0;
  void OnRaise(int value) { hits += value; }
};

void BM_EventRaisePerListener(benchmark::State& state) {
  engine::Event<int> event;
  // Sized once, before subscribing: the event is given each receiver's address, which growth of
  // the vector would change.
  std::vector<Receiver> receivers(static_cast<size_t>(state.range(0)));
  std::vector<engine::Subscription> subscriptions;
  for (auto& r : receivers) subscriptions.push_back(event.Subscribe(&r, &Receiver::OnRaise));
  for (auto _ : state) event.Raise(1);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // The rate is listeners per second, and inverting it gives seconds per listener. 1,000,000
  // raises to 10 listeners in 0.05 s give 5e-9, printed as 5n.
  state.counters["ns_per_listener"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventRaisePerListener)->Arg(1)->Arg(10)->Arg(100);

struct Host : engine::Component {};

// Has no end, so the number of routines stays the same from the first frame to the last.
engine::Routine WaitForever() {
  for (;;) co_await engine::Wait::NextFrame();
}

// A frame of the world with N routines each resumed once.
void BM_RoutineResumePerRoutine(benchmark::State& state) {
  engine::EngineContext engine;
  auto* host = engine::World::CreateObject("host")->AddComponent<Host>();
  for (int i = 0; i < state.range(0); ++i) host->StartRoutine(WaitForever());
  // The whole frame is timed, so its fixed cost is shared out among the routines too: it weighs
  // more on the figure for 10 than on the one for 1000.
  for (auto _ : state) engine::World::Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResumePerRoutine)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
