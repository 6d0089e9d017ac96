#include "game/scenes/main_menu/menu_layouts.h"

#include <algorithm>
#include <string>

#include "game/core/theme.h"
#include "game/core/video_controller.h"
#include "game/menu/internet_checker_canvas.h"
#include "game/menu/main_menu_animation.h"
#include "game/menu/popup_panel.h"
#include "game/menu/scene_fader.h"
#include "game/menu/select_level_button.h"
#include "game/menu/select_level_panel.h"
#include "game/menu/select_theme_button.h"
#include "game/menu/select_theme_panel.h"
#include "game/scenes/parents/parents_layouts.h"
#include "game/scenes/scene_layout.h"
#include "platform/engine/animation/animation.h"
#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/video/video_player.h"

using engine::Button;
using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::Vec2;
using engine::World;

namespace {

// Canvases drawn over the menu's own, lowest first.
constexpr int kVideoCanvasOrder = 10;
constexpr int kFaderCanvasOrder = 20;
constexpr int kNoticeCanvasOrder = 100;

constexpr float kReferenceWidth = 1920;
constexpr float kReferenceHeight = 1080;
constexpr float kCornerButtonSize = 180;
constexpr Vec2 kTopLeftCorner{140, -140};
constexpr Vec2 kTopRightCorner{-140, -140};
constexpr Color kInk{0.16f, 0.2f, 0.45f, 1};
constexpr Color kBackdrop{0.05f, 0.05f, 0.15f, 0.6f};
constexpr const char* kCurrentThemeClip = "CurrentThemePulse";

Button* CornerButton(const char* name, SceneObject* parent, bool left, const char* sprite) {
  SceneObject* object =
      SceneLayout::Place(name, parent, left ? Vec2{0, 1} : Vec2{1, 1},
                         left ? kTopLeftCorner : kTopRightCorner, {kCornerButtonSize, kCornerButtonSize});
  return SceneLayout::AddButton(object, SceneLayout::UISprite(sprite));
}

engine::Text* AddLabel(const char* name, SceneObject* parent, const std::string& words, Vec2 position,
                       Vec2 size, float fontSize, Color color = kInk) {
  auto* text = SceneLayout::Centred(name, parent, position, size)->AddComponent<engine::Text>();
  text->text = words;
  text->fontSize = fontSize;
  text->bold = true;
  text->color = color;
  text->raycastTarget = false;
  return text;
}

/// A picture that fills the screen at any aspect ratio, cropped rather than squashed.
Vec2 CoverSize(Vec2 pictureSize) {
  float screenWidth = kReferenceHeight * engine::Screen::Aspect();
  float scale = std::max(screenWidth / pictureSize.x, kReferenceHeight / pictureSize.y);
  return pictureSize * scale;
}

SceneObject* CanvasRoot(const char* name, int sortingOrder) {
  SceneObject* root = World::CreateUIObject(name);
  root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return root;
}

engine::Template LevelButtonTemplate() {
  return {"selectLevelButtonPrefab", [](SceneObject* parent) {
            SceneObject* button = World::CreateUIObject("SelectLevelButton", parent);
            button->Rect().sizeDelta = {300, 300};
            SceneLayout::AddButton(button, nullptr);
            button->AddComponent<SelectLevelButton>();
            return button;
          }};
}

SceneObject* BuildThemeButton(SceneObject* row, Theme* theme) {
  SceneObject* object = World::CreateUIObject(theme->name, row);
  object->Rect().sizeDelta = {380, 380};
  SceneLayout::AddButton(object, theme->themeThumbnail);
  SceneObject* badge = SceneLayout::Place("lockImage", object, {1, 1}, {-60, -60}, {140, 140});
  auto* lock = SceneLayout::AddImage(badge, nullptr);
  lock->preserveAspect = true;
  lock->raycastTarget = false;
  auto* button = object->AddComponent<SelectThemeButton>();
  button->theme = theme;
  button->lockImage = lock;
  return object;
}

}  // namespace

Button* BuildTitleScreen(SceneObject* parent) {
  SceneObject* title = SceneLayout::FullScreen("titleScreen", parent);
  SceneLayout::AddImage(SceneLayout::Centred("titleBackground", title, {0, 0}, {2560, 1080}),
                        SceneLayout::UISprite("title_background.png"))
      ->raycastTarget = false;
  auto* motion = title->AddComponent<MainMenuAnimation>();
  SceneObject* planet1 = SceneLayout::Place("planet1", title, {0, 1}, {260, -250}, {280, 280});
  SceneLayout::AddImage(planet1, SceneLayout::UISprite("title_planet1.png"))->raycastTarget = false;
  SceneObject* planet2 = SceneLayout::Place("planet2", title, {1, 1}, {-250, -210}, {240, 240});
  SceneLayout::AddImage(planet2, SceneLayout::UISprite("title_planet2.png"))->raycastTarget = false;
  SceneObject* rocket = SceneLayout::Place("rocket", title, {1, 0.5f}, {-330, -60}, {300, 300});
  SceneLayout::AddImage(rocket, SceneLayout::UISprite("title_rocket.png"))->raycastTarget = false;
  // Pivot near the feet: Pimbo rocks on the ground rather than spinning about the middle.
  SceneObject* pimbo = SceneLayout::Centred("pimbo", title, {-360, -330}, {480, 480});
  pimbo->Rect().pivot = {0.5f, 0.1f};
  engine::Sprite* pose = engine::Resources::Load<engine::Sprite>("Sprites/Animations/Poses/PimboWave.png");
  if (!pose) engine::Log::Warning("Main menu: no sprite for Pimbo");
  SceneLayout::AddImage(pimbo, pose)->raycastTarget = false;
  AddLabel("titleText", title, "Pimbo", {0, 330}, {1000, 200}, 170, {1, 0.93f, 0.55f, 1});

  motion->planet1 = planet1;
  motion->planet2 = planet2;
  motion->rocket = rocket;
  motion->pimbo = pimbo;
  BuildParentsGear(title, "parentsGearButton");

  return SceneLayout::AddButton(SceneLayout::Centred("playButton", title, {140, -220}, {280, 280}),
                                SceneLayout::UISprite("button_play.png"));
}

