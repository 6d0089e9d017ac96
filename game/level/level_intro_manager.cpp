/*
 * Builds the whole opening as one tween sequence in a single pass from OnStart: a full or a short
 * beginning, then the walk and cheer that both share. The Append methods only queue steps;
 * sprites, sounds and sheet animations change later, inside the queued callbacks. Those steps
 * share theme, pimboSheet and the handle in PimboAnimCorou, so OnStart must fill in the theme and
 * sheets before it calls ShowIntro. The last steps make the picture card tappable, and its press
 * closes the panel through ShowGameplay.
 */
#include "game/level/level_intro_manager.h"

#include "game/animation/animation_sheet_manager.h"
#include "game/animation/sprite_sheet_so.h"
#include "game/common/do_tween_manager.h"
#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level.h"
#include "game/core/theme.h"
#include "platform/engine/animation/animation.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/world.h"
#include "platform/engine/particles/particle_effect.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween_manager.h"

using AnimationSheet::AnimationSheetManager;
using JVT::Common::DOTweenManager;

namespace {

constexpr float kSheetFps = 16;
constexpr float kVehicleFps = 13;
constexpr int kEndless = -1;
// Wider screens see more of the landscape, so it scrolls further.
constexpr float kNarrowScroll = 11;
constexpr float kWideScroll = 14;
// An aspect of exactly 1.5 still counts as narrow: 4:3 (about 1.33) scrolls 11 units, 16:9 (about
// 1.78) scrolls 14.
constexpr float kWideAspect = 1.5f;
constexpr float kWalkSeconds = 3;
constexpr float kWalkBack = 3;

/// Moves the object's world x alone, linearly.
tween::Tween MoveXLinear(engine::SceneObject* object, float x, float duration) {
  // The setter reads the position afresh at each step and replaces x alone, so y and z keep
  // whatever values they have by then.
  tween::Tween move = tween::TweenManager::Instance().To([object] { return object->Position().x; },
                                                         [object](float value) {
                                                           engine::Vec3 position = object->Position();
                                                           position.x = value;
                                                           object->SetPosition(position);
                                                         },
                                                         x, duration);
  return move.SetEase(tween::Ease::Linear).SetTarget(object->Id().Packed());
}

// Returns a reference, so the empty list for a null sheet is static and outlives the call.
const std::vector<engine::Sprite*>& FramesOf(const AnimationSheet::SpriteSheetSO* sheet) {
  static const std::vector<engine::Sprite*> kNone;
  return sheet ? sheet->listSprites : kNone;
}

}  // namespace

void LevelIntroManager::OnCreate() {
  GameManager* session = GameManager::Instance();
  if (introPuzzleImage && session && session->currentLevel) {
    introPuzzleImage->sprite = session->currentLevel->puzzleSprite;
  }
  Listen(GameManager::OnReturnToMainMenu, &LevelIntroManager::StopIntro);
}

void LevelIntroManager::OnStart() {
  if (auto* card = introPuzzleImage ? introPuzzleImage->GetComponent<engine::Button>() : nullptr) {
    Listen(card->onClick, &LevelIntroManager::ShowGameplay);
    // Presses are refused until the cheer step in AppendWalkAndCheer turns the card on again, so
    // the panel cannot be closed during the walk.
    card->interactable = false;
  }
  GameManager* session = GameManager::Instance();
  theme = session ? session->currentTheme : nullptr;
  // The Append methods use these three without checking them. The vehicle, sparkle and card are
  // optional and are tested where they are used.
  if (!theme || !introPimboImage || !introBackgroundGroupGO) {
    engine::Log::Error("LevelIntroManager: no theme or no mascot to play the intro with");
    return;
  }
  // Slot i takes the theme's picture i, so the theme needs an entry for each slot that is filled.
  for (size_t i = 0; i < introBackground.size(); ++i) {
    if (introBackground[i]) introBackground[i]->sprite = theme->themeIntroBackground[i];
  }
  introPimboImage->sprite = theme->pimboComeOut;
  pimboSheet = theme->pimboJump;
  rocketSheet = theme->verhicleParking;
  ShowIntro();
}

