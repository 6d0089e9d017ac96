#include "game/scenes/main_menu/menu_layouts.h"

#include <algorithm>
#include <cmath>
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
#include "game/scenes/layout_reflow.h"
#include "game/scenes/parents/parents_layouts.h"
#include "game/scenes/scene_layout.h"
#include "platform/engine/animation/animation.h"
#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/video/video_player.h"

using engine::Button;
using engine::Color;
using engine::Image;
using engine::Ref;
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
// A corner button's centre from its corner: it keeps kCornerGap from both edges.
constexpr float kCornerGap = 50;
constexpr float kCornerInset = kCornerGap + kCornerButtonSize / 2;
constexpr Vec2 kTopLeftCorner{kCornerInset, -kCornerInset};
constexpr Vec2 kTopRightCorner{-kCornerInset, -kCornerInset};
/// How far down from the top the corner buttons reach, with a little air below them.
constexpr float kCornerBand = kCornerGap + kCornerButtonSize + 10;
constexpr Color kInk{0.16f, 0.2f, 0.45f, 1};
constexpr Color kBackdrop{0.05f, 0.05f, 0.15f, 0.6f};
constexpr const char* kCurrentThemeClip = "CurrentThemePulse";
constexpr const char* kStartHereClip = "StartHere";

constexpr float kThemeButtonSize = 380;
constexpr float kThemeSpacing = 70;
constexpr float kCurrentThemeSize = 190;
constexpr float kLevelButtonSize = 300;
// The popups' frames are drawn sliced, so they keep their rounded corners at any size.
constexpr float kFrameBorder = 110;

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

Image* AddFrame(SceneObject* object, const char* sprite) {
  Image* frame = SceneLayout::AddImage(object, SceneLayout::UISprite(sprite));
  frame->type = Image::Type::Sliced;
  frame->preserveAspect = false;
  frame->sliceBorder = {kFrameBorder, kFrameBorder};
  return frame;
}

SceneObject* CanvasRoot(const char* name, int sortingOrder) {
  SceneObject* root = World::CreateUIObject(name);
  root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return root;
}

/// A gentle, slow breath: the first level still to be played shows the child where to start.
engine::AnimationClip StartHereClip() {
  return engine::AnimationClip(kStartHereClip)
      .Looping()
      .WithUniformScale({{0, 1}, {0.8f, 1.1f}, {1.6f, 1}}, engine::Interpolation::Smooth);
}

engine::Template LevelButtonTemplate() {
  return {"selectLevelButtonPrefab", [](SceneObject* parent) {
            SceneObject* button = World::CreateUIObject("SelectLevelButton", parent);
            button->Rect().sizeDelta = {kLevelButtonSize, kLevelButtonSize};
            SceneLayout::AddButton(button, nullptr);
            button->AddComponent<engine::Animation>()->AddClip(StartHereClip());
            button->AddComponent<SelectLevelButton>();
            return button;
          }};
}

SceneObject* BuildThemeButton(SceneObject* row, Theme* theme) {
  SceneObject* object = World::CreateUIObject(theme->name, row);
  object->Rect().sizeDelta = {kThemeButtonSize, kThemeButtonSize};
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

/// Where one title decoration goes: `position` from the `anchor` point of the screen.
struct Spot {
  Vec2 anchor;
  Vec2 position;
  float size;
};

/// The title screen's pieces, laid out for one window shape.
struct TitleLayout {
  Spot planet1, planet2, rocket, pimbo, title, play;
  float titleFont;
};

// Landscape: decorations keep to their corners and edges, a little smaller in a small window;
// the top-right corner stays free for the parents' button, the planet below it and the
// rocket below the planet even at the top of its drift. Portrait: one column, the title on
// top, Pimbo and the play button near the ground.
TitleLayout TitleFor(Vec2 canvas) {
  if (SceneLayout::IsPortrait(canvas)) {
    const float s = std::min(canvas.x / 1080, canvas.y / 1920);
    const Vec2 c{0.5f, 0.5f};
    return {{c, Vec2{-330, 430} * s, 260 * s},
            {c, Vec2{330, 470} * s, 220 * s},
            {c, Vec2{220, 60} * s, 300 * s},
            {c, Vec2{-200, -560} * s, 480 * s},
            {c, Vec2{0, 700} * s, 1000 * s},
            {c, Vec2{240, -320} * s, 280},
            170 * s};
  }
  const float d = std::clamp(std::min(canvas.x / kReferenceWidth, canvas.y / kReferenceHeight), 0.7f, 1.0f);
  return {{{0, 1}, Vec2{260, -250} * d, 280 * d},
          {{1, 1}, Vec2{-260, -380} * d, 240 * d},
          {{1, 0.5f}, Vec2{-320, -230} * d, 300 * d},
          {{0.5f, 0}, Vec2{-360, 210} * d, 480 * d},
          {{0.5f, 1}, Vec2{0, -190} * d, 1000 * d},
          {{0.5f, 0}, Vec2{140, 320} * d, 280},
          170 * d};
}

void MoveTo(SceneObject* object, const Spot& spot, float height) {
  SceneLayout::Move(object, spot.anchor, spot.position, {spot.size, height});
}

}  // namespace