void BuildThemeSelection(SceneObject* parent, const std::vector<Theme*>& themes, Theme* firstTheme) {
  // The controller sits outside the panel: it must hear the play button while the panel is hidden.
  auto* selection = World::CreateUIObject("ThemeSelection", parent)->AddComponent<SelectThemePanel>();
  SceneObject* panel = SceneLayout::FullScreen("selectThemePanel", parent);
  SceneLayout::AddImage(SceneLayout::FullScreen("backdrop", panel), nullptr, kBackdrop);
  SceneLayout::AddImage(SceneLayout::Centred("frame", panel, {0, -20}, {1240, 700}),
                        SceneLayout::UISprite("panel_frame.png"))
      ->raycastTarget = false;
  AddLabel("title", panel, "Pick a world!", {0, 260}, {1000, 120}, 80);

  SceneObject* row = SceneLayout::Centred("themeButtons", panel, {0, 20}, {0, 380});
  auto* layout = row->AddComponent<engine::LayoutGroup>();
  layout->spacing = 70;
  for (Theme* theme : themes) {
    if (theme) BuildThemeButton(row, theme);
  }

  SceneObject* current = SceneLayout::Centred("currentThemeButton", panel, {0, -250}, {190, 190});
  Button* currentButton = SceneLayout::AddButton(current, SceneLayout::UISprite("button_play.png"));
  auto* pulse = current->AddComponent<engine::Animation>();
  pulse->AddClip(engine::AnimationClip(kCurrentThemeClip)
                     .Looping()
                     .WithUniformScale({{0, 1}, {0.6f, 1.1f}, {1.2f, 1}}, engine::Interpolation::Smooth));
  pulse->defaultClip = kCurrentThemeClip;
  SceneObject* badge = SceneLayout::Place("currentThemeLockImage", current, {1, 1}, {-30, -30}, {100, 100});
  auto* lock = SceneLayout::AddImage(badge, nullptr);
  lock->raycastTarget = false;
  badge->SetActive(false);

  selection->selectThemePanel = panel;
  selection->backButton = CornerButton("backButton", panel, true, "button_back.png");
  selection->currentThemeButton = currentButton;
  selection->currentThemeLockImage = lock;
  selection->currentTheme = firstTheme;
  panel->SetActive(false);
}

SceneObject* BuildLevelSelection(SceneObject* parent) {
  auto* selection = World::CreateUIObject("LevelSelection", parent)->AddComponent<SelectLevelPanel>();
  SceneObject* panel = SceneLayout::FullScreen("selectLevelPanel", parent);
  Image* background =
      SceneLayout::AddImage(SceneLayout::Centred("selectLevelBackground", panel, {0, 0},
                                                 CoverSize({kReferenceWidth, kReferenceHeight})),
                            nullptr);
  background->preserveAspect = false;

  SceneObject* grid = SceneLayout::Centred("selectLevelButtonsDialogTrans", panel, {0, -30}, {1400, 700});
  auto* layout = grid->AddComponent<engine::LayoutGroup>();
  layout->kind = engine::LayoutGroup::Kind::Grid;
  layout->columns = 4;
  layout->cellSize = {300, 300};
  layout->gridSpacing = {60, 50};

  selection->selectLevelPanel = panel;
  selection->selectLevelBackground = background;
  selection->selectLevelButtonsDialogTrans = grid;
  selection->selectLevelButtonPrefab = LevelButtonTemplate();
  selection->backButton = CornerButton("backButton", panel, true, "button_back.png");
  selection->collectionButton = CornerButton("collectionButton", panel, false, "button_stickerbook.png");
  panel->SetActive(false);
  return panel;
}