void LevelIntroManager::ShowIntro() {
  // Read before the Append calls, which may move the mascot straight away in the theme "Ocean";
  // the offsets that follow are measured from this one point.
  engine::Vec3 pimboStart = introPimboImage->Owner()->Position();
  float backgroundStartX = introBackgroundGroupGO->Position().x;
  float scroll = engine::Screen::Aspect() <= kWideAspect ? kNarrowScroll : kWideScroll;

  IntroSequence = tween::TweenManager::Instance().CreateSequence();
  GameManager* session = GameManager::Instance();
  // Cleared as soon as it is read, so later intros take the short path until the flag is set
  // again.
  if (session->isFirstInitThemeGameplay) {
    session->isFirstInitThemeGameplay = false;
    AppendFullIntro(pimboStart);
  } else {
    AppendShortIntro(pimboStart);
  }
  // The walk ends relative to the original x, not to the landing. With a start x of 2 the full
  // intro lands at 7, or at 9 in "Ocean", and the walk ends at -1 either way.
  AppendWalkAndCheer(pimboStart.x - kWalkBack, backgroundStartX - scroll);
  IntroSequence.SetTarget(Owner()->Id().Packed());
}

// The vehicle plays first, the mascot starts to fade in after 1 second, and its jump begins at 2
// seconds (1 + 0.5 + 0.5).
void LevelIntroManager::AppendFullIntro(engine::Vec3 pimboStart) {
  engine::ParticleSystem* vehicleParticle = nullptr;
  if (theme->verhicleParticle && verhicleParticleTrans) {
    engine::SceneObject* effect =
        engine::World::Instantiate(theme->verhicleParticle->AsTemplate(), verhicleParticleTrans.Get());
    vehicleParticle = effect ? effect->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
    if (vehicleParticle && theme->name == "Animals" && groundTrans)
      vehicleParticle->AddCollisionPlane(groundTrans.Get());
  }

  engine::SceneObject* pimbo = introPimboImage->Owner();
  engine::Vec3 landing{pimboStart.x + 5, pimboStart.y, pimboStart.z};
  // Here the mascot starts 5 units higher and lands 2.5 below its original height: a start y of 1
  // becomes 6, and the landing is at -1.5. The sparkle is raised to the same height but keeps its
  // own x.
  if (theme->name == "Ocean") {
    pimbo->SetPosition({pimboStart.x, pimboStart.y + 5, pimboStart.z});
    if (sparkleParticle) {
      engine::SceneObject* sparkle = sparkleParticle->Owner();
      engine::Vec3 at = sparkle->Position();
      sparkle->SetPosition({at.x, pimboStart.y + 5, at.z});
    }
    landing = {pimboStart.x + 7, pimboStart.y - 2.5f, pimboStart.z};
  }

  // The effect is created now but played from a callback, which tests the reference again before
  // using it.
  engine::Ref<engine::ParticleSystem> vehicleEffect = vehicleParticle;
  IntroSequence.AppendCallback([this, vehicleEffect] {
    introPimboImage->color.a = 0;
    if (vehicleEffect) vehicleEffect->Play();
    if (introVerhicleImage) {
      RocketAnimCorou = AnimationSheetManager::PlayAnimationFPS(
          introVerhicleImage.Get(), FramesOf(rocketSheet), kVehicleFps, this, {}, {}, false, 1);
    }
    AudioManager::PlayRocketSFX();
  });
  IntroSequence.AppendInterval(1);
  IntroSequence.AppendCallback([this] {
    if (sparkleParticle) sparkleParticle->Play();
    AudioManager::PlayDrumSFX();
  });
  IntroSequence.Append(DOTweenManager::TweenChangeAlphaImage(introPimboImage.Get(), 1.0f, 0.5f));
  IntroSequence.AppendInterval(0.5);
  IntroSequence.AppendCallback([this] {
    AudioManager::PlayJumpSFX();
    StopPimbo();
    PlayPimbo(pimboSheet, 1);
  });
  IntroSequence.Append(DOTweenManager::TweenJumpTime(pimbo, landing, 5, 1, 1.0f, false));
  IntroSequence.AppendInterval(0.5);
}

