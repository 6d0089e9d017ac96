#include "game/scenes/gameplay/gameplay_scene.h"

#include <algorithm>
#include <string>

#include "game/analytics/level_logging_behaviour.h"
#include "game/animation/sprite_sheet_so.h"
#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/theme.h"
#include "game/level/gameplay_ui_manager.h"
#include "game/level/level_intro_manager.h"
#include "game/menu/scene_fader.h"
#include "game/scenes/developer_start.h"
#include "game/scenes/gameplay/minigame_layouts.h"
#include "game/scenes/layout_reflow.h"
#include "game/scenes/scene_layout.h"
#include "game/scenes/session_objects.h"
#include "platform/engine/animation/animation.h"
#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/particles/particle_effect.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

using engine::Image;
using engine::SceneObject;
using engine::Sprite;
using engine::Vec2;
using engine::World;

namespace {

// The path of the intro's near layer, above the foot of its 1080-unit picture.
constexpr float kGroundAboveFoot = 60;
constexpr float kLandscapeHeight = 1080;
constexpr float kButtonSize = 200;
constexpr float kCardSize = 480;
// The picture inside the card's frame, clear of its gold rim: creatures drawn to the edges of
// their canvas (a fish's fins, a turtle's flippers) never reach it.
constexpr float kCardPicture = 350;
constexpr const char* kCardClip = "CardPulse";

SceneObject* Particles(engine::ParticleEffect* effect, SceneObject* parent) {
  if (!effect) return nullptr;
  return World::Instantiate(effect->AsTemplate(), parent);
}

engine::ParticleEffect* ThemeEffect(const Theme* theme, const char* effect) {
  if (!theme) return nullptr;
  std::string path = "Templates/" + theme->name + "/" + theme->name + effect;
  auto* loaded = engine::Resources::Load<engine::ParticleEffect>(path);
  if (!loaded) engine::Log::Warning("Gameplay scene: no particle effect " + path);
  return loaded;
}

/// A landscape layer from the screen's bottom left corner, with a mirrored copy after it so
/// the scroll never runs out of picture on the widest screens; `scale` makes it cover a screen
/// taller than its picture.
Image* LandscapeLayer(const char* name, SceneObject* group, Sprite* sprite, float scale) {
  Vec2 size = sprite ? sprite->canvasSize : Vec2{3600, kLandscapeHeight};
  SceneObject* layer = SceneLayout::Place(name, group, {0, 0}, {0, 0}, size);
  layer->Rect().pivot = {0, 0};
  layer->SetLocalScale({scale, scale, 1});
  Image* image = SceneLayout::AddImage(layer, sprite);
  image->raycastTarget = false;
  SceneObject* mirror =
      SceneLayout::Place((std::string(name) + "Mirror").c_str(), layer, {1, 0.5f}, {0, 0}, size);
  mirror->Rect().pivot = {1, 0.5f};
  mirror->SetLocalScale({-1, 1, 1});
  SceneLayout::AddImage(mirror, sprite)->raycastTarget = false;
  return image;
}

/// The session's theme, after the developer start has had its say.
Theme* MakeSession() {
  GameManager* session = SessionObjects::Build();
  DeveloperStart::Apply(*session);
  return session->currentTheme;
}

struct WinScreen {
  SceneObject* dialog;
  Image* cameraShot;
  Image* pimboWin;
  Image* flash;
  engine::Button* restart;
  engine::Button* next;
  SceneObject* block;
};

WinScreen BuildWinScreen(SceneObject* canvas, const PlayLayout& layout) {
  WinScreen win{};
  win.dialog = SceneLayout::FullScreen("winScreenDialog", canvas);
  SceneLayout::AddImage(win.dialog, nullptr, {0.05f, 0.08f, 0.2f, 0.45f});
  const float s = layout.photoScale;
  const Vec2 at = layout.photoCentre;
  // The photo's sky behind the frame's window, which sits in the frame's upper part.
  SceneLayout::AddImage(
      SceneLayout::Centred("cameraShotBackdrop", win.dialog, at + Vec2{0, 48} * s, Vec2{495, 501} * s),
      nullptr, {0.85f, 0.94f, 1, 1});
  SceneObject* shot = SceneLayout::Centred("cameraShotImage", win.dialog, at, Vec2{600, 696} * s);
  win.cameraShot = SceneLayout::AddImage(shot, SceneLayout::UISprite("camera_frame.png"));
  SceneObject* pimbo =
      SceneLayout::Centred("pimboWinImage", win.dialog, at + Vec2{0, 48} * s, Vec2{440, 440} * s);
  win.pimboWin = SceneLayout::AddImage(pimbo, nullptr);
  const float above = layout.winButtonsAbove;
  win.restart = SceneLayout::AddButton(
      SceneLayout::Place("restartButton", win.dialog, {0.5f, 0}, {-170, above}, {kButtonSize, kButtonSize}),
      SceneLayout::UISprite("button_restart.png"));
  win.next = SceneLayout::AddButton(
      SceneLayout::Place("nextButton", win.dialog, {0.5f, 0}, {170, above}, {kButtonSize, kButtonSize}),
      SceneLayout::UISprite("button_next.png"));
  win.block = SceneLayout::FullScreen("blockImage", win.dialog);
  SceneLayout::AddImage(win.block, nullptr, engine::Color::Clear());
  SceneObject* flash = SceneLayout::FullScreen("flashScreenImage", win.dialog);
  win.flash = SceneLayout::AddImage(flash, nullptr, {1, 1, 1, 0.9f});
  flash->SetActive(false);
  win.dialog->SetActive(false);
  return win;
}

/// Where the intro's mascot starts and how large it is, and where the card waits.
struct IntroLayout {
  float ground;
  float pimboSize;
  Vec2 pimbo;
  Vec2 card;
  float layerScale;
};

// The mascot walks back 3 units from where it starts (after jumping 5 forward, or 7 in
// "Ocean", in the full intro): it starts where the walk ends on screen, and in a narrow
// window the far end of the jump may leave it for a moment.
IntroLayout IntroFor(Vec2 canvas, bool ocean) {
  IntroLayout intro{};
  intro.layerScale = std::max(1.0f, canvas.y / kLandscapeHeight);
  intro.ground = -canvas.y / 2 + kGroundAboveFoot * intro.layerScale;
  const float halfWidth = canvas.x / 2;
  if (SceneLayout::IsPortrait(canvas)) {
    intro.pimboSize = 300;
    intro.pimbo = {-halfWidth + 520, 0};
    intro.card = {0, std::min(420.0f, canvas.y / 2 - 300 - kCardSize / 2)};
  } else if (canvas.x < 1500 || canvas.y < 1000) {
    intro.pimboSize = 300;
    intro.pimbo = {ocean ? -110.0f : -100.0f, 0};
    intro.card = {std::min(430.0f, halfWidth - kCardSize / 2 - SceneLayout::kEdgeMargin),
                  std::min(170.0f, canvas.y / 2 - kCardSize / 2 - SceneLayout::kEdgeMargin - 10)};
  } else {
    intro.pimboSize = 360;
    intro.pimbo = {ocean ? -270.0f : -162.0f, 0};
    intro.card = {430, 170};
  }
  // The Ocean mascot swims in from above and settles lower, so it starts higher.
  intro.pimbo.y = intro.ground + intro.pimboSize / 2 + (ocean ? 270 : 0);
  return intro;
}

void BuildIntro(SceneObject* canvas, const Theme* theme, Vec2 canvasSize) {
  SceneObject* panel = SceneLayout::FullScreen("introPanel", canvas);
  // Catches every touch, so connect-the-dots beneath waits for the card.
  SceneLayout::AddImage(panel, nullptr, {0.55f, 0.8f, 0.95f, 1});

  SceneObject* group = SceneLayout::FullScreen("introBackgroundGroupGO", panel);
  Sprite* far = theme ? theme->themeIntroBackground[0] : nullptr;
  Sprite* near = theme ? theme->themeIntroBackground[1] : nullptr;
  bool ocean = theme && theme->name == "Ocean";
  const IntroLayout layout = IntroFor(canvasSize, ocean);
  Image* farLayer = LandscapeLayer("introBackgroundFar", group, far, layout.layerScale);
  Image* nearLayer = LandscapeLayer("introBackgroundNear", group, near, layout.layerScale);
  const float groundY = layout.ground;
  const float pimboSize = layout.pimboSize;
  const Vec2 pimboAt = layout.pimbo;

  SceneObject* ground = SceneLayout::Place("groundTrans", panel, {0.5f, 0.5f}, {0, groundY}, {10, 10});

  Sprite* vehicleFirst = theme && theme->verhicleParking && !theme->verhicleParking->listSprites.empty()
                             ? theme->verhicleParking->listSprites.front()
                             : nullptr;
  Vec2 vehicleSize = vehicleFirst ? vehicleFirst->canvasSize : Vec2{320, 640};
  // The vehicle stays where it landed, so it scrolls away with the landscape.
  SceneObject* vehicle = SceneLayout::Place(
      "introVerhicleImage", group, {0.5f, 0.5f},
      {pimboAt.x, (ocean ? pimboAt.y - pimboSize / 2 : groundY) + vehicleSize.y / 2}, vehicleSize);
  Image* vehicleImage = SceneLayout::AddImage(vehicle, vehicleFirst);
  vehicleImage->raycastTarget = false;
  SceneObject* vehicleParticles =
      SceneLayout::Place("verhicleParticleTrans", vehicle, {0.5f, 0}, {0, 40}, {10, 10});

  SceneObject* cardObject =
      SceneLayout::Place("introPuzzleImage", panel, {0.5f, 0.5f}, layout.card, {kCardPicture, kCardPicture});
  SceneLayout::AddImage(cardObject, nullptr);
  cardObject->AddComponent<engine::Button>();
  SceneLayout::FullScreen("introCardFrame", cardObject, (kCardSize - kCardPicture) / 2)
      ->AddComponent<Image>()
      ->sprite = SceneLayout::UISprite("level_button_frame.png");
  auto* cardClip = cardObject->AddComponent<engine::Animation>();
  cardClip->AddClip(engine::AnimationClip(kCardClip).Looping().WithUniformScale(
      {{0, 1}, {0.5f, 1.08f}, {1, 1}}, engine::Interpolation::Smooth));
  cardClip->defaultClip = kCardClip;

  SceneObject* pimbo =
      SceneLayout::Place("introPimboImage", panel, {0.5f, 0.5f}, pimboAt, {pimboSize, pimboSize});
  Image* pimboImage = SceneLayout::AddImage(pimbo, theme ? theme->pimboComeOut : nullptr);
  pimboImage->raycastTarget = false;
  SceneObject* sparkleAt = SceneLayout::Place("sparkleParticle", panel, {0.5f, 0.5f}, pimboAt, {10, 10});
  SceneObject* sparkle = Particles(ThemeEffect(theme, "PointSparkle"), sparkleAt);

  auto* intro = World::CreateObject("LevelIntroManager")->AddComponent<LevelIntroManager>();
  intro->introPanel = panel;
  intro->introBackgroundGroupGO = group;
  intro->introBackground = {farLayer, nearLayer};
  intro->introPuzzleImage = cardObject->GetComponent<Image>();
  intro->introVerhicleImage = vehicleImage;
  intro->introPimboImage = pimboImage;
  intro->verhicleParticleTrans = vehicleParticles;
  intro->groundTrans = ground;
  intro->sparkleParticle = sparkle ? sparkle->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
}

}  // namespace

