// Every screen at every window shape a desktop gives: a screenshot of each into the build
// tree's size sheets (size_sheets/<screen>.png, the sizes side by side in the order below),
// and, from the scene's own rectangles, every button and play element wholly on screen, no
// two buttons over each other and no button smaller on screen than at 1280 x 720.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/reward_interstitial_popup.h"
#include "game/common/packaged_templates.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/sticker.h"
#include "game/core/theme.h"
#include "game/parents/parental_gate.h"
#include "game/parents/parents_panel.h"
#include "game/scenes/developer_start.h"
#include "game/scenes/scene_registry.h"
#include "game/stickers/local_data_manager.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/device/application.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/storage/prefs.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/services/reachability.h"
#include "platform/tween/tween_manager.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Rect;
using engine::SceneObject;
using engine::Vec2;
using engine::World;

struct Size {
  int width, height;
};
// The sheets show them in this order.
const Size kSizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1080}, {720, 1280}};
constexpr int kSlotHeight = 360;

std::string Name(Size size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

/// Whole frames of the simulated clock, as the fixture steps them.
void Run(double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
    engine::Input::BeginFrame();
    World::Frame(1.0 / 60);
  }
}

std::shared_ptr<ads_sdk::BannerView> banner;

// Set before the screen is opened: the menus are opened at 1280 x 720 and then the window
// changes shape under them, which is the harder case; a level keeps the arrangement it was
// started with, so its screens are opened at the size itself.
struct Screen {
  const char* name;
  bool opensAt1280;
  std::function<void()> open;
  /// Objects whose children are play elements, and play elements by name.
  std::vector<const char*> playElementParents;
  std::vector<const char*> playElements;
  /// When set, only the buttons under this root are judged: an overlay (the banner, which the
  /// shipped settings keep off) lies over the game's buttons by its nature.
  const char* onlyUnder = nullptr;
};

class ScreenShapesTest : public engine::WorldTest,
                         public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    tween::TweenManager::Instance().KillAll();
    engine::Resources::SetContentRoot(PIMBO_BINARY_DIR "/content");
    engine::Application::SetPersistentDataPath(folder.path);
    engine::Prefs::DeleteAll();
    engine::Prefs::SetInt("Animals", 1);
    services::Reachability::SetOverride(true);
    LocalDataManager::Unload();
    ads_sdk::MobileAds::Shutdown();
    ads_sdk::MobileAds::UseSteppedClock(true);
    ASSERT_TRUE(engine::Renderer::Init(true, 1280, 720, ""));
    // Only the screenshot's frame is drawn, as in a headless run of the program.
    engine::Renderer::SetDrawOnRequestOnly(true);
    engine::MainLoop::InstallSystems();
    World::AddSystem(engine::FrameStage::AfterInput, [] {
      ads_sdk::MobileAds::AdvanceTo(engine::Time::UnscaledTime(), engine::Time::FrameCount());
    });
    RegisterGameScenes();
  }
  void TearDown() override {
    banner.reset();
    ads_sdk::MobileAds::Shutdown();
    tween::TweenManager::Instance().KillAll();
    DeveloperStart::Set("", -1);
    services::Reachability::SetOverride(std::nullopt);
    LocalDataManager::Unload();
    engine::Prefs::DeleteAll();
    WorldTest::TearDown();
    engine::Renderer::SetDrawOnRequestOnly(false);
    engine::Renderer::Shutdown();
    engine::Screen::SetSize(1280, 720);
    engine::Application::SetPersistentDataPath({});
  }

  static void Resize(Size size) {
    engine::Renderer::ResizeOffscreen(size.width, size.height);
    Step(2);
  }

  engine::TempFolder folder;
};

// The menus.

void OpenTitle() {
  World::LoadScene("MainMenu");
  Run(0.1);
  engine::Input::FeedKey("space");
  Run(2);
}

void OpenThemes() {
  OpenTitle();
  GameManager::OnShowSelectThemePanel.Raise(0);
  Run(1);
}

// Every level open and the first one won, so all eight show and the second one breathes.
void OpenLevels() {
  for (const char* level : {"Rabbit", "Giraffe"}) engine::Prefs::SetInt(std::string("unlocked_") + level, 1);
  engine::Prefs::SetInt("Cat", 1);
  OpenThemes();
  GameManager::Instance()->currentTheme = engine::Resources::Load<Theme>("ThemesData/Animals.theme.json");
  GameManager::OnShowSelectLevelPanel.Raise();
  Run(1);
}

