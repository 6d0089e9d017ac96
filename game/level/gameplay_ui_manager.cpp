/*
 * Frames the minigames of one level and closes it with the win screen. Creation leaves the
 * point-and-click step active and subscribes to the game's events; the start records where the
 * movable widgets rest and lowers the two buttons and the icon, and later handlers tween them
 * back. The end of colouring darkens the background; the end of the quiz brightens it and plays
 * one long sequence with the dialog, the photo effect and the buttons. Each button leaves through
 * the scene fader, with the session in GameManager carrying the level into the next scene.
 */
#include "game/level/gameplay_ui_manager.h"

#include "game/ads/ads_manager.h"
#include "game/analytics/ga_manager_custom.h"
#include "game/common/do_tween_manager.h"
#include "game/common/random_master.h"
#include "game/core/audio_manager.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/theme.h"
#include "game/menu/scene_fader.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween_manager.h"

using JVT::Common::DOTweenManager;

namespace {

// How far below their places the win-screen buttons and the sticker-book icon wait.
constexpr float kHiddenDrop = 3.5f;
constexpr float kPimboWinDrop = 5.0f;
constexpr engine::Color kJigsawBackgroundTint{0.60784316f, 0.60784316f, 0.60784316f, 1};

engine::Vec3 Below(engine::Vec3 position, float drop) {
  return {position.x, position.y - drop, position.z};
}

engine::SceneObject* ObjectOf(engine::Component* component) {
  return component ? component->Owner() : nullptr;
}

// Without a fader the scene does not change: the error is logged and the player stays here.
void FadeTo(const char* scene) {
  if (SceneFader* fader = SceneFader::Instance()) {
    fader->FadeTo(scene);
  } else {
    engine::Log::Error(std::string("GameplayUIManager: no scene fader to leave for ") + scene);
  }
}

}  // namespace

void GameplayUIManager::OnCreate() {
  Listen(GameManager::OnFinishColorImage, &GameplayUIManager::SetupForJigsawGame);
  Listen(GameManager::OnFinishQuiz, &GameplayUIManager::ShowWinScreen);
  // Each step's pictures are read while the step before plays.
  Listen(GameManager::OnFinishPointAndClick, [this] { engine::Image::ReadAheadPictures(jigsawGO.Get()); });
  Listen(GameManager::OnFinishJigsaw, [this] { engine::Image::ReadAheadPictures(winScreenDialog.Get()); });
  Listen(GameManager::OnOpenGiftBox, &GameplayUIManager::ShowCollectionImage);
  Listen(GameManager::OnStickerFlyToCollection, &GameplayUIManager::HideCollectionImage);
  // Set as the scene is built, so that the first frame's pictures are read with the scene, at
  // the sizes that frame draws them.
  if (pointAndClickGO) pointAndClickGO->SetActive(true);
  for (engine::SceneObject* step : {coloringGO.Get(), jigsawGO.Get(), quizGO.Get()}) {
    if (step) step->SetActive(false);
  }
  GameManager* session = GameManager::Instance();
  Theme* theme = session ? session->currentTheme : nullptr;
  if (theme && backgroundImage) backgroundImage->sprite = theme->themeIngameBackground;
}

void GameplayUIManager::OnStart() {
  if (sceneFader) sceneFader->SetActive(true);

  GameManager* session = GameManager::Instance();
  Theme* theme = session ? session->currentTheme : nullptr;
  currentLevelId = session ? session->currentLevelId : 0;
  if (homeButton) Listen(homeButton->onClick, &GameplayUIManager::ReturnToMainMenu);
  if (restartButton) Listen(restartButton->onClick, &GameplayUIManager::RestartLevel);
  if (nextButton) Listen(nextButton->onClick, &GameplayUIManager::NextLevel);

  // Rest places must be read before the lines below move anything, since the tweens that show
  // these widgets head for them.
  if (restartButton) restartButtonStartPos = restartButton->Owner()->Position();
  if (nextButton) nextButtonStartPos = nextButton->Owner()->Position();
  if (pimboWinImage) pimboWinImageStartPos = pimboWinImage->Owner()->Position();
  if (collectionImage) collectionImageStartPos = collectionImage->Owner()->Position();
  if (theme) pimboWinSprites = theme->pimboWinSprites;

  // The pimbo image is not lowered here; ShowWinScreen does that as its sequence begins.
  if (restartButton) restartButton->Owner()->SetPosition(Below(restartButtonStartPos, kHiddenDrop));
  if (nextButton) nextButton->Owner()->SetPosition(Below(nextButtonStartPos, kHiddenDrop));
  if (collectionImage) collectionImage->Owner()->SetPosition(Below(collectionImageStartPos, kHiddenDrop));
}

void GameplayUIManager::SetupForJigsawGame() {
  DOTweenManager::TweenColorImage(backgroundImage.Get(), kJigsawBackgroundTint, 2.0f);
}

// OutBack overshoots the place a little and settles; InBack in HideCollectionImage pulls back a
// little before leaving.
void GameplayUIManager::ShowCollectionImage() {
  DOTweenManager::TweenMoveTime(ObjectOf(collectionImage.Get()), collectionImageStartPos, 0.5f, false)
      .SetEase(tween::Ease::OutBack);
}

void GameplayUIManager::HideCollectionImage() {
  DOTweenManager::TweenMoveTime(ObjectOf(collectionImage.Get()), Below(collectionImageStartPos, kHiddenDrop),
                                0.5f, false)
      .SetEase(tween::Ease::InBack);
}

