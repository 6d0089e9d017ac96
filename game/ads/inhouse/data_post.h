#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace JVT::Ads {

/// The record describing the device that the game posts with every command to the
/// in-house ad server. It carries the push token: it is never written to a log line.
struct DataPost {
  std::string device_id;
  std::string email;
  std::string country_code;
  std::string region_code;
  std::string year_of_birth;
  std::string gender;
  std::string device_type;
  std::string brand;
  std::string manufacturer;
  std::string os_system;
  std::string os_version;
  std::string screen_resolution;
  std::string game_store_id;
  std::string fb_token;
  std::string fb_topic;
};

/// The members in their order, all strings.
void to_json(nlohmann::ordered_json& json, const DataPost& data);

/// The geolocation lookup's reply; the game uses only countryCode and region.
struct IpUser {
  std::string status;
  std::string country;
  std::string countryCode;
  std::string region;
  std::string regionName;
  std::string city;
  std::string zip;
  float lat = 0;
  float lon = 0;
  std::string timezone;
  std::string isp;
  std::string org;
  std::string as;
  std::string query;
};

}  // namespace JVT::Ads
