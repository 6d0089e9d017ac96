// Latency of the preference store. The durable writes sync to disk on every call, so they
// are measured beside a bare write + fdatasync of the same size: the floor that any store
// which keeps its promise pays. Set PIMBO_BENCH_DIR to measure on another disk than the
// system's temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/storage/prefs.h"

namespace {

using engine::Prefs;

class BenchFolder {
 public:
  explicit BenchFolder(const char* name) {
    const char* base = std::getenv("PIMBO_BENCH_DIR");
    path = std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().c_str()) /
           (std::string("pimbo-bench-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~BenchFolder() { std::filesystem::remove_all(path); }

  std::filesystem::path path;
};

// A progress store holds a few hundred keys; measure against one that size.
void FillLikeAPlayedGame() {
  for (int i = 0; i < 300; ++i) Prefs::SetInt("unlockedSticker_Sticker" + std::to_string(i), 1);
}

void SetIntDurable(benchmark::State& state) {
  BenchFolder folder("set-int");
  engine::EngineContext engine;  // goes first, closing the store before its folder
  Prefs::Open(folder.path / "prefs.db");
  FillLikeAPlayedGame();
  int value = 0;
  for (auto _ : state) Prefs::SetInt("show_ads_count", ++value);
}
BENCHMARK(SetIntDurable);

void SetStringDurable(benchmark::State& state) {
  BenchFolder folder("set-string");
  engine::EngineContext engine;  // goes first, closing the store before its folder
  Prefs::Open(folder.path / "prefs.db");
  FillLikeAPlayedGame();
  // Alternate: rewriting the same value dirties no page, and SQLite then has nothing to sync.
  const std::string urls[] = {"https://ads.example.test/creatives/banner/0001.png",
                              "https://ads.example.test/creatives/banner/0002.png"};
  size_t n = 0;
  for (auto _ : state) Prefs::SetString("default_url_zup", urls[++n % 2]);
}
BENCHMARK(SetStringDurable);

void WriteAndFdatasyncFloor(benchmark::State& state) {
  BenchFolder folder("fdatasync");
  int fd = ::open((folder.path / "floor").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const char record[32] = "show_ads_count=12";
  for (auto _ : state) {
    benchmark::DoNotOptimize(::pwrite(fd, record, sizeof record, 0));
    ::fdatasync(fd);
  }
  ::close(fd);
}
BENCHMARK(WriteAndFdatasyncFloor);

void GetIntFromFile(benchmark::State& state) {
  BenchFolder folder("get-int");
  engine::EngineContext engine;  // goes first, closing the store before its folder
  Prefs::Open(folder.path / "prefs.db");
  FillLikeAPlayedGame();
  Prefs::SetInt("Animals", 1);
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt("Animals"));
}
BENCHMARK(GetIntFromFile);

void GetStringFromFile(benchmark::State& state) {
  BenchFolder folder("get-string");
  engine::EngineContext engine;  // goes first, closing the store before its folder
  Prefs::Open(folder.path / "prefs.db");
  FillLikeAPlayedGame();
  Prefs::SetString("default_title_zup", "Pimbo Ocean Friends");
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetString("default_title_zup"));
}
BENCHMARK(GetStringFromFile);

void GetMissingKey(benchmark::State& state) {
  BenchFolder folder("get-missing");
  engine::EngineContext engine;  // goes first, closing the store before its folder
  Prefs::Open(folder.path / "prefs.db");
  FillLikeAPlayedGame();
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt("unlocked_Level99"));
}
BENCHMARK(GetMissingKey);

void SetIntInMemory(benchmark::State& state) {
  engine::EngineContext engine;
  FillLikeAPlayedGame();
  int value = 0;
  for (auto _ : state) Prefs::SetInt("show_ads_count", ++value);
}
BENCHMARK(SetIntInMemory);

}  // namespace

BENCHMARK_MAIN();
