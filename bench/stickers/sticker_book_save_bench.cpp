// What one sticker-book save costs with every board full: 10 themes of 10 stickers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/common/json_tool.h"
#include "game/core/game_manager.h"
#include "game/core/theme.h"
#include "game/scenes/main_menu/sticker_book_layout.h"
#include "game/stickers/binary_data_manager.h"
#include "game/stickers/collection_panel.h"
#include "game/stickers/local_data.h"
#include "game/stickers/local_data_manager.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/runtime/main_loop.h"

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

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The first board of FullBook as a theme of the catalogue, so the book can open it.
void WriteOpenTheme(const std::filesystem::path& content) {
  WriteFile(content / "Settings/Data manager.json", R"({"dataFileName": "stickers"})");
  WriteFile(content / "Settings/Dotween manager.json", "{}");
  WriteFile(content / "ThemesData/Theme0.theme.json", "{}");
  for (int i = 0; i < kStickersPerBoard; ++i) {
    WriteFile(content / ("StickerData/Theme0/Sticker" + std::to_string(i) + ".sticker.json"),
              R"({"isBigSticker": false, "stickerTheme": "ThemesData/Theme0.theme.json"})");
  }
}

// The sticker book of Theme0 in a headless engine, on its own folder.
struct BookOnDisk {
  explicit BookOnDisk(const std::string& name)
      : folder(std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))) {
    WriteOpenTheme(folder / "content");
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine = std::make_unique<engine::EngineContext>();
    engine::Resources::SetContentRoot(folder / "content");
    engine::Application::SetPersistentDataPath(folder / "data");
    engine::MainLoop::InstallSystems();
    engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    auto* game = engine::World::CreateObject("GameManager")->AddComponent<GameManager>();
    game->currentTheme = engine::Resources::Load<Theme>("ThemesData/Theme0.theme.json");
    engine::SceneObject* canvas = engine::World::CreateUIObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    book = BuildStickerBook(canvas)->GetComponentInParent<CollectionPanel>();
    Frame();
  }
  ~BookOnDisk() {
    engine.reset();
    LocalDataManager::Unload();
    std::filesystem::remove_all(folder);
  }
  static void Frame() { engine::World::Frame(engine::MainLoop::kHeadlessFrame); }
  void Open() {
    GameManager::OnShowCollectionPanel.Raise();
    for (int i = 0; i < 30; ++i) Frame();
  }
  engine::SceneObject* Board() const { return book->stickerOnBoardParentTrans.Get(); }

  std::filesystem::path folder;
  std::unique_ptr<engine::EngineContext> engine;
  CollectionPanel* book = nullptr;
};

// The save after a drop as the open book runs it: the board read off its ten stickers, the
// open theme's entries replaced among the other nine full boards, and the file written.
void SaveFromTheOpenBook(benchmark::State& state) {
  BookOnDisk disk("pimbo_bench_book_");
  LocalDataManager::Instance()->userData = FullBook();
  disk.Open();
  engine::SceneObject* board = disk.Board();
  if (board->ChildCount() != kStickersPerBoard) state.SkipWithError("the open board did not fill");

  for (auto _ : state) {
    disk.book->SaveStickerPos(board->Child(0), true);
    // The frame plays the drop effect the save started; it is not part of the save.
    state.PauseTiming();
    BookOnDisk::Frame();
    state.ResumeTiming();
  }
  state.counters["entries"] =
      static_cast<double>(LocalDataManager::Instance()->userData.savedStickerList.size());
}
BENCHMARK(SaveFromTheOpenBook)->Unit(benchmark::kMillisecond);

// A first opening of the book on a file that lists state.range(0) stickers, all of the open
// theme: the file read and the board filled. It grows with the file's size, not faster.
void OpenABookWhoseFileListsMany(benchmark::State& state) {
  BookOnDisk disk("pimbo_bench_many_");
  UserData crowded;
  for (int64_t i = 0; i < state.range(0); ++i) {
    const auto f = static_cast<float>(i % 100);
    crowded.savedStickerList.push_back(
        {"Sticker" + std::to_string(i % kStickersPerBoard), "Theme0", {f * 0.05f - 2.5f, 0, 0}, 0, 1});
  }
  BinaryDataManager<LocalData>::SetPersistentDataPath((disk.folder / "data").string());
  BinaryDataManager<LocalData>::SetDataPath("/stickers.jvt");
  std::filesystem::create_directories(disk.folder / "data");
  BinaryDataManager<LocalData>::SaveData(RecordOf(crowded));
  for (auto _ : state) {
    LocalDataManager::Unload();
    disk.Open();
    state.PauseTiming();
    if (disk.Board()->ChildCount() != kStickersPerBoard) state.SkipWithError("the board did not fill");
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(OpenABookWhoseFileListsMany)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
