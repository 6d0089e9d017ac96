#pragma once

#include <string>
#include <string_view>

namespace JVT::Common {

/// Small one-line helpers of the common library.
class Master {
 public:
  /// "07", "01:05", "01:02:05", then "1d 01:01:01" from one day on.
  static std::string ConvertSecond(int second);
  /// Minutes and seconds only, whole hours dropped: 3725 gives "02:05".
  static std::string ConvertSecond2(int second);
  /// "45s", "01m 05s", "01h 02m 05s", then "> 2 days" from one day on.
  static std::string ConvertSecondWithPara(int second);
  /// "45m", "1h 30m", "2h", "1d 2h 5m", leaving out zero parts after the first.
  static std::string ConvertMinute(int minute);
  /// st wrapped in a rich-text colour tag; hexaColor comes without the '#'.
  static std::string ColorRichText(std::string_view st, std::string_view hexaColor);
};

}  // namespace JVT::Common