// A full strip, and a board with stickers at its corners and in its middle.
void OpenStickerBook() {
  const std::vector<Sticker*> stickers = engine::Resources::LoadAll<Sticker>("StickerData/Animals");
  ASSERT_GE(stickers.size(), 3u);
  for (const Sticker* sticker : stickers) DataManager::SetUnlockedSticker(sticker->name);
  constexpr float kWorld = 1.0f / 108;
  LocalDataManager::Instance()->userData.savedStickerList = {
      {stickers[0]->name, "Animals", {-730 * kWorld, 320 * kWorld, 0}, -4, 1},
      {stickers[1]->name, "Animals", {730 * kWorld, 320 * kWorld, 0}, 3, -1},
      {stickers[2]->name, "Animals", {0, 0, 0}, 0, 1}};
  OpenLevels();
  GameManager::OnShowCollectionPanel.Raise();
  Run(1);
}

void OpenPopup() {
  OpenThemes();
  GameManager::OnLoadAdsFail.Raise();
  Run(1);
}

void OpenNoInternet() {
  OpenTitle();
  services::Reachability::SetOverride(false);
  Run(3);
}

void OpenParentalGate() {
  OpenTitle();
  ParentalGate::Ask([] {});
  Run(1);
}

void OpenParentsArea() {
  OpenTitle();
  ParentsPanel::Open();
  Run(1);
}

// Starting again asks first, over the parents' screen.
void OpenParentsConfirmation() {
  OpenParentsArea();
  World::FindAny("resetProgressButton")->GetComponent<engine::Button>()->onClick.Raise();
  Run(1);
}

void OpenRewardPrompt() {
  OpenLevels();
  const engine::Template* prompt =
      JVT::Common::PackagedTemplates::Find(JVT::Ads::RewardInterstitialPopup::ScreenName);
  ASSERT_NE(prompt, nullptr);
  World::Instantiate(*prompt, nullptr);
  Run(1);
}

// The ads SDK's own screens, over the level choice, with the game's creatives.
ads_sdk::NetworkSettings AdNetwork() {
  const fs::path content = PIMBO_BINARY_DIR "/content";
  ads_sdk::NetworkSettings settings;
  settings.pictures = {{"animals", content / "Ads/animals_interstitial.png", {}, "Pimbo"}};
  settings.trailers = {{"ocean", {}, content / "Ads/ocean_trailer.mp4", "Pimbo"}};
  settings.banners = {{"animals", content / "Ads/animals_icon.png", {}, "Pimbo Animals"}};
  settings.closeButton = content / "Sprites/UI/button_close.png";
  settings.pictureCloseDelay = 0;
  settings.trailerCloseDelay = 0;
  for (auto format :
       {ads_sdk::AdFormat::Banner, ads_sdk::AdFormat::Interstitial, ads_sdk::AdFormat::Rewarded})
    settings.Format(format).latency = 0.1;
  return settings;
}

template <typename Ad>
void ShowFullScreenAd() {
  OpenLevels();
  ads_sdk::MobileAds::SetNetworkSettings(AdNetwork());
  std::shared_ptr<Ad> loaded;
  Ad::Load("unit", ads_sdk::AdRequest{},
           [&](std::shared_ptr<Ad> ad, std::optional<ads_sdk::AdError>) { loaded = ad; });
  Run(0.5);
  ASSERT_TRUE(loaded && loaded->CanShowAd());
  if constexpr (std::is_same_v<Ad, ads_sdk::RewardedAd>) {
    loaded->Show([](const ads_sdk::Reward&) {});
  } else {
    loaded->Show();
  }
  Run(1);
}

void ShowBanner() {
  OpenLevels();
  ads_sdk::MobileAds::SetNetworkSettings(AdNetwork());
  banner = ads_sdk::BannerView::Create("unit", ads_sdk::AdSize::Banner(), ads_sdk::AdPosition::Bottom);
  banner->Show();
  banner->LoadAd(ads_sdk::AdRequest{});
  Run(1);
}

// A level, moved on step by step as its events would; each step put away as its own end does.
void Hide(const char* name) {
  if (SceneObject* object = World::FindAny(name)) object->SetActive(false);
}

/// A minigame skipped for good: gone, it ends its hints as a won one does.
void Skip(const char* step) {
  if (SceneObject* object = World::FindAny(step)) World::Destroy(object);
}