// The level id counts from 0: with 5 levels, id 4 gives 5 >= 5 and is the last, id 3 is not. A
// missing session or theme counts as last too, so no level is offered that could not be looked up.
bool GameplayUIManager::IsLastLevel() const {
  GameManager* session = GameManager::Instance();
  Theme* theme = session ? session->currentTheme : nullptr;
  return !theme || currentLevelId + 1 >= static_cast<int>(theme->levels.size());
}

// The sequence, counted from the quiz's end: a 1.0 s wait, the dialog, 0.5 s in which the photo
// appears while the pimbo image rises, 0.1 s of flash, then at 1.6 s the sound, the spoken name
// and the end of the block on the buttons. After 1.5 s more the buttons rise for 1 s and are in
// place at 4.1 s.
void GameplayUIManager::ShowWinScreen() {
  DOTweenManager::TweenColorImage(backgroundImage.Get(), engine::Color::White(), 0.5f);
  if (pimboWinImage && !pimboWinSprites.empty()) {
    pimboWinImage->sprite = JVT::Common::RandomMaster::RandomInList(pimboWinSprites);
    // Shown as the dialog opens, a second later.
    if (pimboWinImage->sprite) pimboWinImage->sprite->ReadAhead();
  }
  GameManager* session = GameManager::Instance();
  // Recorded at once, not at the end of the sequence, so it does not depend on the animation
  // playing out.
  if (session && session->currentLevel) DataManager::SetPlayedLevel(session->currentLevel->name);

  engine::SceneObject* pimbo = ObjectOf(pimboWinImage.Get());
  tween::Sequence sequence = tween::TweenManager::Instance().CreateSequence();
  sequence.AppendCallback([this, pimbo] {
    if (pimbo) pimbo->SetPosition(Below(pimboWinImageStartPos, kPimboWinDrop));
    if (cameraShotImage) cameraShotImage->color.a = 0;
    if (flashScreenImage) flashScreenImage->Owner()->SetActive(false);
  });
  sequence.AppendInterval(1.0);
  sequence.AppendCallback([this] {
    if (winScreenDialog) winScreenDialog->SetActive(true);
  });
  sequence.Append(
      DOTweenManager::TweenChangeAlphaImage(cameraShotImage.Get(), 1.0f, 0.5f).SetEase(tween::Ease::OutBack));
  sequence.Join(
      DOTweenManager::TweenMoveTime(pimbo, pimboWinImageStartPos, 0.5f, false).SetEase(tween::Ease::OutBack));
  sequence.AppendCallback([this] {
    if (flashScreenImage) flashScreenImage->Owner()->SetActive(true);
  });
  sequence.AppendInterval(0.1);
  sequence.AppendCallback([this] {
    if (flashScreenImage) flashScreenImage->Owner()->SetActive(false);
    AudioManager::PlayCameraSFX();
    // The photo of the level just won: its creature is named.
    if (const GameManager* game = GameManager::Instance(); game && game->currentLevel)
      AudioManager::SayVoiceLine(game->currentLevel->spokenName);
    if (blockImage) blockImage->SetActive(false);
  });
  sequence.AppendInterval(1.5);
  sequence.Append(
      DOTweenManager::TweenMoveTime(ObjectOf(restartButton.Get()), restartButtonStartPos, 1.0f, false));
  // On the last level the next button gets no tween and stays at its lowered place.
  if (!IsLastLevel()) {
    sequence.Join(DOTweenManager::TweenMoveTime(ObjectOf(nextButton.Get()), nextButtonStartPos, 1.0f, false));
  }
  sequence.SetTarget(Owner()->Id().Packed());
}

void GameplayUIManager::ReturnToMainMenu() {
  GameManager::OnReturnToMainMenu.Raise();
  AudioManager::PlayButtonSFX();
  AudioManager::StopGameplayBGM();
  AudioManager::PlayMainMenuBGM();
  if (GameManager* session = GameManager::Instance()) {
    // VideoController switches its object off when it finds this false, so the intro clip is not
    // shown again on the way back.
    session->isFirstInitMainMenu = false;
    session->isFirstInitThemeGameplay = true;
  }
  FadeTo("MainMenu");
}

// The session's current level is left alone, so the reloaded scene sets up the same one.
void GameplayUIManager::RestartLevel() {
  AudioManager::PlayButtonSFX();
  FadeTo("Gameplay");
}

void GameplayUIManager::NextLevel() {
  AudioManager::PlayButtonSFX();
  GameManager* session = GameManager::Instance();
  // IsLastLevel also answers true without a theme, so past this check currentTheme is set and the
  // next index lies within its levels.
  if (!session || IsLastLevel()) {
    FadeTo("MainMenu");
    return;
  }
  JVT::Ads::AdsManager* ads = JVT::Ads::AdsManager::Instance();
  if (ads && ads->HasInters()) {
    ads->ShowInterstitial({});
    engine::Time::SetTimeScale(1);
    GAManagerCustom::Instance()->TrackInternAds();
  }
  session->currentLevelId++;
  // Indexed from the id copied at the start, which the increment above does not touch: a copy of 2
  // leads to levels[3].
  Level* next = session->currentTheme->levels[static_cast<size_t>(currentLevelId + 1)];
  session->currentLevel = next;
  if (next) DataManager::SetUnlockedLevel(next->name);
  FadeTo("Gameplay");
}
