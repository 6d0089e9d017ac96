/*
 * Saves a sticker record to one file and loads it back, covering normal round trips, files that
 * cannot be read and saves that cannot be carried out. The fixture gives each test an empty
 * folder, points the manager's static paths at it and collects error lines through a log sink.
 * Tests put raw bytes in place, or save a record built by Book and RecordOf, then compare the load
 * result, the bytes on disk and the errors. Since the paths are static, SetUp has to set them
 * again before each test.
 */
#include "game/stickers/binary_data_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "game/common/json_tool.h"
#include "game/stickers/local_data.h"
#include "platform/engine/core/log.h"
#include "platform/engine/storage/durable_file.h"
#include "tests/game/stickers/nrbf_bytes.h"

using JVT::Common::JsonTool;

namespace {

using Manager = BinaryDataManager<LocalData>;

// Reads in binary mode so that bytes compare exactly. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<std::uint8_t> Content(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening truncates an existing file, and the stream closes on return, so the bytes are written
// out before the manager looks at them.
void Put(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The record carries the whole book as JSON text in its first data slot.
LocalData RecordOf(const UserData& book) {
  LocalData record;
  record.data[0] = JsonTool::SerializeObject(book);
  return record;
}

// The same count gives the same book, so a test can call this again to get its expected value. The
// fields vary by index: sticker 3 is "Ocean" at x 0.3, rotated 22.5 and mirrored with scale -1,
// while sticker 4 is "Animals" at x 0.4, rotated 30 with scale 1.
UserData Book(int stickers) {
  UserData book;
  for (int i = 0; i < stickers; ++i) {
    book.savedStickerList.push_back({"Sticker" + std::to_string(i),
                                     i % 2 ? "Ocean" : "Animals",
                                     {0.1f * static_cast<float>(i), -2.5f, 0},
                                     7.5f * static_cast<float>(i),
                                     i % 3 ? 1.0f : -1.0f});
  }
  return book;
}

// A record that cannot be read fails the test here and then yields an empty book, so a comparison
// with UserData{} cannot hide the failure.
UserData Stored(const LocalData& record) {
  JVT::Common::Expected<UserData> book = record.ReadUserData();
  EXPECT_TRUE(book) << book.Error();
  return book ? *book : UserData{};
}

class BinaryDataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    folder = std::filesystem::temp_directory_path() /
             ("pimbo_saved_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so an earlier run that died before TearDown may have left this
    // folder behind.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Manager::SetPersistentDataPath(folder.string());
    // The leading slash separates the name from the folder; File() spells out the path expected
    // from the two.
    Manager::SetDataPath("/stickers.jvt");
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
      // The text is a view, so it is copied into a string that outlives the callback.
      if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be gone before the fixture is destroyed.
    engine::Log::RemoveSink(sink);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path File() const { return folder / "stickers.jvt"; }
  std::filesystem::path Aside(int n) const {
    return folder / ("stickers.jvt.unreadable-" + std::to_string(n));
  }
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::ranges::sort(names);
    return names;
  }

  std::filesystem::path folder;
  engine::Log::SinkId sink = 0;
  std::vector<std::string> errors;
};

TEST_F(BinaryDataManagerTest, FirstLoadCreatesTheFileWithAnEmptyBook) {
  EXPECT_EQ(Stored(Manager::LoadData()), UserData{});
  // Decodes the bytes directly, because a second LoadData would not show that the first one had
  // written the file.
  JVT::Common::Expected<LocalData> onDisk = LocalData::FromBytes(Content(File()));
  ASSERT_TRUE(onDisk) << onDisk.Error();
  EXPECT_EQ(Stored(*onDisk), UserData{});
  EXPECT_TRUE(errors.empty());
}

TEST_F(BinaryDataManagerTest, SavedBookReadsBackEqual) {
  ASSERT_TRUE(Manager::SaveData(RecordOf(Book(12))));
  EXPECT_EQ(Stored(Manager::LoadData()), Book(12));
}

TEST_F(BinaryDataManagerTest, SaveReplacesAllOfAnOlderLongerFile) {
  // Older builds wrote over the start of the file in place, leaving a stale tail.
  Put(File(), RecordOf(Book(3)).ToBytes() + Bytes(R"("stale tail of a longer save")"));
  // The loader must stop at the end of the message and ignore the bytes after it.
  EXPECT_EQ(Stored(Manager::LoadData()), Book(3));

  ASSERT_TRUE(Manager::SaveData(RecordOf(Book(1))));
  // Comparing every byte shows that the tail is gone, and the folder listing shows that no
  // temporary file stays behind.
  EXPECT_EQ(Content(File()), RecordOf(Book(1)).ToBytes());
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"stickers.jvt"});
}

TEST_F(BinaryDataManagerTest, FailedSaveLeavesTheOldFileWhole) {
  ASSERT_TRUE(Manager::SaveData(RecordOf(Book(5))));
  // A folder sitting at the temporary name makes the save fail, as a file cannot be written over
  // it.
  std::filesystem::create_directory(engine::DurableFile::TemporaryName(File()));

  EXPECT_FALSE(Manager::SaveData(RecordOf(Book(1))));
  EXPECT_EQ(Content(File()), RecordOf(Book(5)).ToBytes());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Could not save " + File().string()), std::string::npos) << errors[0];
}