void OpenIntro(const char* theme) {
  DeveloperStart::Set(theme, 0);
  World::LoadScene("Gameplay");
  Run(7.5);
}

void OpenDots() {
  OpenIntro("Animals");
  World::FindAny("introPuzzleImage")->GetComponent<engine::Button>()->onClick.Raise();
  Run(1.5);
}

void OpenColouring() {
  OpenDots();
  GameManager::OnFinishPointAndClick.Raise();
  Skip("pointAndClickStep");
  Run(1.5);
}

void OpenJigsaw() {
  OpenColouring();
  GameManager::OnFinishColorImage.Raise();
  Skip("coloringStep");
  Run(3);
}

void OpenQuiz(const char* theme) {
  OpenIntro(theme);
  World::FindAny("introPuzzleImage")->GetComponent<engine::Button>()->onClick.Raise();
  Run(1.5);
  GameManager::OnFinishPointAndClick.Raise();
  Skip("pointAndClickStep");
  GameManager::OnFinishColorImage.Raise();
  Skip("coloringStep");
  Run(0.5);
  Skip("jigsawStep");
  GameManager::OnFinishJigsaw.Raise();
  Run(3.5);
}

void OpenWinScreen() {
  OpenQuiz("Animals");
  // The quiz's finish takes its answers (named after them by now) and its question away.
  GameManager::OnShowFinishQuizAnim.Raise();
  for (const char* gone : {"Fish", "Milk", "headerTextBackImage"}) Hide(gone);
  GameManager::OnOpenGiftBox.Raise();
  GameManager::OnFinishQuiz.Raise();
  Run(5);
}

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {"title", true, OpenTitle, {}, {}},
      {"themes", true, OpenThemes, {"themeButtons"}, {}},
      {"levels", true, OpenLevels, {}, {}},
      {"sticker_book", true, OpenStickerBook, {"stickerCollectedContent", "stickerOnBoard"}, {}},
      {"popup", true, OpenPopup, {}, {"popupFrame"}},
      {"no_internet", true, OpenNoInternet, {}, {"dialogTrans"}},
      {"reward_prompt", true, OpenRewardPrompt, {}, {"bannerTrans"}},
      {"parental_gate", true, OpenParentalGate, {}, {}},
      {"parents_area", true, OpenParentsArea, {}, {}},
      {"parents_confirmation", true, OpenParentsConfirmation, {}, {}},
      {"ad_picture", true, ShowFullScreenAd<ads_sdk::InterstitialAd>, {}, {"sdkAdClickArea"}},
      {"ad_trailer", true, ShowFullScreenAd<ads_sdk::RewardedAd>, {}, {"sdkAdClickArea"}},
      {"ad_banner", true, ShowBanner, {}, {}, "sdkBanner"},
      {"intro_animals", false, [] { OpenIntro("Animals"); }, {}, {"introPuzzleImage", "introCardFrame"}},
      {"intro_ocean", false, [] { OpenIntro("Ocean"); }, {}, {"introPuzzleImage", "introCardFrame"}},
      {"connect_the_dots", false, OpenDots, {"points"}, {"pointAndClickGO"}},
      {"colouring", false, OpenColouring, {}, {"scratchCard"}},
      {"jigsaw", false, OpenJigsaw, {"puzzlePieces"}, {"jigsawGO"}},
      {"quiz_animals", false, [] { OpenQuiz("Animals"); }, {}, {"creatureImage", "headerTextBackImage"}},
      {"quiz_ocean", false, [] { OpenQuiz("Ocean"); }, {}, {"headerTextBackImage"}},
      {"win_screen", false, OpenWinScreen, {}, {"cameraShotImage", "pimboWinImage"}},
  };
  return screens;
}

// Rectangles on screen, in pixels from the top left.