Button* BuildTitleScreen(SceneObject* parent) {
  SceneObject* title = SceneLayout::FullScreen("titleScreen", parent);
  Image* background = SceneLayout::AddImage(
      SceneLayout::Centred("titleBackground", title, {0, 0}, SceneLayout::kBackgroundPicture),
      SceneLayout::UISprite("title_background.png"));
  background->raycastTarget = false;
  background->preserveAspect = false;
  auto* motion = title->AddComponent<MainMenuAnimation>();
  // The bobbing planet and the drifting rocket move inside places the layout sets, so a
  // change of window shape carries their motion along.
  SceneObject* planet1Place = SceneLayout::Centred("planet1Place", title, {0, 0}, {280, 280});
  SceneObject* planet1 = SceneLayout::FullScreen("planet1", planet1Place);
  SceneLayout::AddImage(planet1, SceneLayout::UISprite("title_planet1.png"))->raycastTarget = false;
  SceneObject* planet2 = SceneLayout::Centred("planet2", title, {0, 0}, {240, 240});
  SceneLayout::AddImage(planet2, SceneLayout::UISprite("title_planet2.png"))->raycastTarget = false;
  SceneObject* rocketPlace = SceneLayout::Centred("rocketPlace", title, {0, 0}, {300, 300});
  SceneObject* rocket = SceneLayout::FullScreen("rocket", rocketPlace);
  SceneLayout::AddImage(rocket, SceneLayout::UISprite("title_rocket.png"))->raycastTarget = false;
  // Pivot near the feet: Pimbo rocks on the ground rather than spinning about the middle.
  SceneObject* pimbo = SceneLayout::Centred("pimbo", title, {0, 0}, {480, 480});
  pimbo->Rect().pivot = {0.5f, 0.1f};
  engine::Sprite* pose = engine::Resources::Load<engine::Sprite>("Sprites/Animations/Poses/PimboWave.png");
  if (!pose) engine::Log::Warning("Main menu: no sprite for Pimbo");
  SceneLayout::AddImage(pimbo, pose)->raycastTarget = false;
  engine::Text* titleText =
      AddLabel("titleText", title, "Pimbo", {0, 0}, {1000, 200}, 170, {1, 0.93f, 0.55f, 1});
  Button* play = SceneLayout::AddButton(SceneLayout::Centred("playButton", title, {0, 0}, {280, 280}),
                                        SceneLayout::UISprite("button_play.png"));

  motion->planet1 = planet1;
  motion->planet2 = planet2;
  motion->rocket = rocket;
  motion->pimbo = pimbo;
  BuildParentsGear(title, "parentsGearButton");

  Ref<SceneObject> backgroundRef = background->Owner(), planet1Ref = planet1Place, planet2Ref = planet2,
                   rocketRef = rocketPlace, pimboRef = pimbo, playRef = play->Owner();
  Ref<engine::Text> textRef = titleText;
  LayoutReflow::Attach(title, [=](Vec2 canvas) {
    if (!backgroundRef || !planet1Ref || !planet2Ref || !rocketRef || !pimboRef || !playRef || !textRef)
      return;
    const TitleLayout layout = TitleFor(canvas);
    backgroundRef->Rect().sizeDelta = SceneLayout::CoverSize(SceneLayout::kBackgroundPicture, canvas);
    MoveTo(planet1Ref.Get(), layout.planet1, layout.planet1.size);
    MoveTo(planet2Ref.Get(), layout.planet2, layout.planet2.size);
    MoveTo(rocketRef.Get(), layout.rocket, layout.rocket.size);
    MoveTo(pimboRef.Get(), layout.pimbo, layout.pimbo.size);
    MoveTo(playRef.Get(), layout.play, layout.play.size);
    MoveTo(textRef->Owner(), layout.title, layout.titleFont * 1.2f);
    textRef->fontSize = layout.titleFont;
  });
  return play;
}

