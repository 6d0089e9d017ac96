/*
 * Checks how DataManager stores progress in Prefs: which key each setter and getter pair uses,
 * what start-up opens, and what a reset removes. The keys are also read through Prefs directly,
 * because saved progress depends on their exact spelling. Start-up is reproduced by adding the
 * component to a new object and running one frame.
 */
#include "game/core/data_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/storage/prefs.h"
#include "tests/game/core/catalogue_fixture.h"
#include "tests/platform/engine/storage/log_capture.h"

namespace {

using engine::Prefs;

class DataManagerTest : public CatalogueTest {
 protected:
  // Start-up happens on the component's first frame.
  static void Launch() {
    engine::World::CreateObject("DataManager")->AddComponent<DataManager>();
    engine::World::Frame(1.0 / 60);
  }
};

TEST_F(DataManagerTest, EachOperationUsesItsKey) {
  // Pairs a setter with its getter through function pointers, so one loop can put all four kinds
  // of progress through the same steps.
  struct Case {
    void (*set)(std::string_view);
    int (*get)(std::string_view);
    const char* name;
    const char* key;
  };
  // Themes and played levels are stored under the bare name; unlocked levels and stickers get a
  // prefix.
  const Case cases[] = {
      {DataManager::SetUnlockedTheme, DataManager::GetUnlockedTheme, "Ocean", "Ocean"},
      {DataManager::SetPlayedLevel, DataManager::GetPlayedLevel, "Cat", "Cat"},
      {DataManager::SetUnlockedLevel, DataManager::GetUnlockedLevel, "Cat", "unlocked_Cat"},
      {DataManager::SetUnlockedSticker, DataManager::GetUnlockedSticker, "CatHeart",
       "unlockedSticker_CatHeart"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.get(c.name), 0) << c.key << " reads 0 while absent";
    c.set(c.name);
    EXPECT_EQ(Prefs::Keys().size(), 1u) << c.key;
    EXPECT_EQ(Prefs::GetInt(c.key), 1) << c.key;
    EXPECT_EQ(c.get(c.name), 1) << c.key;
    // Empties the store after each row. The check for exactly one key, and the 0 read by Cat's
    // next row, depend on it.
    Prefs::DeleteAll();
  }
}

// Theme keys and level-played keys share one space, so a level named like a theme would
// open it: the content checker forbids that, and this shows why.
TEST_F(DataManagerTest, PlayedLevelAndThemeShareTheBareName) {
  DataManager::SetPlayedLevel("Ocean");
  EXPECT_EQ(DataManager::GetUnlockedTheme("Ocean"), 1);
}

// The single key shows that start-up writes the Animals entry and stores no zeros for what stays
// closed.
TEST_F(DataManagerTest, FirstLaunchOpensOnlyAnimals) {
  Launch();
  EXPECT_EQ(DataManager::GetUnlockedTheme("Animals"), 1);
  EXPECT_EQ(DataManager::GetUnlockedTheme("Ocean"), 0);
  EXPECT_EQ(DataManager::GetPlayedLevel("Cat"), 0);
  EXPECT_EQ(DataManager::GetUnlockedSticker("CatHeart"), 0);
  EXPECT_EQ(Prefs::Keys().size(), 1u);
}

// Covers both ways the first theme can be shut: a stored 0, which start-up overwrites, and a key
// that is absent.
TEST_F(DataManagerTest, AnimalsIsOpenAgainOnEveryLaunch) {
  Prefs::SetInt("Animals", 0);
  Launch();
  EXPECT_EQ(DataManager::GetUnlockedTheme("Animals"), 1);

  engine::World::Destroy(engine::World::Find("DataManager"));
  // The frame lets the old object go before the second launch creates another of the same name.
  engine::World::Frame(1.0 / 60);
  Prefs::DeleteKey("Animals");
  Launch();
  EXPECT_EQ(DataManager::GetUnlockedTheme("Animals"), 1);
}

// The theme and level names are those of the good tree. The sticker and the ads counter stand for
// entries a reset must leave alone.
TEST_F(DataManagerTest, ResetForgetsThemesAndLevelsButKeepsStickers) {
  UseGoodTree();
  for (const char* theme : {"Animals", "Ocean"}) DataManager::SetUnlockedTheme(theme);
  for (const char* level : {"Cat", "Dog"}) {
    DataManager::SetPlayedLevel(level);
    DataManager::SetUnlockedLevel(level);
  }
  DataManager::SetUnlockedSticker("CatHeart");
  Prefs::SetInt("show_ads_count", 3);
  engine::LogCapture log;

  DataManager::ResetToDefaultData();

  EXPECT_EQ(DataManager::GetUnlockedTheme("Animals"), 1) << "the first theme is opened again";
  EXPECT_EQ(DataManager::GetUnlockedTheme("Ocean"), 0);
  EXPECT_EQ(DataManager::GetPlayedLevel("Dog"), 0);
  EXPECT_EQ(DataManager::GetUnlockedLevel("Dog"), 0);
  EXPECT_EQ(DataManager::GetUnlockedSticker("CatHeart"), 1);
  EXPECT_EQ(Prefs::GetInt("show_ads_count"), 3);
  // Guards back(), which must not be called on an empty list. The message is checked as the last
  // line, so other lines may come before it.
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back().text, "Delete Data");
}

}  // namespace
