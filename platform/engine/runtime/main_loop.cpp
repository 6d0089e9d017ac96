/*
 * Runs the engine's frames and translates window events into engine state. Start seeds the random
 * sources, sets up web requests, the renderer and audio, and hooks tweens and drawing into the
 * world's frame stages, so it has to succeed before the first Step. With a window, RunWindowed
 * alternates PumpWindowEvents and Step; the pump feeds input and keeps the window flags in
 * MainLoopState, from which UpdatePause derives hiding and pausing.
 */
#include "platform/engine/runtime/main_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/object_base.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/core/world_state.h"
#include "platform/engine/device/application.h"
#include "platform/engine/render/backend/window_events.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/runtime/main_loop_state.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/font_library.h"
#include "platform/engine/web/web_requests.h"
#include "platform/tween/tween_manager.h"

namespace engine {
namespace {

MainLoopState& State() {
  return *EngineContext::Current().mainLoop;
}

// Being hidden stops only the drawing, losing focus only pauses, and being minimised does both.
// The world hears of changes alone: minimising and then losing focus raises one AppPause(true),
// and AppPause(false) follows only once the window is both restored and focused.
void UpdatePause() {
  MainLoopState& state = State();
  Renderer::SetHidden(state.minimised || state.hidden);
  bool shouldPause = state.minimised || !state.focused;
  if (shouldPause != state.pausedByWindow) {
    state.pausedByWindow = shouldPause;
    World::AppPause(shouldPause);
  }
}

}  // namespace

bool MainLoop::Start(const MainLoopOptions& options) {
  State().headless = options.headless;
  Random::Seed(options.seed);
  WebRequests::Configure(WebSettings::Load());
  WebRequests::SetLockstep(options.headless);
  tween::TweenManager::Instance().Seed(options.seed);
  // A failed renderer ends the start here, before audio is started or any system is installed.
  if (!Renderer::Init(options.headless, options.width, options.height, options.title, options.renderer))
    return false;
  AudioSystem::Start(options.headless);
  InstallSystems();
  return true;
}

void MainLoop::InstallSystems() {
  // Tweens know their targets by id, so this lets them ask whether the object still exists.
  tween::TweenManager::Instance().SetTargetCheck([](uint64_t id) { return ObjectRegistry::IsAlive(id); });
  EventSystem::Install();
  AudioSystem::Install();
  World::AddSystem(FrameStage::Tweens, [] {
    tween::TweenManager::Instance().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
  });
  World::AddSystem(FrameStage::Draw, [] { Renderer::RenderFrame(); });
  // Kept in the context's state so that the subscription outlives this call.
  State().sceneLoaded =
      World::OnSceneLoaded().Subscribe([](const std::string&) { Renderer::PrepareFirstFrame(); });
}

void MainLoop::Step(double delta) {
  WebRequests::BeginFrame();
  Input::BeginFrame();
  World::Frame(delta);
}

bool MainLoop::PumpWindowEvents() {
  WindowEvent event;
  bool open = true;
  while (WindowEvents::Poll(event)) {
    switch (event.kind) {
      case WindowEventKind::Quit:
        // The queue is still drained after a quit, so events behind it are handled before false is
        // returned.
        open = false;
        break;
      case WindowEventKind::PointerDown:
        Input::FeedPointerDown(event.position);
        break;
      case WindowEventKind::PointerUp:
        Input::FeedPointerUp(event.position);
        break;
      case WindowEventKind::PointerMove:
        Input::FeedPointerMove(event.position);
        break;
      case WindowEventKind::Touch:
        // Touch positions arrive as fractions of the window and are scaled to pixels: (0.5, 0.25)
        // on a 1280 by 720 screen becomes (640, 180).
        Input::FeedTouch(
            event.fingerId,
            event.position * Vec2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
            event.phase);
        break;
      case WindowEventKind::Key:
        if (event.key == "f11") Renderer::ToggleFullscreen();
        Input::FeedKey(event.key);
        break;
      case WindowEventKind::Resized:
        Renderer::SyncScreenSize();
        break;
      case WindowEventKind::Minimised:
        State().minimised = true;
        break;
      case WindowEventKind::Restored:
        State().minimised = false;
        break;
      case WindowEventKind::Hidden:
        State().hidden = true;
        break;
      case WindowEventKind::Shown:
        State().hidden = false;
        break;
      case WindowEventKind::Exposed:
        Renderer::Invalidate();
        break;
      case WindowEventKind::FocusLost:
        State().focused = false;
        break;
      case WindowEventKind::FocusGained:
        State().focused = true;
        break;
    }
    // Done for each event, not once after the queue, so losing and regaining focus within one pump
    // still raises both a pause and a resume.
    UpdatePause();
  }
  return open;
}

void MainLoop::RunWindowed(const std::function<bool()>& keepRunning) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (PumpWindowEvents() && (!keepRunning || keepRunning())) {
    // At least 1, as the rate is divided by below.
    int fps = std::max(1, Application::TargetFrameRate());
    auto frameLength = std::chrono::duration<double>(1.0 / fps);
    auto now = Clock::now();
    // A stall counts as 0.1 s at most: after three seconds without a frame the world advances by
    // 0.1 s, not 3.
    double delta = std::min(0.1, std::chrono::duration<double>(now - last).count());
    last = now;
    Step(delta);
    auto spent = Clock::now() - now;
    // Sleeps off what Step left of the frame: at 60 frames a second, a 5 ms step leaves about 11.7
    // ms.
    if (spent < frameLength) std::this_thread::sleep_for(frameLength - spent);
  }
}

void MainLoop::Shutdown() {
  // Before the scene is released, while its objects can still hear it.
  World::AppQuit();
  // Now, so that what the scene's last hooks log still reaches the program's log sinks.
  ReleaseWorld();
}

bool MainLoop::IsHeadless() {
  return State().headless;
}

}  // namespace engine