namespace {

struct ThemePanelParts {
  Ref<SceneObject> frame, heading, row, current;
  Ref<engine::LayoutGroup> grid;
  int themeCount = 0;
};

// The theme panel never cuts through the title's "Pimbo": it sits below the word when there
// is room for it there, and covers the word whole when there is not.
void LayOutThemePanel(const ThemePanelParts& parts, Vec2 canvas) {
  const TitleLayout title = TitleFor(canvas);
  const float titleCentre =
      title.title.anchor.y == 1 ? canvas.y / 2 + title.title.position.y : title.title.position.y;
  const float titleTop = titleCentre + title.titleFont * 0.45f;
  const float titleBottom = titleCentre - title.titleFont * 0.42f;
  const float bottom = -canvas.y / 2 + 30;

  const float frameWidth = std::min(1240.0f, canvas.x - 2 * SceneLayout::kEdgeMargin);
  const int columns = std::max(
      1, std::min(parts.themeCount,
                  static_cast<int>((frameWidth - 60 + kThemeSpacing) / (kThemeButtonSize + kThemeSpacing))));
  const int rows = std::max(1, (parts.themeCount + columns - 1) / columns);
  const float rowsHeight = rows * kThemeButtonSize + (rows - 1) * kThemeSpacing;
  // The padding clears the frame picture's thick border.
  constexpr float kPadding = 44, kHeading = 80, kGap = 16;
  const float stack = kPadding + kHeading + kGap + rowsHeight + kGap + kCurrentThemeSize + kPadding;

  float top = titleBottom - 10;
  float height = std::min(top - bottom, stack + 80);
  if (top - bottom < stack) {
    // Covering the word, the frame takes the whole height: its buttons start below the back
    // button, so they need every bit of it.
    top = std::min(canvas.y / 2 - SceneLayout::kEdgeMargin, titleTop + 30);
    height = std::max(stack, top + canvas.y / 2 - 20);
  } else {
    // Below the word, in the middle of the room there is.
    top = (top + bottom + height) / 2;
  }
  const float centre = top - height / 2;
  SceneLayout::Move(parts.frame.Get(), {0.5f, 0.5f}, {0, centre}, {frameWidth, height});
  // The pieces share out whatever height the frame has beyond what they need.
  const float spare = (height - stack) / 4;
  float y = top - kPadding - spare - kHeading / 2;
  SceneLayout::Move(parts.heading.Get(), {0.5f, 0.5f}, {0, y}, {frameWidth - 80, kHeading});
  // The buttons start below the corner's back button, whatever room the heading leaves them.
  const float rowTop = std::min(y - kHeading / 2 - kGap - spare, canvas.y / 2 - kCornerBand);
  y = rowTop - rowsHeight / 2;
  SceneLayout::Move(parts.row.Get(), {0.5f, 0.5f}, {0, y}, {frameWidth - 60, rowsHeight});
  parts.grid->columns = columns;
  parts.grid->Arrange();
  y -= rowsHeight / 2 + kGap + spare + kCurrentThemeSize / 2;
  SceneLayout::Move(parts.current.Get(), {0.5f, 0.5f}, {0, y}, {kCurrentThemeSize, kCurrentThemeSize});
}

}  // namespace

