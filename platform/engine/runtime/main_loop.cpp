#include "platform/engine/runtime/main_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/object_base.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/core/world_state.h"
#include "platform/engine/device/application.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/runtime/main_loop_state.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/web/web_requests.h"
#include "platform/tween/tween_manager.h"

namespace engine {
namespace {

MainLoopState& State() {
  return *EngineContext::Current().mainLoop;
}

std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

void UpdatePause() {
  MainLoopState& state = State();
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
  if (!Renderer::Init(options.headless, options.width, options.height, options.title)) return false;
  AudioSystem::Start(options.headless);
  InstallSystems();
  return true;
}

void MainLoop::InstallSystems() {
  tween::TweenManager::Instance().SetTargetCheck([](uint64_t id) { return ObjectRegistry::IsAlive(id); });
  EventSystem::Install();
  AudioSystem::Install();
  World::AddSystem(FrameStage::Tweens, [] {
    tween::TweenManager::Instance().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
  });
  World::AddSystem(FrameStage::Draw, [] { Renderer::RenderFrame(); });
}

void MainLoop::Step(double delta) {
  WebRequests::BeginFrame();
  Input::BeginFrame();
  World::Frame(delta);
}

bool MainLoop::PumpWindowEvents() {
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
          Input::FeedPointerDown({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
          Input::FeedPointerUp({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
          Input::FeedPointerMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Vec2 p{event.tfinger.x * static_cast<float>(Screen::Width()),
               event.tfinger.y * static_cast<float>(Screen::Height())};
        TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
        Input::FeedTouch(static_cast<int>(event.tfinger.fingerId), p, phase);
        break;
      }
      case SDL_KEYDOWN:
        if (event.key.repeat) break;
        if (event.key.keysym.sym == SDLK_F11 && Renderer::Window()) {
          bool full = SDL_GetWindowFlags(Renderer::Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(Renderer::Window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        Input::FeedKey(KeyName(event.key.keysym.sym));
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            Renderer::SyncScreenSize();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            State().minimised = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            State().minimised = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            State().focused = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            State().focused = true;
            break;
          default:
            break;
        }
        UpdatePause();
        break;
      default:
        break;
    }
  }
  return open;
}

void MainLoop::RunWindowed(const std::function<bool()>& keepRunning) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (PumpWindowEvents() && (!keepRunning || keepRunning())) {
    int fps = std::max(1, Application::TargetFrameRate());
    auto frameLength = std::chrono::duration<double>(1.0 / fps);
    auto now = Clock::now();
    double delta = std::min(0.1, std::chrono::duration<double>(now - last).count());
    last = now;
    Step(delta);
    auto spent = Clock::now() - now;
    if (spent < frameLength) std::this_thread::sleep_for(frameLength - spent);
  }
}

void MainLoop::Shutdown() {
  World::AppQuit();
  // Now, so that what the scene's last hooks log still reaches the program's log sinks.
  ReleaseWorld();
}

bool MainLoop::IsHeadless() {
  return State().headless;
}

}  // namespace engine
