/*
 * Drives the parents' area by taps on named objects and checks the outcome where it is kept: the
 * audio device's group volumes, the stored Prefs, the sticker file behind LocalDataManager, and
 * what is shown. The fixture opens the area before each test, so a test that needs another screen
 * or a fresh opening closes it first and opens it again. Where something must outlast the run, the
 * object in memory is replaced and the check reads what the new one loaded.
 */
#include "game/parents/parents_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/audio_manager.h"
#include "game/parents/parents_switch.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "tests/game/parents/parents_fixture.h"

namespace {

using engine::MixerGroup;
using engine::Prefs;

class ParentsPanelTest : public ParentsAreaTest {
 protected:
  void SetUp() override {
    ParentsAreaTest::SetUp();
    OpenParentsArea();
  }
  static bool SwitchIsOn(const std::string& name) { return Get<ParentsSwitch>(name)->IsOn(); }
  static float Volume(MixerGroup group) { return engine::AudioSystem::Device().GroupVolume(group); }
};

TEST_F(ParentsPanelTest, SoundSwitchesSilenceTheirMixerGroupAtOnceAndAtTheNextStart) {
  EXPECT_TRUE(SwitchIsOn("soundEffectsToggle"));
  EXPECT_TRUE(SwitchIsOn("musicToggle"));
  // One switch at a time: Music still reading 1 after this tap shows that the effects switch
  // leaves the other group alone.
  Tap("soundEffectsToggle");
  EXPECT_EQ(Volume(MixerGroup::Effects), 0);
  EXPECT_EQ(Volume(MixerGroup::Music), 1);
  Tap("musicToggle");
  EXPECT_EQ(Volume(MixerGroup::Music), 0);
  // The default of -1 cannot be taken for a stored 0, so a key that was not written fails here.
  EXPECT_EQ(Prefs::GetInt(AudioManager::MixerGroupKey(MixerGroup::Effects), -1), 0);

  // The next start: a new audio manager over a device that starts loud.
  engine::World::Destroy(Object("AudioManager"));
  Step();
  // The taps above left both groups at 0; without setting them back to 1 the checks below would
  // pass even if the new manager did nothing.
  engine::AudioSystem::Device().SetGroupVolume(MixerGroup::Effects, 1);
  engine::AudioSystem::Device().SetGroupVolume(MixerGroup::Music, 1);
  engine::World::CreateObject("AudioManager")->AddComponent<AudioManager>();
  Step();
  EXPECT_EQ(Volume(MixerGroup::Effects), 0);
  EXPECT_EQ(Volume(MixerGroup::Music), 0);

  Tap("parentsCloseButton");
  OpenParentsArea();
  EXPECT_FALSE(SwitchIsOn("soundEffectsToggle")) << "the area shows what is stored";
  Tap("soundEffectsToggle");
  Tap("musicToggle");
  EXPECT_EQ(Volume(MixerGroup::Effects), 1);
  EXPECT_EQ(Volume(MixerGroup::Music), 1);
}

TEST_F(ParentsPanelTest, EveryThemeOpensAsAWatchedVideoOpensOneAndLocksAgainButAnimals) {
  Tap("parentsCloseButton");
  Tap("playButton");  // the theme buttons have shown Ocean locked
  OpenParentsArea();
  EXPECT_FALSE(SwitchIsOn("allThemesToggle"));

  Tap("allThemesToggle");
  EXPECT_EQ(Prefs::GetInt("Ocean"), 1);
  EXPECT_FALSE(Shown("Ocean/lockImage"));
  EXPECT_EQ(Get<engine::Image>("themeButtons/Ocean")->color, engine::Color::White());

  Tap("allThemesToggle");
  // Locking removes the theme's key rather than storing a 0, while Animals keeps its 1.
  EXPECT_FALSE(Prefs::HasKey("Ocean"));
  EXPECT_EQ(Prefs::GetInt("Animals"), 1);
  EXPECT_TRUE(Shown("Ocean/lockImage")) << "the badge comes back";
  EXPECT_NE(Get<engine::Image>("themeButtons/Ocean")->color, engine::Color::White());
  EXPECT_FALSE(Shown("Animals/lockImage"));
}

TEST_F(ParentsPanelTest, StartingAgainAsksFirstAndKeepsTheWonStickers) {
  // A won level, an opened theme and a won sticker: the reset must remove the first two and leave
  // the third.
  Prefs::SetInt("Cat", 1);
  Prefs::SetInt("Ocean", 1);
  Prefs::SetInt("unlockedSticker_CatHeart", 1);
  Tap("resetProgressButton");
  EXPECT_TRUE(Shown("parentsConfirmDialog"));
  Tap("parentsConfirmNoButton");
  EXPECT_FALSE(Shown("parentsConfirmDialog"));
  EXPECT_EQ(Prefs::GetInt("Cat"), 1) << "no, so nothing changes";

  Tap("resetProgressButton");
  Tap("parentsConfirmYesButton");
  EXPECT_FALSE(Prefs::HasKey("Cat"));
  EXPECT_FALSE(Prefs::HasKey("Ocean"));
  EXPECT_EQ(Prefs::GetInt("Animals"), 1);
  EXPECT_EQ(Prefs::GetInt("unlockedSticker_CatHeart"), 1);
  EXPECT_EQ(Get<engine::Text>("parentsStatusText")->text, "Progress reset.");
}

TEST_F(ParentsPanelTest, ClearingTheBoardsEmptiesTheSavedFileAfterAConfirmation) {
  LocalDataManager* data = LocalDataManager::Instance();
  // The two stickers belong to different themes, so clearing the board of one theme would still
  // leave an entry behind.
  data->userData.savedStickerList = {{"CatHeart", "Animals", {1, 2, 0}, 10, 1},
                                     {"FishStar", "Ocean", {-1, 0, 0}, 0, -1}};
  data->SaveLocalData();

  Tap("clearBoardsButton");
  Tap("parentsConfirmNoButton");
  // Dropping the copy in memory makes the next Instance() read the file, so the check covers what
  // was saved and not a list still held from before.
  LocalDataManager::Unload();
  EXPECT_EQ(LocalDataManager::Instance()->userData.savedStickerList.size(), 2u);

  Tap("clearBoardsButton");
  Tap("parentsConfirmYesButton");
  LocalDataManager::Unload();
  EXPECT_TRUE(LocalDataManager::Instance()->userData.savedStickerList.empty()) << "read back from the file";
}

TEST_F(ParentsPanelTest, TheMakersRowsAreOfferedAtEveryOpeningAndReplaceTheNote) {
  std::vector<engine::SceneObject*> offered;
  // Subscribed after the fixture's own opening, so only the second opening is heard and one entry
  // is expected. The vector is declared first and so outlives the subscription whose handler
  // refers to it.
  engine::Subscription listening = ParentsPanel::OnShowMoreFromTheMakers.Subscribe(
      [&](engine::SceneObject* rows) { offered.push_back(rows); });
  EXPECT_TRUE(Shown("moreFromTheMakersEmpty"));
  Tap("parentsCloseButton");
  OpenParentsArea();
  // An assertion that ends the test, since offered[0] is read next and an empty list has none.
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0]->name, "moreFromTheMakersRows");

  engine::World::CreateUIObject("ItemCrossPromo", offered[0]);
  Step();
  EXPECT_FALSE(Shown("moreFromTheMakersEmpty"));
}

}  // namespace