void BuildThemeSelection(SceneObject* parent, const std::vector<Theme*>& themes, Theme* firstTheme) {
  // The controller sits outside the panel: it must hear the play button while the panel is hidden.
  SceneObject* host = World::CreateUIObject("ThemeSelection", parent);
  auto* selection = host->AddComponent<SelectThemePanel>();
  SceneObject* panel = SceneLayout::FullScreen("selectThemePanel", parent);
  SceneLayout::AddImage(SceneLayout::FullScreen("backdrop", panel), nullptr, kBackdrop);
  SceneObject* frame = SceneLayout::Centred("frame", panel, {0, 0}, {1240, 700});
  AddFrame(frame, "panel_frame.png")->raycastTarget = false;
  engine::Text* heading = AddLabel("title", panel, "Pick a world!", {0, 0}, {1000, 100}, 80);

  SceneObject* row = SceneLayout::Centred("themeButtons", panel, {0, 0}, {0, kThemeButtonSize});
  auto* layout = row->AddComponent<engine::LayoutGroup>();
  layout->kind = engine::LayoutGroup::Kind::Grid;
  layout->cellSize = {kThemeButtonSize, kThemeButtonSize};
  layout->gridSpacing = {kThemeSpacing, kThemeSpacing};
  int themeCount = 0;
  for (Theme* theme : themes) {
    if (!theme) continue;
    BuildThemeButton(row, theme);
    ++themeCount;
  }

  SceneObject* current =
      SceneLayout::Centred("currentThemeButton", panel, {0, 0}, {kCurrentThemeSize, kCurrentThemeSize});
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

  ThemePanelParts parts{frame, heading->Owner(), row, current, layout, themeCount};
  LayoutReflow::Attach(host, [parts](Vec2 canvas) {
    if (parts.frame && parts.heading && parts.row && parts.current && parts.grid)
      LayOutThemePanel(parts, canvas);
  });
}

namespace {

struct LevelPanelParts {
  Ref<Image> background;
  Ref<SceneObject> view, grid;
  Ref<engine::ScrollRect> scroll;
  Ref<engine::LayoutGroup> layout;
  int levelCount = 0;
};

// All of a theme's levels at once where the window has room: four to a row in landscape,
// three in portrait. A window too small for that keeps the buttons at their size and lays
// them in two rows that scroll sideways.
void LayOutLevelPanel(const LevelPanelParts& parts, Vec2 canvas) {
  parts.background->Owner()->Rect().sizeDelta =
      SceneLayout::CoverSize(SceneLayout::kBackgroundPicture, canvas);
  const int count = std::max(1, parts.levelCount);
  const float margin = SceneLayout::kEdgeMargin;
  // Beside the corner buttons the grid may rise to the top; otherwise it starts below them.
  const float besideCorners = canvas.x - 2 * (kCornerGap + kCornerButtonSize + 20);
  const Vec2 belowCorners{canvas.x - 2 * margin, canvas.y - kCornerBand - margin};

  struct Option {
    int columns;
    Vec2 spacing;
  };
  const Option options[] = {{4, {60, 50}}, {3, {60, 50}}, {3, {30, 30}}};
  for (const Option& option : options) {
    const int rows = (count + option.columns - 1) / option.columns;
    const Vec2 size{option.columns * kLevelButtonSize + (option.columns - 1) * option.spacing.x,
                    rows * kLevelButtonSize + (rows - 1) * option.spacing.y};
    const bool fitsBeside = size.x <= besideCorners && size.y <= canvas.y - 2 * margin;
    const bool fitsBelow = size.x <= belowCorners.x && size.y <= belowCorners.y;
    if (!fitsBeside && !fitsBelow) continue;
    const float top = fitsBelow ? canvas.y / 2 - kCornerBand : canvas.y / 2 - margin;
    const float areaHeight = top - (-canvas.y / 2 + margin);
    SceneLayout::Move(parts.view.Get(), {0.5f, 0.5f}, {0, top - areaHeight / 2},
                      {std::max(size.x, belowCorners.x), areaHeight});
    parts.grid->Rect().sizeDelta = parts.view->Rect().sizeDelta;
    parts.layout->columns = option.columns;
    parts.layout->gridSpacing = option.spacing;
    parts.layout->Arrange();
    parts.scroll->SetHorizontalNormalizedPosition(0);
    return;
  }
  constexpr Vec2 kScrollSpacing{40, 20};
  const int columns = (count + 1) / 2;
  const float height = 2 * kLevelButtonSize + kScrollSpacing.y;
  const float top = canvas.y / 2 - kCornerBand;
  SceneLayout::Move(parts.view.Get(), {0.5f, 0.5f}, {0, top - (top + canvas.y / 2 - 20) / 2},
                    {belowCorners.x, top + canvas.y / 2 - 20});
  parts.grid->Rect().sizeDelta = {columns * kLevelButtonSize + (columns - 1) * kScrollSpacing.x + 2 * 20,
                                  height};
  parts.layout->columns = columns;
  parts.layout->gridSpacing = kScrollSpacing;
  parts.layout->Arrange();
  parts.scroll->SetHorizontalNormalizedPosition(0);
}

}  // namespace

