#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class RenderDevice;

/// How a window's frames are drawn: on the GPU when the machine has one (Auto), on the GPU
/// whatever rasterises it (Gpu, e.g. a software OpenGL), or by the CPU (Software).
enum class RendererChoice { Auto, Gpu, Software };

/// Draws the world each frame, in a window or, headless, into an offscreen picture.
///
/// Offscreen is always the software renderer, so tests and records are exact; a window
/// uses the GPU when the choice allows it and the machine has one, else the same software
/// renderer, pixel for pixel like offscreen. A frame is recorded first and compared with
/// the one before: when nothing changed nothing is drawn, and the software renderer, whose
/// picture stays between frames, redraws only the rectangles that changed.
class Renderer {
 public:
  /// Opens the window (resizable, high-DPI aware) or the offscreen picture.
  static bool Init(bool headless, int width, int height, const std::string& title,
                   RendererChoice choice = RendererChoice::Auto);
  static void Shutdown();
  static bool IsOpen() { return Device() != nullptr; }
  static bool IsHeadless();
  /// Whether the frames go to a window (not offscreen, not closed).
  static bool HasWindow();
  /// Whether the frames are drawn on the GPU.
  static bool IsAccelerated();
  /// Draws the whole of the next frame (the window was uncovered, its picture lost).
  static void Invalidate();
  /// While hidden (the window minimised or covered up) no frame is drawn.
  static void SetHidden(bool hidden);
  /// How many frames were drawn (not skipped as unchanged or hidden) since the renderer opened.
  static uint64_t DrawnFrames();

  /// Clears, draws every drawable (world sprites by sorting layer and order, then
  /// the canvases), and presents. Runs in the frame's draw stage.
  static void RenderFrame();
  /// Reads the pictures the frame shows as it stands, as a scene has loaded, so that its first
  /// frame reads none: on workers, a bounded number of bytes at a time, largest first, each put on
  /// the device as it comes and one larger than the frame made at the size drawn there before
  /// the next (its whole size is then let go).
  static void PrepareFirstFrame();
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