void LevelIntroManager::AppendShortIntro(engine::Vec3 pimboStart) {
  // The same height as the full intro's landing in this theme, so the walk runs at one level
  // whichever beginning was played.
  if (theme->name == "Ocean") {
    introPimboImage->Owner()->SetPosition({pimboStart.x, pimboStart.y - 2.5f, pimboStart.z});
  }
  IntroSequence.AppendCallback([this] {
    if (introVerhicleImage) introVerhicleImage->color.a = 0;
  });
  IntroSequence.AppendInterval(0.5);
}

void LevelIntroManager::AppendWalkAndCheer(float pimboEndX, float backgroundEndX) {
  // pimboSheet is set when the step runs, not while the sequence is built. Set during building,
  // the last value would win and the jump step, which reads the field, would play the wrong sheet.
  IntroSequence.AppendCallback([this] {
    pimboSheet = theme->pimboWalk;
    StopPimbo();
    PlayPimbo(pimboSheet, kEndless);
  });
  IntroSequence.Append(MoveXLinear(introPimboImage->Owner(), pimboEndX, kWalkSeconds));
  // Joined rather than appended, so the landscape scrolls during the same three seconds as the
  // walk.
  IntroSequence.Join(MoveXLinear(introBackgroundGroupGO.Get(), backgroundEndX, kWalkSeconds));
  IntroSequence.AppendCallback([this] { StopPimbo(); });
  IntroSequence.AppendInterval(0.2);
  IntroSequence.AppendCallback([this] {
    pimboSheet = theme->pimboHappyJump;
    StopPimbo();
    PlayPimbo(pimboSheet, 2);
    AudioManager::PlayHoorayVoice();
    // The card comes alive: its creature is named, once the cheer has been heard.
    if (const GameManager* session = GameManager::Instance(); session && session->currentLevel)
      AudioManager::SayVoiceLine(session->currentLevel->spokenName);
    if (!introPuzzleImage) return;
    if (auto* clip = introPuzzleImage->GetComponent<engine::Animation>()) clip->Play(clip->defaultClip);
    if (auto* card = introPuzzleImage->GetComponent<engine::Button>()) card->interactable = true;
  });
  IntroSequence.AppendInterval(4);
  IntroSequence.AppendCallback([this] {
    pimboSheet = theme->pimboIdle;
    StopPimbo();
    PlayPimbo(pimboSheet, kEndless);
  });
}

// Overwrites PimboAnimCorou, so callers run StopPimbo first; otherwise the earlier animation would
// lose the handle needed to stop it.
void LevelIntroManager::PlayPimbo(AnimationSheet::SpriteSheetSO* sheet, int passes) {
  PimboAnimCorou = AnimationSheetManager::PlayAnimationFPS(introPimboImage.Get(), FramesOf(sheet), kSheetFps,
                                                           this, {}, {}, false, passes);
}

void LevelIntroManager::StopPimbo() {
  AnimationSheetManager::StopAnimation(this, PimboAnimCorou);
}

void LevelIntroManager::ShowGameplay() {
  StopPimbo();
  AnimationSheetManager::StopAnimation(this, RocketAnimCorou);
  engine::SceneObject* panel = introPanel.Get();
  if (!panel) return;
  // The panel grows for a second before it is hidden, so the callback holds a reference it can
  // test instead of a bare pointer.
  engine::Ref<engine::SceneObject> closing = panel;
  DOTweenManager::TweenScale(panel, 1.5f, 1.0f).OnComplete([closing] {
    if (closing) closing->SetActive(false);
  });
}

// Steps not yet reached no longer run. The sheet animations have their own handles and are not
// touched here.
void LevelIntroManager::StopIntro() {
  IntroSequence.Kill();
}