SceneObject* BuildLevelSelection(SceneObject* parent, int mostLevels) {
  SceneObject* host = World::CreateUIObject("LevelSelection", parent);
  auto* selection = host->AddComponent<SelectLevelPanel>();
  SceneObject* panel = SceneLayout::FullScreen("selectLevelPanel", parent);
  Image* background = SceneLayout::AddImage(
      SceneLayout::Centred("selectLevelBackground", panel, {0, 0}, {kReferenceWidth, kReferenceHeight}),
      nullptr);
  background->preserveAspect = false;

  SceneObject* view = SceneLayout::Centred("selectLevelButtonsView", panel, {0, 0}, {1400, 700});
  // Clear, but a target: a drag between buttons scrolls them when they scroll.
  SceneLayout::AddImage(view, nullptr, Color{1, 1, 1, 0.01f});
  view->AddComponent<engine::Mask>();
  SceneObject* grid = World::CreateUIObject("selectLevelButtonsDialogTrans", view);
  grid->Rect().anchorMin = grid->Rect().anchorMax = {0, 0.5f};
  grid->Rect().pivot = {0, 0.5f};
  auto* layout = grid->AddComponent<engine::LayoutGroup>();
  layout->kind = engine::LayoutGroup::Kind::Grid;
  layout->columns = 4;
  layout->cellSize = {kLevelButtonSize, kLevelButtonSize};
  layout->gridSpacing = {60, 50};
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = grid;

  selection->selectLevelPanel = panel;
  selection->selectLevelBackground = background;
  selection->selectLevelButtonsDialogTrans = grid;
  selection->selectLevelButtonPrefab = LevelButtonTemplate();
  selection->startHereClip = kStartHereClip;
  selection->backButton = CornerButton("backButton", panel, true, "button_back.png");
  selection->collectionButton = CornerButton("collectionButton", panel, false, "button_stickerbook.png");
  panel->SetActive(false);

  LevelPanelParts parts{background, view, grid, scroll, layout, mostLevels};
  LayoutReflow::Attach(host, [parts](Vec2 canvas) {
    if (parts.background && parts.view && parts.grid && parts.scroll && parts.layout)
      LayOutLevelPanel(parts, canvas);
  });
  return panel;
}

void BuildPopup(SceneObject* parent) {
  SceneObject* host = World::CreateUIObject("Popups", parent);
  auto* popup = host->AddComponent<PopupPanel>();
  // The backdrop reaches past the screen's edges so the opening scale never shows them.
  SceneObject* layer = SceneLayout::FullScreen("popupPanel", parent);
  SceneLayout::AddImage(SceneLayout::FullScreen("backdrop", layer, 400), nullptr, kBackdrop);
  SceneObject* frame = SceneLayout::Centred("popupFrame", layer, {0, 0}, {1000, 700});
  AddFrame(frame, "popup_frame.png");

  SceneObject* dialog = SceneLayout::FullScreen("loadAdsFailDialog", frame);
  engine::Text* message =
      AddLabel("message", dialog, "No video right now.\nPlease try again later!", {0, 40}, {800, 300}, 64);
  SceneObject* close = SceneLayout::Place("loadAdsFailCloseButton", dialog, {1, 1}, {-40, -40}, {170, 170});

  popup->popupPanel = layer;
  popup->loadAdsFailDialog = dialog;
  popup->loadAdsFailCloseButton = SceneLayout::AddButton(close, SceneLayout::UISprite("button_close.png"));

  Ref<SceneObject> frameRef = frame;
  Ref<engine::Text> messageRef = message;
  LayoutReflow::Attach(host, [frameRef, messageRef](Vec2 canvas) {
    if (!frameRef || !messageRef) return;
    // The close button stands 45 units out of the frame's corner.
    const float width = std::min(1000.0f, canvas.x - 2 * (SceneLayout::kEdgeMargin + 45));
    frameRef->Rect().sizeDelta = {width, 700};
    messageRef->Owner()->Rect().sizeDelta = {width - 200, 300};
  });
}

