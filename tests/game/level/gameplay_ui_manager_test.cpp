// The level's flow on the real Gameplay scene, built from the built content, on the
// simulated clock.
#include "game/level/gameplay_ui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/theme.h"
#include "game/level/level_intro_manager.h"
#include "game/scenes/developer_start.h"
#include "game/scenes/scene_registry.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/storage/prefs.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using engine::World;

// How far below its resting place a hidden button or the sticker book icon waits, in world units.
constexpr float kHiddenDrop = 3.5f;
// Frames of slack around a moment: a sequence starts on the frame after the one it is built in.
constexpr double kSlack = 3.0 / 60.0;

class LevelFlowTest : public engine::WorldTest {
 protected:
  // The systems are installed before the recorder is attached to the audio device. The screen size
  // is fixed because the intro's scroll depends on the aspect ratio.
  void SetUp() override {
    WorldTest::SetUp();
    engine::MainLoop::InstallSystems();
    engine::Resources::SetContentRoot(PIMBO_BINARY_DIR "/content");
    engine::Screen::SetSize(1920, 1080);
    engine::AudioSystem::Device().SetRecorder(
        [this](const engine::AudioEvent& e) {
          // Stops and pauses are left out, so the list reads as the sequence of sounds started.
          if (e.kind == engine::AudioEventKind::Play) played.push_back(e.name);
        },
        [] { return engine::Time::UnscaledTime(); });
    RegisterGameScenes();
    // An empty scene takes the menu's name, so leaving a level changes the active scene without
    // building a menu.
    World::RegisterScene("MainMenu", [] {});
  }
  void TearDown() override {
    engine::AudioSystem::Device().SetRecorder({}, {});
    WorldTest::TearDown();
  }

  // Theme and level are chosen before the load because the scene is built from them. Clearing the
  // list at the end drops the sounds of the first two frames, so a case sees what follows.
  void Play(const char* theme, int level) {
    DeveloperStart::Set(theme, level);
    World::LoadScene("Gameplay");
    Step(2);
    played.clear();
  }
  /// As if entered again after a restart: the session says the full intro was seen.
  void PlayShortIntro(const char* theme, int level) {
    // The first load makes sure a session exists whose flag can be cleared. The session survives
    // the second load, which then builds the scene with the short intro.
    Play(theme, level);
    GameManager::Instance()->isFirstInitThemeGameplay = false;
    World::LoadScene("Gameplay");
    Step(2);
    played.clear();
  }

  // Cases also ask for objects that are inactive at the time, such as the win dialog before the
  // win. A missing one is reported by name.
  static SceneObject* Object(const char* name) {
    SceneObject* object = World::FindAny(name);
    EXPECT_NE(object, nullptr) << name;
    return object;
  }
  // Looked up afresh on each call, since a scene load replaces the object; a pointer kept across a
  // load would be stale.
  static GameplayUIManager* Ui() { return Object("GameplayUIManager")->GetComponent<GameplayUIManager>(); }
  static LevelIntroManager* Intro() { return Object("LevelIntroManager")->GetComponent<LevelIntroManager>(); }

  // Goes the way a finger does: the object's position is turned into a screen point, and press and
  // release fall in separate frames. Whether the object reacts to touch at that moment therefore
  // matters.
  static void Tap(const char* name) {
    engine::Vec2 at = engine::Camera::Main()->WorldToScreenPoint(Object(name)->Position());
    engine::Input::FeedPointerDown(at);
    Step();
    engine::Input::FeedPointerUp(at);
    Step();
  }
  // Raises the click directly, without position or input. That lets a case use the restart and
  // next buttons while they still wait below their resting places.
  static void Click(const char* name) { Object(name)->GetComponent<engine::Button>()->onClick.Raise(); }

  bool Heard(const std::string& sound) const {
    return std::find(played.begin(), played.end(), sound) != played.end();
  }

  std::vector<std::string> played;
};

