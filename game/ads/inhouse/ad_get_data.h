#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace JVT::Ads {

/// One in-house ad of the server's list.
struct AdsInfor {
  int32_t id = 0;
  int32_t ad_game_store_id = 0;
  std::string icon;
  std::string title;
  std::string short_;
  std::string video_url;
  std::string website;
  std::string banner;
  /// Opened on a click: the advertised app's store page.
  std::string install_url;

  int32_t Id() const { return id; }
  int32_t Ad_game_store_id() const { return ad_game_store_id; }
  const std::string& Icon() const { return icon; }
  const std::string& Title() const { return title; }
  const std::string& Short() const { return short_; }
  const std::string& Video_url() const { return video_url; }
  const std::string& Website() const { return website; }
  const std::string& Banner() const { return banner; }
  const std::string& Install_url() const { return install_url; }
};

/// The in-house server's ad list, as its "ad-get" reply gives it.
struct AdGetData {
  /// The reply's "code" as text; success is judged by the reply, not by this.
  std::string code;
  /// The most in-house ads the app may show through the facade over its life.
  int32_t ad_count = 0;
  /// The ads in the server's order.
  std::vector<AdsInfor> data;

  const std::string& Code() const { return code; }
  int32_t Ad_count() const { return ad_count; }
  const std::vector<AdsInfor>& Data() const { return data; }
};

}  // namespace JVT::Ads