namespace {

/// Dark bars over whatever the 16:9 clip leaves uncovered at another screen shape, so the
/// menu does not peek out beside the intro.
void LayOutLetterbox(SceneObject* bars[2], Vec2 canvas) {
  constexpr float kClipAspect = 16.0f / 9.0f;
  const bool sideBars = canvas.x / canvas.y > kClipAspect;
  const float clipWidth = std::min(canvas.x, canvas.y * kClipAspect);
  const Vec2 bar = sideBars ? Vec2{(canvas.x - clipWidth) / 2 + 1, canvas.y}
                            : Vec2{canvas.x, (canvas.y - clipWidth / kClipAspect) / 2 + 1};
  for (int i = 0; i < 2; ++i) {
    const float edge = static_cast<float>(i);
    const Vec2 anchor = sideBars ? Vec2{edge, 0.5f} : Vec2{0.5f, edge};
    SceneLayout::Move(bars[i], anchor, {0, 0}, bar);
    bars[i]->Rect().pivot = anchor;
  }
}

}  // namespace

SceneObject* BuildIntroVideo() {
  SceneObject* canvas = CanvasRoot("IntroVideoCanvas", kVideoCanvasOrder);
  SceneObject* video = SceneLayout::FullScreen("introVideoPlayerGO", canvas);
  video->SetActive(false);
  constexpr Color kBar{0.1f, 0.08f, 0.24f, 1};
  SceneObject* bars[2];
  for (SceneObject*& bar : bars) {
    bar = SceneLayout::Centred("letterbox", video, {0, 0}, {0, 0});
    SceneLayout::AddImage(bar, nullptr, kBar)->raycastTarget = false;
  }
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
  Ref<SceneObject> left = bars[0], right = bars[1];
  LayoutReflow::Attach(canvas, [left, right](Vec2 size) {
    SceneObject* pair[2] = {left.Get(), right.Get()};
    if (pair[0] && pair[1]) LayOutLetterbox(pair, size);
  });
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
  AddFrame(dialog, "popup_frame.png");
  SceneLayout::AddImage(SceneLayout::Centred("noInternetImage", dialog, {0, 120}, {280, 280}),
                        SceneLayout::UISprite("no_internet.png"))
      ->raycastTarget = false;
  engine::Text* message = AddLabel("message", dialog, "No internet connection", {0, -70}, {860, 100}, 60);
  SceneObject* tryAgain = SceneLayout::Centred("tryAgainButton", dialog, {0, -205}, {150, 150});

  // Shown with the notice, so that on a computer with no network the parents can still
  // reach the switch that stops it asking.
  BuildParentsGear(block, "noticeParentsGearButton");

  notice->blockImage = blockImage;
  notice->dialogTrans = dialog;
  notice->tryAgainButton = SceneLayout::AddButton(tryAgain, SceneLayout::UISprite("button_try_again.png"));

  Ref<SceneObject> dialogRef = dialog;
  Ref<engine::Text> messageRef = message;
  LayoutReflow::Attach(canvas, [dialogRef, messageRef](Vec2 size) {
    if (!dialogRef || !messageRef) return;
    const float width = std::min(1000.0f, size.x - 2 * SceneLayout::kEdgeMargin);
    dialogRef->Rect().sizeDelta = {width, 700};
    messageRef->Owner()->Rect().sizeDelta = {width - 140, 100};
  });
}
