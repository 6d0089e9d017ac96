/*
 * Turns SDL's event queue into the engine's WindowEvent values. Poll pulls raw events one at a
 * time and hands each to Translate, which either fills the caller's struct and ends the search or
 * turns the event down so that the loop goes on. Mouse events that SDL makes up from touches are
 * dropped by their device id, so a touch is reported once, as a finger event.
 */
#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/engine/render/backend/window_events.h"

namespace engine {
namespace {

// Taking each byte as unsigned char matters: tolower is undefined for negative values, and a key
// name can hold UTF-8 bytes above 127. A key SDL has no name for gives an empty string.
std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

bool IsLeftMouse(const SDL_MouseButtonEvent& button) {
  return button.button == SDL_BUTTON_LEFT && button.which != SDL_TOUCH_MOUSEID;
}

// Fills `out` from the SDL event; false for an event the engine does not take.
bool Translate(const SDL_Event& event, WindowEvent& out) {
  switch (event.type) {
    case SDL_QUIT:
      out.kind = WindowEventKind::Quit;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!IsLeftMouse(event.button)) return false;
      out.kind =
          event.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::PointerDown : WindowEventKind::PointerUp;
      out.position = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.kind = WindowEventKind::PointerMove;
      out.position = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      out.kind = WindowEventKind::Touch;
      out.position = {event.tfinger.x, event.tfinger.y};
      out.fingerId = static_cast<int>(event.tfinger.fingerId);
      out.phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                  : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                               : TouchPhase::Moved;
      return true;
    case SDL_KEYDOWN:
      // A held key makes SDL send further key-downs with `repeat` set; dropping them leaves one
      // Key event per press.
      if (event.key.repeat) return false;
      out.kind = WindowEventKind::Key;
      out.key = KeyName(event.key.keysym.sym);
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.kind = WindowEventKind::Resized;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          out.kind = WindowEventKind::Minimised;
          return true;
        case SDL_WINDOWEVENT_RESTORED:
          out.kind = WindowEventKind::Restored;
          return true;
        case SDL_WINDOWEVENT_HIDDEN:
          out.kind = WindowEventKind::Hidden;
          return true;
        case SDL_WINDOWEVENT_SHOWN:
          out.kind = WindowEventKind::Shown;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          out.kind = WindowEventKind::Exposed;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.kind = WindowEventKind::FocusLost;
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out.kind = WindowEventKind::FocusGained;
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

}  // namespace

// Translate refuses an event before writing anything, so a false result leaves `event` as it was.
// On success just the fields that kind uses are set, and the others keep what the caller passed
// in.
bool WindowEvents::Poll(WindowEvent& event) {
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) {
    if (Translate(sdl, event)) return true;
  }
  return false;
}

}  // namespace engine
