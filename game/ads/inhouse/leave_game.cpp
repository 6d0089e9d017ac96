/*
 * Puts the parental gate in front of leaving the game for a web page or another app. OpenUrl and
 * OpenApp pack the departure into a callback for WhenAllowed, and Open then performs it and logs
 * the outcome.
 */
#include "game/ads/inhouse/leave_game.h"

#include <utility>

#include "game/parents/parental_gate.h"
#include "platform/engine/core/log.h"
#include "platform/engine/web/web_request.h"
#include "platform/launcher/app_launcher.h"

namespace JVT::Ads {
namespace {

void Open(const std::string& url) {
  if (launcher::AppLauncher::OpenUrl(url)) {
    engine::Log::Debug("Opened " + engine::WebRequest::LoggableUrl(url));
  } else {
    engine::Log::Warning("Cannot open \"" + engine::WebRequest::LoggableUrl(url) +
                         "\": only https pages are opened, through xdg-open");
  }
}

}  // namespace

void LeaveGame::WhenAllowed(std::function<void()> leave) {
  ParentalGate::Ask(std::move(leave));
}

void LeaveGame::OpenUrl(std::string url) {
  // The closure owns its copy of the address, so it stays valid if the gate answers after this
  // call has returned.
  WhenAllowed([url = std::move(url)] { Open(url); });
}

void LeaveGame::OpenApp(std::string appId, std::string storeUrl) {
  WhenAllowed([appId = std::move(appId), storeUrl = std::move(storeUrl)] {
    if (launcher::AppLauncher::Launch(appId)) {
      engine::Log::Debug("Started " + appId);
      return;
    }
    // Reached only when the app could not be launched, for example because it is not installed.
    Open(storeUrl);
  });
}

}  // namespace JVT::Ads