void GameplayScene::Build() {
  SceneLayout::AddMainCamera({0.55f, 0.8f, 0.95f, 1});
  Theme* theme = MakeSession();
  const Vec2 canvasSize = SceneLayout::CanvasSize();
  const PlayLayout layout = PlayLayout::For(canvasSize, theme && theme->name == "Ocean");

  SceneObject* canvas = World::CreateUIObject("GameplayCanvas");
  canvas->AddComponent<engine::Canvas>();

  SceneObject* background =
      SceneLayout::Place("backgroundImage", canvas, {0.5f, 0.5f}, {0, 0}, SceneLayout::kBackgroundPicture);
  Image* backgroundImage = SceneLayout::AddImage(background, nullptr);
  backgroundImage->preserveAspect = false;

  SceneObject* pointAndClick = BuildPointAndClickStep(canvas, layout);
  SceneObject* coloring = BuildColoringStep(canvas, layout);
  SceneObject* jigsaw = BuildJigsawStep(canvas, layout);
  SceneObject* quiz = BuildQuizStep(canvas, layout);
  SceneObject* collection = SceneLayout::Place("collectionImage", canvas, {1, 0}, {-150, 150}, {220, 220});

  // Listeners run in the order their components woke: the next minigame starts before this
  // screen reacts to a finish, and the tutorial hand and the level's reports follow it.
  auto* ui = World::CreateObject("GameplayUIManager")->AddComponent<GameplayUIManager>();
  ui->backgroundImage = backgroundImage;
  ui->pointAndClickGO = pointAndClick;
  ui->coloringGO = coloring;
  ui->jigsawGO = jigsaw;
  ui->quizGO = quiz;
  ui->collectionImage = SceneLayout::AddImage(collection, SceneLayout::UISprite("sticker_book_icon.png"));
  BuildTutorialHand(canvas, layout);

  BuildIntro(canvas, theme, canvasSize);

  WinScreen win = BuildWinScreen(canvas, layout);
  ui->winScreenDialog = win.dialog;
  ui->cameraShotImage = win.cameraShot;
  ui->pimboWinImage = win.pimboWin;
  ui->flashScreenImage = win.flash;
  ui->restartButton = win.restart;
  ui->nextButton = win.next;
  ui->blockImage = win.block;

  ui->homeButton =
      SceneLayout::AddButton(SceneLayout::Place("homeButton", canvas, {0, 1}, {120, -120}, {170, 170}),
                             SceneLayout::UISprite("button_home.png"));

  SceneObject* fader = SceneLayout::FullScreen("sceneFader", canvas);
  Image* faderImage = SceneLayout::AddImage(fader, nullptr, {0.04f, 0.05f, 0.12f, 1});
  // Clear once faded in: it must not swallow the child's taps.
  faderImage->raycastTarget = false;
  fader->AddComponent<SceneFader>()->img = faderImage;
  fader->SetActive(false);
  ui->sceneFader = fader;

  World::CreateObject("LevelLoggingBehaviour")->AddComponent<LevelLoggingBehaviour>();

  engine::Ref<SceneObject> backgroundRef = background;
  LayoutReflow::Attach(canvas, [backgroundRef](Vec2 size) {
    if (backgroundRef)
      backgroundRef->Rect().sizeDelta = SceneLayout::CoverSize(SceneLayout::kBackgroundPicture, size);
  });
}
