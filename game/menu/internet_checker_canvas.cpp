/*
 * Keeps a single connection notice alive across scenes and shows or hides it from an endless
 * polling routine. The first instance survives and later ones remove themselves. The try-again
 * button and a change of the setting both restart the routine, which gives an immediate check.
 */
#include "game/menu/internet_checker_canvas.h"

#include "game/common/internet_manager.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/storage/prefs.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

namespace {

constexpr double kCheckSeconds = 2;

}  // namespace

void InternetCheckerCanvas::OnCreate() {
  // Every scene that carries a notice brings a new one; the first stays for the run.
  if (instance) {
    engine::World::Destroy(Owner());
    return;
  }
  instance = this;
  Owner()->DontDestroyOnLoad();
}

void InternetCheckerCanvas::OnStart() {
  // A duplicate is only removed at the end of its first frame.
  if (instance != this) return;
  ShowNotice(false);
  if (tryAgainButton) Listen(tryAgainButton->onClick, &InternetCheckerCanvas::Start_CheckConnection);
  Start_CheckConnection();
}

void InternetCheckerCanvas::Start_CheckConnection() {
  // Without this stop, each press of the button would leave one more endless loop running.
  StopRoutine(checkInternetCorou);
  checkInternetCorou = StartRoutine(CheckConnection());
}

engine::Routine InternetCheckerCanvas::CheckConnection() {
  while (true) {
    // With asking switched off the network is not queried, and a notice already on screen is
    // hidden.
    ShowNotice(IsAskingForInternet() && !JVT::Common::InternetManager::IsInternetAvailable());
    co_await engine::Wait::Seconds(kCheckSeconds);
  }
}

bool InternetCheckerCanvas::IsAskingForInternet() {
  return engine::Prefs::GetInt(kAskForInternetKey, 1) != 0;
}

void InternetCheckerCanvas::SetAskingForInternet(bool asking) {
  // Stored before the restart, because the new check reads the preference back.
  engine::Prefs::SetInt(kAskForInternetKey, asking ? 1 : 0);
  if (InternetCheckerCanvas* notice = Instance()) notice->Start_CheckConnection();
}

void InternetCheckerCanvas::ShowNotice(bool shown) {
  if (shown) {
    if (blockImage) blockImage->Owner()->SetActive(true);
    if (dialogTrans) dialogTrans->SetActive(true);
  } else {
    if (dialogTrans) dialogTrans->SetActive(false);
    if (blockImage) blockImage->Owner()->SetActive(false);
  }
}