// Counted from the end of the quiz, the checks fall at 1.05 s (dialog and flash), 1.65 s (flash
// over), 3.05 s (buttons still down), 3.2 s (buttons moving) and 4.2 s (buttons at rest).
TEST_F(LevelFlowTest, TheWinScreenPlaysItsPhotoAndRaisesTheButtonsAfter3Point1Seconds) {
  Play("Animals", 0);
  GameplayUIManager* ui = Ui();
  SceneObject* restart = Object("restartButton");
  SceneObject* next = Object("nextButton");
  float hiddenY = restart->Position().y;
  EXPECT_FLOAT_EQ(hiddenY, ui->restartButtonStartPos.y - kHiddenDrop);

  GameManager::OnFinishQuiz.Raise();
  EXPECT_EQ(engine::Prefs::GetInt("Cat"), 1) << "the level counts as played at once";
  EXPECT_FALSE(Object("winScreenDialog")->ActiveSelf());

  StepSeconds(1.0 + kSlack);
  EXPECT_TRUE(Object("winScreenDialog")->ActiveSelf());
  EXPECT_TRUE(Object("blockImage")->ActiveSelf());
  StepSeconds(0.6);
  EXPECT_FALSE(Object("blockImage")->ActiveSelf()) << "the flash is over";
  EXPECT_TRUE(Heard("Camera"));
  EXPECT_FLOAT_EQ(Object("pimboWinImage")->Position().y, ui->pimboWinImageStartPos.y);
  EXPECT_FLOAT_EQ(ui->cameraShotImage->color.a, 1.0f);
  EXPECT_NE(ui->pimboWinImage->sprite, nullptr);

  // 1.65 s have passed, and this adds 1.4 s to reach 3.05 s, just short of the moment. The next
  // wait of 0.15 s crosses it.
  StepSeconds(3.1 - 1.6 - 2 * kSlack);
  EXPECT_FLOAT_EQ(restart->Position().y, hiddenY) << "not yet";
  StepSeconds(3 * kSlack);
  EXPECT_GT(restart->Position().y, hiddenY);
  EXPECT_GT(next->Position().y, ui->nextButtonStartPos.y - kHiddenDrop);
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(restart->Position().y, ui->restartButtonStartPos.y);
  EXPECT_FLOAT_EQ(next->Position().y, ui->nextButtonStartPos.y);
}

// Level 7 is the last of Animals. After 4.5 s the raised buttons have settled, so a next button
// still 3.5 units down is staying there and not merely late.
TEST_F(LevelFlowTest, TheThemesLastLevelShowsOnlyRestart) {
  Play("Animals", 7);
  GameplayUIManager* ui = Ui();
  GameManager::OnFinishQuiz.Raise();
  StepSeconds(4.5);
  EXPECT_FLOAT_EQ(Object("restartButton")->Position().y, ui->restartButtonStartPos.y);
  EXPECT_FLOAT_EQ(Object("nextButton")->Position().y, ui->nextButtonStartPos.y - kHiddenDrop);
  EXPECT_TRUE(Object("homeButton")->ActiveInHierarchy());
}

TEST_F(LevelFlowTest, HomeDuringTheIntroStopsItAndLeavesForTheMenu) {
  Play("Animals", 0);
  StepSeconds(1.5);
  // Makes sure the intro is under way; otherwise the silence checked later would prove nothing.
  ASSERT_TRUE(Intro()->IntroSequence.IsActive());
  played.clear();

  Tap("homeButton");

  EXPECT_EQ(World::ActiveSceneName(), "MainMenu");
  EXPECT_FALSE(GameManager::Instance()->isFirstInitMainMenu);
  // Leaving before the intro is over keeps the flag set, so the next visit still gets the full
  // intro.
  EXPECT_TRUE(GameManager::Instance()->isFirstInitThemeGameplay);
  EXPECT_EQ(played, (std::vector<std::string>{"Button", "MainMenu"}));
  EXPECT_FALSE(AudioManager::Instance()->sounds[1].source->Channel().IsPlaying())
      << "the gameplay music stopped";
  // Ten seconds reach past the remaining moments of the full intro, so a sequence still running
  // would have added sounds.
  StepSeconds(10);
  EXPECT_EQ(played.size(), 2u) << "no further sound of the intro";

  // The screen's listeners went with it.
  GameManager::OnFinishQuiz.Raise();
  GameManager::OnFinishColorImage.Raise();
  GameManager::OnReturnToMainMenu.Raise();
  Step();
}

