// The level panel: what each button shows, buttons reused across themes, starting a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/theme.h"
#include "platform/engine/core/world.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "tests/game/menu/menu_scene_fixture.h"

namespace {

using engine::SceneObject;
using engine::World;

// Opens the level panel for a chosen theme and finds its buttons and level data by name.
class LevelSelectionTest : public MenuSceneTest {
 protected:
  // The theme is set before the event is raised, because the event carries no theme and the panel
  // takes it from the session.
  void ShowLevelsOf(Theme* theme) {
    GameManager::Instance()->currentTheme = theme;
    GameManager::OnShowSelectLevelPanel.Raise();
    Step();
  }
  static SceneObject* Buttons() { return Object("selectLevelButtonsDialogTrans"); }
  // Builds the resource path from both names, such as LevelsData/Animals/Cat.level.json.
  static Level* LevelNamed(const std::string& theme, const std::string& name) {
    return engine::Resources::Load<Level>("LevelsData/" + theme + "/" + name + ".level.json");
  }
};

// A preference under the level's own name marks it won, and one with the "unlocked_" prefix opens
// a locked level. Both are stored before the title opens, so the panel sees them when it fills its
// buttons.
TEST_F(LevelSelectionTest, LockedLevelsAreHiddenUnplayedGreyPlayedInColour) {
  engine::Prefs::SetInt("Cat", 1);
  engine::Prefs::SetInt("unlocked_Giraffe", 1);
  OpenTitle();
  Theme* animals = ThemeNamed("Animals");
  ShowLevelsOf(animals);

  // Hidden levels count too: a locked level still has its button, only inactive, so positions
  // match the level list.
  ASSERT_EQ(Buttons()->ChildCount(), static_cast<int>(animals->levels.size()));
  for (int i = 0; i < Buttons()->ChildCount(); ++i)
    EXPECT_EQ(Buttons()->Child(i)->name, animals->levels[i]->name)
        << "buttons in level order, named after them";
  Level* cat = LevelNamed("Animals", "Cat");
  Level* dog = LevelNamed("Animals", "Dog");
  Level* giraffe = LevelNamed("Animals", "Giraffe");
  EXPECT_EQ(Get<engine::Image>("Cat")->sprite, cat->levelThumbnail);
  EXPECT_EQ(Get<engine::Image>("Dog")->sprite, dog->levelGrayThumbnail);
  EXPECT_FALSE(Shown("Rabbit")) << "locked and not yet unlocked: hidden, not greyed";
  EXPECT_TRUE(Shown("Giraffe"));
  EXPECT_EQ(Get<engine::Image>("Giraffe")->sprite, giraffe->levelGrayThumbnail) << "unlocked but not won";
  EXPECT_EQ(Get<engine::Image>("selectLevelBackground")->sprite, animals->themeSelectLevelBackground);
}

// The two themes pick levels out of their usual order, so a button that kept its old level would
// show the wrong name. For example, position 3 of the longer theme holds level 0.
TEST_F(LevelSelectionTest, ButtonsAreReusedByPositionMadeWhenMissingAndHiddenWhenOver) {
  OpenTitle();
  Theme* animals = ThemeNamed("Animals");
  Theme three;
  three.levels = {animals->levels[0], animals->levels[1], animals->levels[3]};
  Theme five;
  five.levels = {animals->levels[4], animals->levels[5], animals->levels[6], animals->levels[0],
                 animals->levels[1]};

  ShowLevelsOf(&three);
  ASSERT_EQ(Buttons()->ChildCount(), 3);
  SceneObject* first = Buttons()->Child(0);
  ShowLevelsOf(&five);
  ASSERT_EQ(Buttons()->ChildCount(), 5) << "the missing two are made";
  EXPECT_EQ(Buttons()->Child(0), first) << "the first three are reused";
  EXPECT_EQ(Buttons()->Child(3)->name, animals->levels[0]->name);
  EXPECT_TRUE(Buttons()->Child(4)->ActiveSelf());

  // Going back to three levels destroys nothing: five buttons remain, the first three are refilled
  // and the last two are switched off.
  ShowLevelsOf(&three);
  ASSERT_EQ(Buttons()->ChildCount(), 5);
  EXPECT_EQ(Buttons()->Child(2)->name, animals->levels[3]->name);
  EXPECT_FALSE(Buttons()->Child(3)->ActiveSelf()) << "left over from the longer theme";
  EXPECT_FALSE(Buttons()->Child(4)->ActiveSelf());
}

TEST_F(LevelSelectionTest, ALevelButtonStartsItsLevelAndSwitchesTheMusic) {
  OpenTitle();
  Theme* animals = ThemeNamed("Animals");
  ShowLevelsOf(animals);
  // The menu music is started first so that there is something to stop, and the log is then
  // cleared so it holds only what the tap causes.
  AudioManager::PlayMainMenuBGM();
  heard.clear();
  Tap("Dog");
  GameManager* session = GameManager::Instance();
  // Ids count from 0 in the theme's level order, so Dog, the second level, is 1.
  EXPECT_EQ(session->currentLevelId, 1);
  EXPECT_EQ(session->currentLevel, LevelNamed("Animals", "Dog"));
  EXPECT_EQ(World::ActiveSceneName(), "Gameplay");
  // The order is checked as well: the click, then the menu music stopping, then the gameplay
  // music.
  EXPECT_EQ(heard, (std::vector<std::string>{"play Button", "stop MainMenu", "play Gameplay"}));
  EXPECT_TRUE(session->isFirstInitMainMenu) << "leaving the menu does not count as back from a level";
}

TEST_F(LevelSelectionTest, BackClicksAndHidesTheStickerBookButtonOnlyRaisesItsEvent) {
  OpenTitle();
  ShowLevelsOf(ThemeNamed("Animals"));
  heard.clear();
  // Raises the click event directly, so this checks the handler and not whether a touch can reach
  // the button.
  Get<engine::Button>("selectLevelPanel/backButton")->onClick.Raise();
  EXPECT_FALSE(Shown("selectLevelPanel"));
  EXPECT_EQ(heard, (std::vector<std::string>{"play Button"}));

  // The sticker book answers with a click of its own; the button adds none.
  GameManager::OnShowCollectionPanel.Clear();
  int opened = 0;
  // The event's listeners were cleared just above, so this counter is the only one left and any
  // sound heard would come from the button itself.
  engine::Subscription counting = GameManager::OnShowCollectionPanel.Subscribe([&opened] { ++opened; });
  heard.clear();
  Get<engine::Button>("collectionButton")->onClick.Raise();
  GameManager::OnShowCollectionPanel.Clear();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
