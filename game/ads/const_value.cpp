/*
 * Numbers the stored videos' file names: order 3 gives "temp_video_3.mp4".
 */
#include "game/ads/const_value.h"

namespace JVT::Ads {

std::string ConstValue::GetVideoClipShortPath(int order) {
  return "temp_video_" + std::to_string(order) + ".mp4";
}

}  // namespace JVT::Ads