Rect Union(Rect a, Vec2 p) {
  if (a.width < 0) return {p.x, p.y, 0, 0};
  float x0 = std::min(a.x, p.x), y0 = std::min(a.y, p.y);
  float x1 = std::max(a.xMax(), p.x), y1 = std::max(a.yMax(), p.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect ScreenRect(const SceneObject& object) {
  Vec2 corners[4];
  object.WorldCorners(corners);
  Rect r{0, 0, -1, -1};
  for (Vec2 c : corners) r = Union(r, engine::Camera::Main()->WorldToScreenPoint({c.x, c.y, 0}));
  return r;
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

/// What of the object a scroll view's window lets show; the whole of it when it is in none.
Rect VisibleRect(const SceneObject& object) {
  Rect r = ScreenRect(object);
  for (const SceneObject* p = object.Parent(); p; p = p->Parent()) {
    if (p->GetComponent<engine::Mask>()) r = Intersect(r, ScreenRect(*p));
  }
  return r;
}

bool Shown(const SceneObject& object) {
  if (!object.ActiveInHierarchy()) return false;
  for (const SceneObject* p = &object; p; p = p->Parent()) {
    if (auto* group = p->GetComponent<engine::CanvasGroup>(); group && group->alpha <= 0.01f) return false;
  }
  auto* graphic = object.GetComponent<engine::Graphic>();
  return !graphic || graphic->color.a > 0.01f;
}

bool IsWithin(const SceneObject* object, const SceneObject* ancestor) {
  for (; object; object = object->Parent())
    if (object == ancestor) return true;
  return false;
}

/// A button a finger can reach: shown, and what a tap at its middle lands on.
bool Reachable(const SceneObject& button) {
  if (!Shown(button)) return false;
  Rect r = VisibleRect(button);
  if (r.width <= 0 || r.height <= 0) return false;
  return IsWithin(engine::EventSystem::Raycast({r.x + r.width / 2, r.y + r.height / 2}), &button);
}

std::vector<SceneObject*> AllObjects() {
  std::vector<SceneObject*> all;
  std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
    all.push_back(o);
    for (SceneObject* c : o->Children()) walk(c);
  };
  for (SceneObject* root : World::Roots()) walk(root);
  return all;
}

/// Names a button by its path from the root, with its place among its siblings, so that the
/// same button is found again in a screen opened anew.
std::string PathOf(const SceneObject& object) {
  std::string path;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    size_t index = 0;
    if (const SceneObject* parent = o->Parent()) {
      const auto& siblings = parent->Children();
      index = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin());
    }
    path = o->name + "#" + std::to_string(index) + "/" + path;
  }
  return path;
}

/// The buttons a finger can reach on the screen (only those under its root when it names one).
std::vector<SceneObject*> JudgedButtons(const Screen& screen) {
  const SceneObject* judged = screen.onlyUnder ? World::FindAny(screen.onlyUnder) : nullptr;
  EXPECT_TRUE(!screen.onlyUnder || judged) << screen.onlyUnder;
  std::vector<SceneObject*> buttons;
  for (SceneObject* o : AllObjects()) {
    if (o->GetComponent<engine::Button>() && Reachable(*o) && (!judged || IsWithin(o, judged)))
      buttons.push_back(o);
  }
  return buttons;
}

/// A button's smaller side on screen, when no scroll view cuts it.
std::optional<float> WholeSize(const SceneObject& button) {
  const Rect r = VisibleRect(button);
  if (r.width != ScreenRect(button).width || r.height != ScreenRect(button).height) return std::nullopt;
  return std::min(r.width, r.height);
}

std::map<std::string, float> ButtonSizes(const Screen& screen) {
  std::map<std::string, float> sizes;
  for (SceneObject* button : JudgedButtons(screen)) {
    if (auto size = WholeSize(*button)) sizes[PathOf(*button)] = *size;
  }
  return sizes;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ") " +
         std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height));
}

// The screenshot goes into its slot of the screen's sheet, which the cases of that screen
// fill in turn: a lock keeps two of them, run side by side, from writing it at once.
void AddToSheet(const std::string& screen, const fs::path& shot, int slot) {
  const fs::path dir = fs::path(PIMBO_BINARY_DIR) / "size_sheets";
  const fs::path sheetPath = dir / (screen + ".png");
  int width = 0;
  std::vector<SDL_Rect> slots;
  for (Size size : kSizes) {
    int w = size.width * kSlotHeight / size.height;
    slots.push_back({width + 8, 8, w, kSlotHeight});
    width += w + 8;
  }
  const int lock = ::open((dir / (screen + ".lock")).c_str(), O_CREAT | O_RDWR, 0644);
  ASSERT_GE(lock, 0);
  ::flock(lock, LOCK_EX);
  SDL_Surface* sheet = nullptr;
  if (SDL_Surface* old = IMG_Load(sheetPath.c_str())) {
    sheet = SDL_ConvertSurfaceFormat(old, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(old);
  }
  if (!sheet || sheet->w != width + 8 || sheet->h != kSlotHeight + 16) {
    if (sheet) SDL_FreeSurface(sheet);
    sheet = SDL_CreateRGBSurfaceWithFormat(0, width + 8, kSlotHeight + 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 60, 60, 60, 255));
  }
  if (SDL_Surface* picture = IMG_Load(shot.c_str())) {
    SDL_BlitScaled(picture, nullptr, sheet, &slots[static_cast<size_t>(slot)]);
    SDL_FreeSurface(picture);
  }
  IMG_SavePNG(sheet, sheetPath.c_str());
  SDL_FreeSurface(sheet);
  ::flock(lock, LOCK_UN);
  ::close(lock);
}

