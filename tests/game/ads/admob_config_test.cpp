/*
 * Checks how the ad settings choose the id they hand out, and how they read JSON with bad fields.
 * The ids follow from a use flag, a test switch and the configured text; reading replaces only
 * fields with a usable value and logs the others by name.
 */
#include "game/ads/admob_config.h"

#include <gtest/gtest.h>

#include "tests/game/common/log_capture.h"

namespace JVT::Ads {
namespace {

// Member pointers let one loop walk the same steps for each ad format: the getter, the flag that
// turns it on and the field it reads.
struct IdCase {
  const char* name;
  std::string (AdmobConfig::*id)() const;
  bool AdmobConfig::*use;
  std::string AdmobConfig::*configured;
  const char* iosTestId;
};

// Off gives no id; test ids win over configured ones; otherwise the configured id.
TEST(AdmobConfigTest, EachIdFollowsItsUseFlagAndTheTestSwitch) {
  const IdCase cases[] = {
      {"banner", &AdmobConfig::BannerID, &AdmobConfig::useBannerAd, &AdmobConfig::bannerID,
       "ca-app-pub-3940256099942544/2934735716"},
      {"interstitial", &AdmobConfig::InterID, &AdmobConfig::useInterstitialAd, &AdmobConfig::interID,
       "ca-app-pub-3940256099942544/4411468910"},
      {"rewarded", &AdmobConfig::RewardVideoID, &AdmobConfig::useRewardVideoAd, &AdmobConfig::rewardVideoID,
       "ca-app-pub-3940256099942544/1712485313"},
      {"app open", &AdmobConfig::AOAID, &AdmobConfig::useAOA, &AdmobConfig::aoaID,
       "ca-app-pub-3940256099942544/6978759866"},
      {"native", &AdmobConfig::NativeID, &AdmobConfig::useNative, &AdmobConfig::nativeID,
       "ca-app-pub-3940256099942544/6978759866"},
  };
  for (const IdCase& c : cases) {
    AdmobConfig config;
    // Both the configured id and the test switch are set while the format is still off, so the
    // empty answer shows that the use flag comes first.
    config.*(c.configured) = "mine";
    config.useTestID = true;
    EXPECT_EQ((config.*(c.id))(), "") << c.name << " off";
    config.*(c.use) = true;
    EXPECT_EQ((config.*(c.id))(), c.iosTestId) << c.name;
    config.useTestID = false;
    EXPECT_EQ((config.*(c.id))(), "mine") << c.name;
  }
  AdmobConfig config;
  config.appID = "app";
  // The app id has no use flag: it is given at once, and only the test switch replaces it.
  EXPECT_EQ(config.AppId(), "app");
  config.useTestID = true;
  EXPECT_EQ(config.AppId(), "ca-app-pub-3940256099942544~1458002511");
  EXPECT_EQ(AdmobConfig::AssetName(), "Admob config ios") << "this desktop is not Android";
}

TEST(AdmobConfigTest, AFieldOfTheWrongKindKeepsItsDefaultAndIsNamed) {
  JVT::Common::LogCapture log;
  AdmobConfig config;
  ASSERT_TRUE(config.ReadSettings(nlohmann::json::parse(
      R"({"useInterstitialAd": true, "inter_interval": "soon", "bannerSize": 9, "rv_interval": 4})")));
  EXPECT_TRUE(config.UseInterstitialAd());
  EXPECT_EQ(config.Inter_Interval(), 0);
  // A bad field does not stop the read: the good one after it still arrives.
  EXPECT_EQ(config.Rv_interval(), 4);
  EXPECT_EQ(config.BannerSize(), BannerSizeOp::SmartBanner);
  EXPECT_TRUE(config.RequestOnLoadFailed()) << "its own default";
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "\"inter_interval\""));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "\"bannerSize\" 9"));
  // A number no int holds, written with an exponent and as a whole number.
  ASSERT_TRUE(config.ReadSettings(nlohmann::json::parse(R"({"bannerSize": 1e39, "inter_interval": 7})")));
  // 4294967297 is 2^32 + 1, so cutting it to 32 bits would quietly give 1. The range has to be
  // checked before the number is narrowed.
  ASSERT_TRUE(config.ReadSettings(nlohmann::json::parse(R"({"bannerSize": 4294967297})")));
  EXPECT_EQ(config.BannerSize(), BannerSizeOp::SmartBanner);
  // The 7 came in beside the refused 1e39 and outlasts the second read, which does not name the
  // field.
  EXPECT_EQ(config.Inter_Interval(), 7);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "\"bannerSize\" is 1e+39"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "\"bannerSize\" is 4294967297"));
  // JSON that is not an object is refused as a whole, unlike an object with bad fields.
  EXPECT_FALSE(config.ReadSettings(nlohmann::json::array()));
}

}  // namespace
}  // namespace JVT::Ads