// Raises the event alone, with no scene change. The intro's objects stay alive, which is why the
// pointer taken beforehand can still be read at the end.
TEST_F(LevelFlowTest, TheReturnToTheMenuKillsTheIntroWhereItStands) {
  Play("Animals", 0);
  StepSeconds(1.5);
  played.clear();
  LevelIntroManager* intro = Intro();
  GameManager::OnReturnToMainMenu.Raise();
  EXPECT_FALSE(intro->IntroSequence.IsActive());
  StepSeconds(10);
  EXPECT_TRUE(played.empty()) << "the jump and the cheer never come";
  // The card becomes tappable at a later moment of the sequence, so a killed intro leaves it
  // locked.
  EXPECT_FALSE(intro->introPuzzleImage->GetComponent<engine::Button>()->interactable);
}

TEST_F(LevelFlowTest, ARestartPlaysTheShortIntroAndKeepsTheMusic) {
  Play("Animals", 0);
  EXPECT_FALSE(GameManager::Instance()->isFirstInitThemeGameplay) << "the full intro cleared it";
  // The music is started before the restart, so the final check can tell whether it carries on
  // through the reload.
  AudioManager::PlayGameplayBGM();
  played.clear();

  Click("restartButton");
  Step(2);

  EXPECT_EQ(World::ActiveSceneName(), "Gameplay");
  EXPECT_FALSE(GameManager::Instance()->isFirstInitThemeGameplay);
  EXPECT_EQ(GameManager::Instance()->currentLevel->name, "Cat");
  // Four seconds reach past the happy jump of the short intro, at 3.7 s. The cheer is heard, while
  // the rocket landing belongs to the full intro.
  StepSeconds(4);
  EXPECT_FALSE(Heard("RocketLanding"));
  EXPECT_TRUE(Heard("Hooray"));
  EXPECT_FLOAT_EQ(Intro()->introVerhicleImage->color.a, 0.0f);
  EXPECT_TRUE(AudioManager::Instance()->sounds[1].source->Channel().IsPlaying());
}

// The next level's unlock is written to Prefs under its prefixed key, so it lasts beyond this
// session. The intro picture is compared as well, to show that the reloaded scene was built for
// the new level.
TEST_F(LevelFlowTest, NextLevelOpensTheLockedLevelForGoodAndPlaysIt) {
  Play("Animals", 1);  // Dog; Rabbit after it starts locked
  ASSERT_EQ(engine::Prefs::GetInt("unlocked_Rabbit"), 0);

  Click("nextButton");
  Step(2);

  EXPECT_EQ(engine::Prefs::GetInt("unlocked_Rabbit"), 1);
  GameManager* session = GameManager::Instance();
  EXPECT_EQ(session->currentLevelId, 2);
  EXPECT_EQ(session->currentLevel->name, "Rabbit");
  EXPECT_EQ(Intro()->introPuzzleImage->sprite, session->currentLevel->puzzleSprite);
}

// There is no level after 7, so the id stays as it is and the menu opens.
TEST_F(LevelFlowTest, NextOnTheLastLevelGoesBackToTheMenu) {
  Play("Animals", 7);
  Click("nextButton");
  Step();
  EXPECT_EQ(World::ActiveSceneName(), "MainMenu");
  EXPECT_EQ(GameManager::Instance()->currentLevelId, 7);
}

TEST_F(LevelFlowTest, TheBackgroundIsGreyForTheJigsawAndQuizAndWhiteForTheWin) {
  Play("Animals", 0);
  engine::Image* background = Ui()->backgroundImage.Get();
  EXPECT_EQ(background->sprite, GameManager::Instance()->currentTheme->themeIngameBackground);
  GameManager::OnFinishColorImage.Raise();
  StepSeconds(2.1);
  // The grey is 155 / 255, about 0.6078. Alpha stays at 1, so the picture is darkened and not
  // faded.
  EXPECT_NEAR(background->color.r, 0.60784316f, 1e-5);
  EXPECT_FLOAT_EQ(background->color.a, 1.0f);
  GameManager::OnFinishQuiz.Raise();
  StepSeconds(0.6);
  EXPECT_EQ(background->color, engine::Color::White());
}

