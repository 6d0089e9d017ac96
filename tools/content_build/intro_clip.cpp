/*
 * Paints one backdrop, then for each frame poses the rig as SVG, draws it over a copy of that
 * backdrop and pipes the raw pixels to an ffmpeg child process. Frames must arrive whole and in
 * order, because the raw stream has no headers to mark them. A failed frame ends the loop, but the
 * encoder is still finished before the partial video is removed.
 */
#include "tools/content_build/intro_clip.h"

#include <cstdio>

#include "platform/engine/core/log.h"
#include "tools/content_build/child_process.h"
#include "tools/content_build/image.h"
#include "tools/content_build/svg_renderer.h"

namespace content_build {

bool IntroClip::Render(const RigClip& clip, const SvgDocument& rig, const std::string& rigSource,
                       const SvgDocument& background, const std::string& backgroundSource,
                       const std::filesystem::path& output, const std::string& ffmpeg) {
  const int w = clip.width, h = clip.height;
  // The backdrop is as tall as the frame and centred, so a wide sky shows its middle.
  Image backdrop(w, h);
  {
    cairo_t* cr = cairo_create(backdrop.Surface());
    // An opaque base shows through where the background picture is transparent.
    cairo_set_source_rgb(cr, 0.16, 0.14, 0.32);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  std::optional<engine::Rect> box = background.ViewBox();
  if (!box) {
    engine::Log::Error("content build: " + backgroundSource + ": needs a viewBox");
    return false;
  }
  // The larger ratio covers the frame on both axes, and the excess is cut equally from both sides.
  // A 2000x1000 view box in a 1280x720 frame gets max(0.72, 0.64) = 0.72, so it is drawn 1440x720
  // starting at x = -80.
  double scale = std::max(static_cast<double>(h) / box->height, static_cast<double>(w) / box->width);
  double skyW = box->width * scale, skyH = box->height * scale;
  {
    cairo_t* cr = cairo_create(backdrop.Surface());
    bool drawn = SvgRenderer::Draw(cr, background.Text(), backgroundSource, (w - skyW) / 2, (h - skyH) / 2,
                                   skyW, skyH);
    cairo_destroy(cr);
    if (!drawn) return false;
  }

  std::error_code fsError;
  std::filesystem::create_directories(output.parent_path(), fsError);
  char size[32], rate[32];
  std::snprintf(size, sizeof size, "%dx%d", w, h);
  std::snprintf(rate, sizeof rate, "%g", clip.fps);
  // Cairo's ARGB32 is BGRA in memory on little-endian machines.
  std::optional<ChildProcess> encoder = ChildProcess::Start(
      {ffmpeg,     "-y",      "-loglevel", "error",      "-f",           "rawvideo", "-pix_fmt",
       "bgra",     "-s",      size,        "-r",         rate,           "-i",       "-",
       "-an",      "-c:v",    "libx264",   "-preset",    "veryfast",     "-crf",     "20",
       "-pix_fmt", "yuv420p", "-movflags", "+faststart", output.string()});
  if (!encoder) return false;
  bool ok = true;
  for (int frame = 0; frame < clip.frames && ok; ++frame) {
    std::vector<std::string> missing;
    std::string svg = clip.FrameSvg(rig, frame, &missing);
    if (!missing.empty()) {
      engine::Log::Error("content build: " + rigSource + ": the intro moves group " + missing.front() +
                         ", which the rig lacks (it needs an id and a data-pivot)");
      ok = false;
      break;
    }
    Image picture = backdrop;
    cairo_t* cr = cairo_create(picture.Surface());
    ok = SvgRenderer::Draw(cr, svg, rigSource, 0, 0, w, h);
    cairo_destroy(cr);
    // Exactly w * 4 bytes go out per row, without stride padding, which would shift the rest of
    // the stream.
    for (int y = 0; y < h && ok; ++y) ok = encoder->Write(picture.Row(y), static_cast<size_t>(w) * 4);
  }
  int status = encoder->Finish();
  if (status != 0) {
    engine::Log::Error("content build: ffmpeg (" + ffmpeg + ") failed making " + output.string() +
                       ", exit status " + std::to_string(status));
  }
  // ffmpeg can exit with 0 on a stream that merely ended early, so a failed frame drops the file
  // too.
  if (!ok || status != 0) std::filesystem::remove(output, fsError);
  return ok && status == 0;
}

}  // namespace content_build
