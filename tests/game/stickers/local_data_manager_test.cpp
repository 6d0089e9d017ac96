/*
 * Checks the shared object that keeps the player's stickers in memory: when it reads and writes
 * its file, and which file name it picks. Each test gets a temporary folder holding both the
 * settings and the saved data. Unload drops the shared object, so the next Instance call sets it
 * up afresh, which is how the tests imitate a restart. Settings must be in place before that call,
 * because the file name is settled during set-up.
 */
#include "game/stickers/local_data_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/stickers/binary_data_manager.h"
#include "game/stickers/local_data.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"
#include "platform/engine/resources/resources.h"
#include "tests/game/common/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

namespace {

using JVT::Common::LogCapture;

class LocalDataManagerTest : public engine::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // An object left from an earlier test would still hold that test's stickers and file name.
    LocalDataManager::Unload();
    engine::Application::SetPersistentDataPath(folder.path / "data");
    engine::Resources::SetContentRoot(folder.path / "content");
    // The name differs from the built-in fallback, so a test can tell which of the two was used.
    folder.Write("content/Settings/Data manager.json", R"({"dataFileName": "book"})");
  }
  void TearDown() override {
    LocalDataManager::Unload();
    WorldTest::TearDown();
  }

  // Reads the file itself and not the shared object, so it shows what was really written. The
  // fixture sets no path for this reader, so Instance has to run first.
  static UserData Stored() {
    JVT::Common::Expected<UserData> stored = BinaryDataManager<LocalData>::LoadData().ReadUserData();
    EXPECT_TRUE(stored) << stored.Error();
    return stored ? *stored : UserData{};
  }

  // One sticker from each of two themes, with numbers that a float holds exactly, so equality
  // survives the trip through text.
  static const UserData& Book() {
    static const UserData book{
        {{"CatWave", "Animals", {1.5f, -2, 0}, 15, -1}, {"Crab", "Ocean", {0, 0.25f, 0}, 0, 1}}};
    return book;
  }

  engine::TempFolder folder;
};

TEST_F(LocalDataManagerTest, FirstUseCreatesTheFileWithNoStickers) {
  LocalDataManager* manager = LocalDataManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->dataFileName, "book");
  EXPECT_TRUE(manager->userData.savedStickerList.empty());
  EXPECT_TRUE(std::filesystem::exists(folder.path / "data" / "book.jvt"));
  EXPECT_EQ(LocalDataManager::Instance(), manager);
}

TEST_F(LocalDataManagerTest, SavedStickersComeBackOnTheNextStart) {
  LocalDataManager::Instance()->userData = Book();
  LocalDataManager::Instance()->SaveLocalData();
  LocalDataManager::Unload();
  EXPECT_EQ(LocalDataManager::Instance()->userData, Book());
}

TEST_F(LocalDataManagerTest, SavesWhenPausedAndOnQuitButNotOnResume) {
  LocalDataManager::Instance();
  // A second set-up on the same hub must not save twice per pause.
  LocalDataManager::Unload();
  LocalDataManager::Instance()->userData = Book();
  LogCapture log;

  engine::World::AppPause(false);
  EXPECT_EQ(log.Count("local data False"), 1);
  EXPECT_EQ(log.Count("save data"), 0);
  // The book in memory has two stickers by now, so an empty file proves that resuming wrote
  // nothing.
  EXPECT_TRUE(Stored().savedStickerList.empty());

  engine::World::AppPause(true);
  EXPECT_EQ(log.Count("local data True"), 1);
  EXPECT_EQ(log.Count("save data"), 1);
  EXPECT_EQ(Stored(), Book());

  // Leaves one sticker of two, so the file shows whether quitting saved the latest change or kept
  // the paused state.
  LocalDataManager::Instance()->userData.savedStickerList.pop_back();
  engine::World::AppQuit();
  EXPECT_EQ(log.Count("save data"), 2);
  EXPECT_EQ(Stored().savedStickerList.size(), 1u);
}

TEST_F(LocalDataManagerTest, TheFileNameFallsBackToTheShippedOne) {
  // No settings file (null), an empty name, no name at all, names that leave the data folder.
  const char* const cases[] = {nullptr,
                               R"({"dataFileName": ""})",
                               R"({"name": "x"})",
                               R"({"dataFileName": "../escaped"})",
                               R"({"dataFileName": "sub/book"})",
                               R"({"dataFileName": "..\\escaped"})",
                               R"({"dataFileName": ".."})"};
  for (const char* settings : cases) {
    // The name is read only at set-up, so each case needs a fresh object.
    LocalDataManager::Unload();
    std::filesystem::remove(folder.path / "content/Settings/Data manager.json");
    if (settings) folder.Write("content/Settings/Data manager.json", settings);
    LogCapture log;
    EXPECT_EQ(LocalDataManager::Instance()->dataFileName, "pimbo_stickers") << (settings ? settings : "none");
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "\"Data manager\""));
  }
  // Joined to the data folder, "../escaped" would land here, one level above it, and "sub/book"
  // would need a new subfolder.
  EXPECT_FALSE(std::filesystem::exists(folder.path / "escaped.jvt"));
  EXPECT_FALSE(std::filesystem::exists(folder.path / "data" / "sub"));
  // The packaged settings name the same file.
  LocalDataManager::Unload();
  engine::Resources::SetSettingsOverride(PIMBO_SOURCE_DIR "/content/settings");
  // The constant and the packaged settings must agree, or a game that fails to read its settings
  // would open a different file and seem to have lost the stickers.
  EXPECT_EQ(LocalDataManager::Instance()->dataFileName, LocalDataManager::kDefaultDataFileName);
  EXPECT_TRUE(std::filesystem::exists(folder.path / "data" / "pimbo_stickers.jvt"));
}

}  // namespace
