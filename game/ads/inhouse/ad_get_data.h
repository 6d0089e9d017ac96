#pragma once

#include <cstdint>

namespace JVT::Ads {

/// The in-house server's ad list, as its "ad-get" reply gives it.
struct AdGetData {
  /// The most in-house ads the app may show through the facade over its life.
  int32_t ad_count = 0;

  int32_t Ad_count() const { return ad_count; }
};

}  // namespace JVT::Ads
