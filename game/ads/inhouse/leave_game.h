#pragma once

#include <functional>
#include <string>

namespace JVT::Ads {

/// Every way out of the game (a store page, a web page, another app) goes through here, so
/// that leaving is allowed in one place: behind the parental gate, since a child taps an
/// ad's install button as readily as anything else.
class LeaveGame {
 public:
  /// Runs leave once a grown-up has passed the parental gate; a failed or closed gate runs
  /// nothing, and the child is back where they were.
  static void WhenAllowed(std::function<void()> leave);

  /// Opens an https page in the browser; anything else is refused with a log line.
  static void OpenUrl(std::string url);
  /// Starts the installed app appId, else opens storeUrl.
  static void OpenApp(std::string appId, std::string storeUrl);
};

}  // namespace JVT::Ads