// The icon starts hidden, rises within 0.6 s of the gift being opened, and sinks back the same
// distance once the sticker has flown to it.
TEST_F(LevelFlowTest, TheStickerBookIconComesUpForTheGiftAndGoesWithTheSticker) {
  Play("Animals", 0);
  GameplayUIManager* ui = Ui();
  SceneObject* icon = Object("collectionImage");
  EXPECT_FLOAT_EQ(icon->Position().y, ui->collectionImageStartPos.y - kHiddenDrop);
  GameManager::OnOpenGiftBox.Raise();
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(icon->Position().y, ui->collectionImageStartPos.y);
  GameManager::OnStickerFlyToCollection.Raise();
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(icon->Position().y, ui->collectionImageStartPos.y - kHiddenDrop);
}

// The ratios are 1.5, 1.33, 1.78 and 2.33. The first sits exactly on the limit and still scrolls
// 11 units.
TEST_F(LevelFlowTest, TheLandscapeScrollsElevenUnitsUpToRatioOnePointFiveAndFourteenBeyond) {
  struct Case {
    int width, height;
    float scroll;
  };
  for (Case c : {Case{1500, 1000, 11}, Case{1024, 768, 11}, Case{1920, 1080, 14}, Case{2520, 1080, 14}}) {
    // Set before the scene is loaded, so the intro is built for this ratio.
    engine::Screen::SetSize(c.width, c.height);
    PlayShortIntro("Animals", 0);
    float startX = Object("introBackgroundGroupGO")->Position().x;
    StepSeconds(4);
    // The landscape moves left, so the start minus the end gives a positive distance.
    EXPECT_NEAR(startX - Object("introBackgroundGroupGO")->Position().x, c.scroll, 1e-3)
        << c.width << "x" << c.height;
  }
}

// The happy jump starts at 6.7 s in the full intro and at 3.7 s in the short one. Each round taps
// once just before that moment and once after it.
TEST_F(LevelFlowTest, TheCardCanOnlyBeTappedOnceTheHappyJumpStarts) {
  struct Case {
    bool full;
    double happyJump;
  };
  for (Case c : {Case{true, 6.7}, Case{false, 3.7}}) {
    if (c.full) {
      Play("Animals", 0);
    } else {
      PlayShortIntro("Animals", 0);
    }
    SceneObject* panel = Object("introPanel");
    // Stops 0.1 s early because Play and Tap run two frames each: about 0.03 + 6.6 + 0.03 = 6.67
    // s, still before 6.7 s.
    StepSeconds(c.happyJump - 2 * kSlack);
    Tap("introPuzzleImage");
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 1.0f) << "too early, full " << c.full;
    // About 0.4 s after the jump has started the same tap is accepted: the panel is growing half a
    // second later, then disappears and the dots take over.
    Tap("introPuzzleImage");
    StepSeconds(0.5);
    EXPECT_GT(panel->LocalScale().x, 1.0f) << "full " << c.full;
    StepSeconds(0.6);
    EXPECT_FALSE(panel->ActiveSelf()) << "full " << c.full;
    EXPECT_TRUE(Object("pointAndClickGO")->ActiveSelf());
  }
}

TEST_F(LevelFlowTest, TheFullIntroSoundsItsMomentsInOrder) {
  // Loads the scene by hand because the Play helper clears the list after two frames and could
  // lose the first sound.
  DeveloperStart::Set("Animals", 0);
  World::LoadScene("Gameplay");
  // Eleven seconds cover the full intro and leave time for the cat's name, which waits for the
  // cheer to end.
  StepSeconds(11);
  EXPECT_EQ(played, (std::vector<std::string>{"RocketLanding", "Drum", "Jump", "Hooray", "A cat!"}))
      << "the cat is named once the cheer is done";
}

}  // namespace