TEST_P(ScreenShapesTest, EveryButtonAndPlayElementIsWhollyOnScreenAndNoTwoButtonsOverlap) {
  const Screen& screen = Screens()[static_cast<size_t>(std::get<0>(GetParam()))];
  const int slot = std::get<1>(GetParam());
  const Size size = kSizes[slot];
  // Every button's size at 1280 x 720 is what it may not go below at any other size; a level
  // keeps the arrangement it starts with, so its screen is opened again at the size itself.
  Resize(Size{1280, 720});
  screen.open();
  if (HasFatalFailure()) return;
  StepSeconds(0.5);
  const std::map<std::string, float> sizeAt1280 = ButtonSizes(screen);
  if (!screen.opensAt1280) {
    Resize(size);
    screen.open();
    if (HasFatalFailure()) return;
  }
  Resize(size);
  StepSeconds(0.5);

  const fs::path shot = fs::path(PIMBO_BINARY_DIR) / "size_sheets" / screen.name / (Name(size) + ".png");
  fs::create_directories(shot.parent_path());
  engine::Renderer::RequestScreenshot(shot);
  engine::Renderer::RenderFrame();
  AddToSheet(screen.name, shot, slot);

  const Rect window{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
  auto onScreen = [&](const SceneObject& o, const Rect& r) {
    constexpr float kPixel = 1;
    EXPECT_TRUE(r.x >= -kPixel && r.y >= -kPixel && r.xMax() <= window.width + kPixel &&
                r.yMax() <= window.height + kPixel)
        << o.name << " at " << Describe(r) << " leaves the " << Name(size) << " window";
  };

  const std::vector<SceneObject*> buttons = JudgedButtons(screen);
  EXPECT_FALSE(buttons.empty()) << "a screen a child can do nothing on";
  for (SceneObject* button : buttons) {
    const Rect r = VisibleRect(*button);
    onScreen(*button, r);
    // Never smaller than the button is at 1280 x 720; one that only other shapes show (a
    // scroll arrow) is held to its designed size there (2/3 pixel a canvas unit). A play
    // element that takes taps (the ad's picture) fits the window instead.
    const bool playElement = std::find(screen.playElements.begin(), screen.playElements.end(),
                                       button->name) != screen.playElements.end();
    if (auto whole = WholeSize(*button); whole && !playElement) {
      const auto at1280 = sizeAt1280.find(PathOf(*button));
      const Vec2 design = button->Rect().sizeDelta * (720.0f / 1080);
      const float least = at1280 != sizeAt1280.end() ? at1280->second : std::min(design.x, design.y);
      EXPECT_GE(*whole + 1, least) << button->name << " is smaller than at 1280 x 720";
    }
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const Rect overlap = Intersect(VisibleRect(*buttons[i]), VisibleRect(*buttons[j]));
      EXPECT_LE(overlap.width * overlap.height, 1)
          << buttons[i]->name << " and " << buttons[j]->name << " overlap by " << Describe(overlap);
    }
  }
  std::vector<SceneObject*> elements;
  for (const char* name : screen.playElements) {
    SceneObject* o = World::FindAny(name);
    ASSERT_NE(o, nullptr) << name;
    elements.push_back(o);
  }
  for (const char* name : screen.playElementParents) {
    SceneObject* parent = World::FindAny(name);
    ASSERT_NE(parent, nullptr) << name;
    for (SceneObject* child : parent->Children()) elements.push_back(child);
  }
  for (SceneObject* element : elements) {
    if (!Shown(*element)) continue;
    const Rect r = VisibleRect(*element);
    if (r.width > 0 && r.height > 0) onScreen(*element, r);
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  return std::string(Screens()[static_cast<size_t>(std::get<0>(info.param))].name) + "_" +
         Name(kSizes[std::get<1>(info.param)]);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenShapesTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(Screens().size())),
                                            ::testing::Range(0, static_cast<int>(std::size(kSizes)))),
                         CaseName);

}  // namespace