TEST_F(BinaryDataManagerTest, UnreadableFileIsMovedAsideAndTheBookStartsEmpty) {
  NrbfMessage otherClass;
  otherClass.localData = Bytes(R"(05 01000000 08 "Settings" 01000000 04 "data" 06 02000000)");
  LocalData badJson;
  // The wrapper around this text is sound, but the JSON stops inside its array, so the failure
  // comes from the inner parse.
  badJson.data[0] = "{\"savedStickerList\": [";
  // make puts something unreadable at the path it is given; reason is text that the logged error
  // must contain.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"not a message", [](const auto& path) { Put(path, Bytes(R"("PNG? no.")")); }, "message header"},
      {"root of another class", [&](const auto& path) { Put(path, otherClass.Build()); }, "'Settings'"},
      {"JSON that does not parse", [&](const auto& path) { Put(path, badJson.ToBytes()); }, "not valid"},
      {"a folder in its place", [](const auto& path) { std::filesystem::create_directory(path); },
       "regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy left by the case before would take number 1, and the checks on Aside(1) would then
    // look at the wrong file.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    errors.clear();
    c.make(File());
    // Taken before the load, which moves the item away. A folder has no bytes to compare, so only
    // its kind is remembered.
    const bool wasFolder = std::filesystem::is_directory(File());
    const std::vector<std::uint8_t> original = wasFolder ? std::vector<std::uint8_t>{} : Content(File());

    EXPECT_EQ(Stored(Manager::LoadData()), UserData{});

    ASSERT_TRUE(std::filesystem::exists(Aside(1)));
    if (wasFolder)
      EXPECT_TRUE(std::filesystem::is_directory(Aside(1)));
    else
      EXPECT_EQ(Content(Aside(1)), original);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(Aside(1).string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    // The load must also write a readable default into the place it has just freed.
    JVT::Common::Expected<LocalData> fresh = LocalData::FromBytes(Content(File()));
    ASSERT_TRUE(fresh) << fresh.Error();
    EXPECT_EQ(Stored(*fresh), UserData{});
  }
}

TEST_F(BinaryDataManagerTest, UnsetFolderTouchesNoFile) {
  Manager::SetPersistentDataPath("");
  EXPECT_FALSE(Manager::SaveData(RecordOf(Book(2))));
  EXPECT_EQ(Stored(Manager::LoadData()), UserData{});
  // One error comes from the save and one from the load.
  EXPECT_EQ(errors.size(), 2u);
}

// The first copies are the likeliest to hold what the player had; later ones are dropped.
TEST_F(BinaryDataManagerTest, UnreadableFilesKeepTheirOwnNamesUpToTheCap) {
  const int cap = Manager::kKeptUnreadableCopies;
  // Runs one round past the cap. With a cap of 3, rounds 1 to 3 would each add a copy, and round 4
  // would find the places full.
  for (int i = 1; i <= cap + 1; ++i) {
    errors.clear();
    Put(File(), Bytes("\"bad " + std::to_string(i) + "\""));
    EXPECT_EQ(Stored(Manager::LoadData()), UserData{});
    ASSERT_EQ(errors.size(), 1u);
    // With a cap of 3, round 2 would expect "(2 of at most 3" and round 4 "3 unreadable copies are
    // kept already".
    const std::string count = i <= cap ? "(" + std::to_string(i) + " of at most " + std::to_string(cap)
                                       : std::to_string(cap) + " unreadable copies are kept already";
    EXPECT_NE(errors[0].find(count), std::string::npos) << errors[0];
  }
  for (int i = 1; i <= cap; ++i) EXPECT_EQ(Content(Aside(i)), Bytes("\"bad " + std::to_string(i) + "\""));
  EXPECT_FALSE(std::filesystem::exists(Aside(cap + 1)));
  EXPECT_TRUE(LocalData::FromBytes(Content(File()))) << "the default took the last one's place";
}

// With no way to set the file aside, saving the default (now or at quit) would destroy it.
TEST_F(BinaryDataManagerTest, AFileThatCannotBeSetAsideIsNeverOverwritten) {
  // A copy that already bears the largest int leaves no higher number for the next one, so the
  // load cannot move the file away.
  Put(Aside(std::numeric_limits<int>::max()), Bytes(R"("every name is taken")"));
  const std::vector<std::uint8_t> only = Bytes(R"("what the player had, unreadable today")");
  Put(File(), only);

  EXPECT_EQ(Stored(Manager::LoadData()), UserData{});
  EXPECT_FALSE(Manager::SaveData(RecordOf(Book(2))));
  EXPECT_EQ(Content(File()), only);
  // The load and the refused save together log a single error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("saving nothing this run"), std::string::npos) << errors[0];

  // The next run that can read it (or set it aside) saves again.
  std::filesystem::remove(Aside(std::numeric_limits<int>::max()));
  // Saving stays blocked until a load has dealt with the file, so this call must come before the
  // save.
  Manager::LoadData();
  EXPECT_TRUE(Manager::SaveData(RecordOf(Book(2))));
  EXPECT_EQ(Stored(Manager::LoadData()), Book(2));
}

}  // namespace
