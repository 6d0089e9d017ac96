// The cross-promotion rows as the demo screen and the parents' area show them, against the
// real ad server: what a tap opens or starts (after the parental gate), the ad icons' row
// before and after the first ad is ready, and what is tracked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/ads/inhouse/item_cross_promo.h"
#include "game/ads/inhouse/item_icon_cross_promo.h"
#include "game/ads/inhouse/native_cross_promo.h"
#include "game/ads/inhouse/zup_ads_icon_manager.h"
#include "game/analytics/analytics_service.h"
#include "game/analytics/ga_manager.h"
#include "game/parents/parents_panel.h"
#include "game/scenes/ads/cross_promo_layout.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"
#include "tests/game/ads/inhouse/fake_desktop.h"
#include "tests/game/ads/inhouse/in_house_fixture.h"
#include "tests/support/house_ad_copies.h"

namespace JVT::Ads {
namespace {

namespace fs = std::filesystem;
using CrossPromo::ItemIconCrossPromo;
using CrossPromo::NativeCrossPromo;
using CrossPromo::ZupAdsIconManager;
using ::testing::ElementsAre;

// Ends with the id parameter, so adding an app's id such as org.pimbo.Ocean gives its full store
// link.
constexpr const char* kStore = "https://store.example.invalid/store/apps/details?id=";

// Raises the button's click event directly, with no pointer input. A missing object ends only this
// helper, and the test goes on.
void Tap(const std::string& path) {
  engine::SceneObject* object = engine::World::Find(path);
  ASSERT_NE(object, nullptr) << path;
  object->GetComponent<engine::Button>()->onClick.Raise();
}

/// The demo's rows on a canvas, the run's parental gate, a desktop of the test's own, and the
/// names of the analytics events sent.
class CrossPromoTest : public InHouseTest {
 protected:
  void SetUp() override {
    InHouseTest::SetUp();
    // The callback holds `this` and fills `sent`, so TearDown unloads the analytics service before
    // the fixture is destroyed.
    AnalyticsService::Configure(
        [this](const services::AnalyticsEvent& event) { sent.push_back(event.name); });
    MakeGate();
  }
  void TearDown() override {
    FirebaseLib::FA::GAManager::Unload();
    AnalyticsService::Unload();
    InHouseTest::TearDown();
  }

  void BuildRows() {
    engine::SceneObject* canvas = engine::World::CreateUIObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* panel = engine::World::CreateUIObject("panel", canvas);
    panel->Rect().sizeDelta = {1000, 1020};
    CrossPromoLayout::Build(panel);
    // Lets the rows run for a frame before a test looks at them.
    Step();
  }
  ZupAdsIconManager* AdIcons() const {
    return engine::World::Find("zupAdsIcons")->GetComponent<ZupAdsIconManager>();
  }
  std::vector<std::string> AdIconLinks() const {
    std::vector<std::string> links;
    // An empty entry is listed as "(gone)" rather than dropped, so a stale item left in the row
    // shows up in a comparison.
    for (const auto& item : AdIcons()->itemIcons) links.push_back(item ? item->url : "(gone)");
    return links;
  }
  int Sent(const std::string& name) const {
    return static_cast<int>(std::count(sent.begin(), sent.end(), name));
  }
  /// A creatives folder of `count` ads for the server, each with its own copy of the ocean ad's files.
  fs::path Creatives(int count) {
    const fs::path creatives = folder.path / "creatives";
    EXPECT_TRUE(test_support::WriteHouseAdCopies(kCreatives, creatives, count, [](int) { return "ocean"; }));
    return creatives;
  }

