/*
 * Turns the device record into the JSON object sent to the ad server. ordered_json keeps the
 * members in the order written here, where plain nlohmann::json would sort them by key. The
 * library finds this function through DataPost's namespace, so it has to stay there.
 */
#include "game/ads/inhouse/data_post.h"

namespace JVT::Ads {

// Unset fields are still written, as empty strings. The keys are literals, so renaming a struct
// member leaves the posted name unchanged.
void to_json(nlohmann::ordered_json& json, const DataPost& data) {
  json = nlohmann::ordered_json{{"device_id", data.device_id},
                                {"email", data.email},
                                {"country_code", data.country_code},
                                {"region_code", data.region_code},
                                {"year_of_birth", data.year_of_birth},
                                {"gender", data.gender},
                                {"device_type", data.device_type},
                                {"brand", data.brand},
                                {"manufacturer", data.manufacturer},
                                {"os_system", data.os_system},
                                {"os_version", data.os_version},
                                {"screen_resolution", data.screen_resolution},
                                {"game_store_id", data.game_store_id},
                                {"fb_token", data.fb_token},
                                {"fb_topic", data.fb_topic}};
}

}  // namespace JVT::Ads