void BuildPopup(SceneObject* parent) {
  auto* popup = World::CreateUIObject("Popups", parent)->AddComponent<PopupPanel>();
  // The backdrop reaches past the screen's edges so the opening scale never shows them.
  SceneObject* layer = SceneLayout::FullScreen("popupPanel", parent);
  SceneLayout::AddImage(SceneLayout::FullScreen("backdrop", layer, 200), nullptr, kBackdrop);
  SceneObject* frame = SceneLayout::Centred("popupFrame", layer, {0, 0}, {1000, 700});
  SceneLayout::AddImage(frame, SceneLayout::UISprite("popup_frame.png"));

  SceneObject* dialog = SceneLayout::FullScreen("loadAdsFailDialog", frame);
  AddLabel("message", dialog, "No video right now.\nPlease try again later!", {0, 40}, {800, 300}, 64);
  SceneObject* close = SceneLayout::Place("loadAdsFailCloseButton", dialog, {1, 1}, {-40, -40}, {170, 170});

  popup->popupPanel = layer;
  popup->loadAdsFailDialog = dialog;
  popup->loadAdsFailCloseButton = SceneLayout::AddButton(close, SceneLayout::UISprite("button_close.png"));
}

namespace {

/// Dark bars over whatever the 16:9 clip leaves uncovered at another screen shape, so the
/// menu does not peek out beside the intro.
void AddLetterbox(SceneObject* video) {
  constexpr float kClipAspect = 16.0f / 9.0f;
  constexpr Color kBar{0.1f, 0.08f, 0.24f, 1};
  float screenWidth = kReferenceHeight * engine::Screen::Aspect();
  float clipWidth = std::min(screenWidth, kReferenceHeight * kClipAspect);
  Vec2 bar = screenWidth > clipWidth ? Vec2{(screenWidth - clipWidth) / 2, kReferenceHeight}
                                     : Vec2{screenWidth, (kReferenceHeight - clipWidth / kClipAspect) / 2};
  if (bar.x < 1 || bar.y < 1) return;
  bool sideBars = screenWidth > clipWidth;
  for (float edge : {0.0f, 1.0f}) {
    Vec2 anchor = sideBars ? Vec2{edge, 0.5f} : Vec2{0.5f, edge};
    SceneObject* object = SceneLayout::Place("letterbox", video, anchor, {0, 0}, bar);
    object->Rect().pivot = anchor;
    SceneLayout::AddImage(object, nullptr, kBar)->raycastTarget = false;
  }
}

}  // namespace

SceneObject* BuildIntroVideo() {
  SceneObject* canvas = CanvasRoot("IntroVideoCanvas", kVideoCanvasOrder);
  SceneObject* video = SceneLayout::FullScreen("introVideoPlayerGO", canvas);
  video->SetActive(false);
  AddLetterbox(video);
  auto* player = video->AddComponent<engine::VideoPlayer>();
  player->url = (engine::Resources::ContentRoot() / "Video/intro.mp4").string();
  player->renderMode = engine::VideoPlayer::RenderMode::Camera;
  auto* controller = video->AddComponent<VideoController>();
  controller->videoPlayer = player;
  controller->introFaderCurve.keys = {{0, 0}, {1, 1}};
  // Clear, but it takes the taps that skip the clip.
  SceneObject* skipArea = SceneLayout::FullScreen("skipArea", video);
  SceneLayout::AddImage(skipArea, nullptr, {0, 0, 0, 0});
  controller->skipArea = skipArea->AddComponent<engine::EventTrigger>();
  return video;
}

SceneObject* BuildSceneFader() {
  SceneObject* canvas = CanvasRoot("FaderCanvas", kFaderCanvasOrder);
  SceneObject* fader = SceneLayout::FullScreen("sceneFader", canvas);
  Image* overlay = SceneLayout::AddImage(fader, nullptr, {0.04f, 0.05f, 0.12f, 1});
  // Clear once faded in: it must not swallow the child's taps.
  overlay->raycastTarget = false;
  fader->AddComponent<SceneFader>()->img = overlay;
  fader->SetActive(false);
  return fader;
}

void BuildInternetChecker() {
  SceneObject* canvas = CanvasRoot("InternetCheckerCanvas", kNoticeCanvasOrder);
  auto* notice = canvas->AddComponent<InternetCheckerCanvas>();
  SceneObject* block = SceneLayout::FullScreen("blockImage", canvas);
  Image* blockImage = SceneLayout::AddImage(block, nullptr, {0.05f, 0.05f, 0.15f, 0.75f});

  SceneObject* dialog = SceneLayout::Centred("dialogTrans", canvas, {0, 0}, {1000, 700});
  SceneLayout::AddImage(dialog, SceneLayout::UISprite("popup_frame.png"));
  SceneLayout::AddImage(SceneLayout::Centred("noInternetImage", dialog, {0, 120}, {280, 280}),
                        SceneLayout::UISprite("no_internet.png"))
      ->raycastTarget = false;
  AddLabel("message", dialog, "No internet connection", {0, -70}, {860, 100}, 60);
  SceneObject* tryAgain = SceneLayout::Centred("tryAgainButton", dialog, {0, -205}, {150, 150});

  // Shown with the notice, so that on a computer with no network the parents can still
  // reach the switch that stops it asking.
  BuildParentsGear(block, "noticeParentsGearButton");

  notice->blockImage = blockImage;
  notice->dialogTrans = dialog;
  notice->tryAgainButton = SceneLayout::AddButton(tryAgain, SceneLayout::UISprite("button_try_again.png"));
}