  // Members are built after the base class, so the inherited folder is there when the desktop is
  // set up. They are destroyed before it, so the environment is restored while that folder object
  // still exists.
  FakeDesktop desktop{folder.path / "desktop"};
  std::vector<std::string> sent;
};

TEST_F(CrossPromoTest, AShippedAppIconStartsTheAppWhenInstalledElseOpensItsStorePageOnceAGrownUpPasses) {
  StartServer();
  // Only Ocean gets a desktop entry. Animals stays uninstalled, so the two icons take the two
  // different routes.
  const fs::path ocean = desktop.Install("org.pimbo.Ocean");
  BuildRows();

  Tap("crossPromoApps/org.pimbo.Ocean");
  EXPECT_EQ(desktop.Opened(), "") << "nothing leaves the game before the gate";
  AnswerGate(true);
  const std::string launched = "gio launch " + ocean.string() + "\n";
  EXPECT_EQ(desktop.Opened(), launched);
  Tap("crossPromoApps/org.pimbo.Animals");
  AnswerGate(false);
  // A refused gate adds no line to the list of what was opened.
  EXPECT_EQ(desktop.Opened(), launched);
  Tap("crossPromoApps/org.pimbo.Animals");
  AnswerGate(true);
  EXPECT_EQ(desktop.Opened(), launched + "xdg-open " + kStore + "org.pimbo.Animals\n");
}

TEST_F(CrossPromoTest, TheAdRowShowsTheFallbackUntilTheFirstAdIsReadyThenAtMostThreeAdsInTheServersOrder) {
  // Five creatives, two more than the row may show, so that the limit of three is put to the test.
  StartServer({}, {}, Creatives(5));
  ZupAdsManager* inventory = Inventory();
  BuildRows();
  EXPECT_THAT(AdIconLinks(), ElementsAre(std::string(kStore) + "org.pimbo.Animals",
                                         std::string(kStore) + "org.pimbo.Ocean"));
  EXPECT_EQ(Sent("icons_display"), 2);

  ASSERT_TRUE(StepUntil([&] { return inventory->IsAdsAssetsAble(); }, 10)) << LoggedText();
  EXPECT_TRUE(AdIconLinks().empty()) << "the fallback goes at once, the ads come 0.1 s later";
  // 0.15 s is enough to pass the 0.1 s delay before the ads come.
  StepSeconds(0.15);
  const std::string go = "https://127.0.0.1:" + std::to_string(server.port) + "/go/";
  EXPECT_THAT(AdIconLinks(), ElementsAre(go + "1", go + "2", go + "3"));
  // The 2 fallback icons counted before and the 3 ads now make 5.
  EXPECT_EQ(Sent("icons_display"), 5);
  EXPECT_EQ(AdIcons()->itemIcons[0]->icon->sprite, inventory->ListAdAssets()->at(0)->Icon());

  // Several icons can share this name; the tap reaches the first, as the opened link ending in
  // /go/1 confirms.
  Tap("zupAdsIcons/zupAdIcon");
  AnswerGate(true);
  EXPECT_EQ(desktop.Opened(), "xdg-open " + go + "1\n");
  EXPECT_EQ(Sent("icons_click"), 1);
}

TEST_F(CrossPromoTest, TheBannerShowsTheFirstAdAndReportsItsClickToTheServerAndANotReadyTapDoesNothing) {
  StartServer();
  ZupAdsManager* inventory = Inventory();
  BuildRows();
  auto* banner = engine::World::Find("nativeCrossPromo")->GetComponent<NativeCrossPromo>();
  // Kept to tell later that the ad's picture has replaced the one the banner was built with.
  engine::Sprite* authored = banner->icon->sprite;
  EXPECT_EQ(Sent("native_display"), 1);

  Tap("nativeCrossPromo");
  EXPECT_FALSE(ParentalGate::Instance()->IsAsking()) << "no ad yet: nothing to open, nothing asked";
  EXPECT_EQ(Sent("native_click"), 0);

  ASSERT_TRUE(StepUntil([&] { return inventory->IsAdsAssetsAble(); }, 10)) << LoggedText();
  EXPECT_EQ(Sent("native_display"), 2) << "again when the first ad became ready";
  EXPECT_NE(banner->icon->sprite, authored);
  EXPECT_EQ(banner->icon->sprite, inventory->ListAdAssets()->front()->Banner());

  Tap("nativeCrossPromo");
  AnswerGate(false);
  EXPECT_EQ(desktop.Opened(), "");
  EXPECT_EQ(Sent("native_click"), 1) << "the tap is counted whether or not the gate is passed";
  // The click reaches the server by a web request, so frames are stepped until none is in flight
  // before the server's count is read.
  StepUntil([] { return engine::WebRequests::InFlightCount() == 0; }, 3);
  EXPECT_EQ(Received()["ad-click"], 1);
}

TEST_F(CrossPromoTest, TheParentsAreaOffersTheStripOnlyWhileTheNetworkIsOnAndBuildsItOnce) {
  // Offered before a server is started, so the first opening meets the shipped settings and finds
  // no strip.
  CrossPromoLayout::OfferToParentsArea();
  Step();
  ParentsPanel::Open();
  Step();
  engine::SceneObject* rows = engine::World::Find("moreFromTheMakersRows");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->ChildCount(), 0u) << "the shipped settings keep the network off";
  EXPECT_TRUE(engine::World::FindAny("moreFromTheMakersEmpty")->ActiveSelf());
  ParentsPanel::Instance()->Close();

  StartServer();
  // Drops the configuration held from the first opening, when the network was off, so that the
  // next opening sees it on.
  ZupAdsManager::UnloadConfig();
  ParentsPanel::Open();
  Step(2);
  // Asserted, not just expected, because the next line takes the first child.
  ASSERT_EQ(rows->ChildCount(), 1u);
  engine::SceneObject* strip = rows->Children()[0];
  EXPECT_EQ(strip->name, "crossPromoStrip");
  EXPECT_EQ(strip->LocalRect().width, 600) << "the column's width, which it scrolls within";
  EXPECT_EQ(strip->LocalRect().height, rows->LocalRect().height);
  EXPECT_FALSE(engine::World::FindAny("moreFromTheMakersEmpty")->ActiveSelf());
  EXPECT_EQ(engine::World::Find("crossPromoStrip/crossPromoLine/crossPromoApps")->ChildCount(), 2u);

  // In the parents' area a grown-up is there: a tap opens at once.
  Tap("crossPromoStrip/crossPromoLine/crossPromoApps/org.pimbo.Animals");
  EXPECT_FALSE(ParentalGate::Instance()->IsAsking());
  EXPECT_EQ(desktop.Opened(), std::string("xdg-open ") + kStore + "org.pimbo.Animals\n");

  // Opening again with the network still on would add a second strip if it were built each time.
  ParentsPanel::Instance()->Close();
  ParentsPanel::Open();
  Step();
  EXPECT_EQ(rows->ChildCount(), 1u) << "built once";
}

}  // namespace
}  // namespace JVT::Ads
