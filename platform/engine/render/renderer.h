#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class RenderDevice;

/// Draws the world each frame, in a window or, headless, into an offscreen picture
/// with the same software renderer (so both look the same, pixel for pixel).
///
/// A software renderer is used in both modes: with no GPU on the machines we target it
/// is the cheapest path by far (the OpenGL path needs many cores to keep up), and it
/// makes the headless frames identical to the windowed ones.
class Renderer {
 public:
  /// Opens the window (resizable, high-DPI aware) or the offscreen picture.
  static bool Init(bool headless, int width, int height, const std::string& title);
  static void Shutdown();
  static bool IsOpen() { return Device() != nullptr; }
  static bool IsHeadless();
  /// Whether the frames go to a window (not offscreen, not closed).
  static bool HasWindow();

  /// Clears, draws every drawable (world sprites by sorting layer and order, then
  /// the canvases), and presents. Runs in the frame's draw stage.
  static void RenderFrame();
  /// Saves the next drawn frame as PNG (the picture is taken just before it is shown).
  static void RequestScreenshot(const std::filesystem::path& file);
  /// When on, RenderFrame draws only frames whose picture was asked for (a screenshot):
  /// a headless automated run needs no other frame drawn, and drawing is most of its cost.
  static void SetDrawOnRequestOnly(bool onRequestOnly);
  /// Saves what was drawn last, at once (headless only; windowed use RequestScreenshot).
  static bool SaveLastFrame(const std::filesystem::path& file);
  /// Headless: changes the size of the offscreen picture.
  static void ResizeOffscreen(int width, int height);
  /// Reads the drawable size after the window changed and updates Screen.
  static void SyncScreenSize();
  /// Windowed: switches between the window and the whole screen.
  static void ToggleFullscreen();

  /// What the frame is drawn on; null while closed.
  static RenderDevice* Device();
  /// Changes whenever the renderer closes or is made anew, so textures know their copies went.
  static uint64_t Generation();
};

}  // namespace engine
