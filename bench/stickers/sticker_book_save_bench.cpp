// What one sticker-book save costs with every board full: 10 themes of 10 stickers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/common/json_tool.h"
#include "game/stickers/binary_data_manager.h"
#include "game/stickers/local_data.h"

using JVT::Common::JsonTool;

namespace {

constexpr int kBoards = 10;
constexpr int kStickersPerBoard = 10;

UserData FullBook() {
  UserData book;
  for (int board = 0; board < kBoards; ++board) {
    for (int i = 0; i < kStickersPerBoard; ++i) {
      const auto f = static_cast<float>(board * kStickersPerBoard + i);
      book.savedStickerList.push_back({"Sticker" + std::to_string(i),
                                       "Theme" + std::to_string(board),
                                       {f * 0.37f - 5.0f, f * -0.21f + 3.0f, 0},
                                       f * 3.3f,
                                       i % 2 ? 1.0f : -1.0f});
    }
  }
  return book;
}

LocalData RecordOf(const UserData& book) {
  LocalData record;
  record.data[0] = JsonTool::SerializeObject(book);
  return record;
}

void EncodeFullBook(benchmark::State& state) {
  const UserData book = FullBook();
  for (auto _ : state) benchmark::DoNotOptimize(RecordOf(book).ToBytes());
}
BENCHMARK(EncodeFullBook);

void DecodeFullBook(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = RecordOf(FullBook()).ToBytes();
  for (auto _ : state) {
    auto record = LocalData::FromBytes(bytes);
    benchmark::DoNotOptimize(record->ReadUserData());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(DecodeFullBook);

// The whole save as the sticker book runs it after a drop, fsync and rename included.
void SaveFullBookToDisk(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pimbo_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  BinaryDataManager<LocalData>::SetPersistentDataPath(folder.string());
  BinaryDataManager<LocalData>::SetDataPath("/stickers.jvt");
  const UserData book = FullBook();
  for (auto _ : state) benchmark::DoNotOptimize(BinaryDataManager<LocalData>::SaveData(RecordOf(book)));
  std::filesystem::remove_all(folder);
}
BENCHMARK(SaveFullBookToDisk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
