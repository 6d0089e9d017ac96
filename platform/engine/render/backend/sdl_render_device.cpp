#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/core/log.h"
#include "platform/engine/render/backend/pixel_blit.h"
#include "platform/engine/render/backend/render_device.h"

namespace engine {

namespace {

// Frames a stretched copy is kept after its last use: enough for a picture drawn now and
// then (a redrawn rectangle that reaches it only sometimes), little enough to let go soon.
constexpr uint64_t kStretchedFrames = 30;
// Sizes a texture is kept at besides those drawn in the current frame (a sliced picture draws
// several rectangles of one texture at once): a picture whose size changes every frame (a
// tween) takes the oldest one's place, in its memory when it is large enough, instead of
// piling up.
constexpr size_t kStretchedSizes = 2;
// A copy up to this many times the frame's area is stretched whole and kept, as the renderer
// itself would stretch it whole; a larger one (a picture zoomed far past the frame's edges)
// is stretched only over the part that shows.
constexpr int64_t kWholeStretchFrames = 2;
// A recoverable texture of at most this share of the frame's area keeps its own pixels.
constexpr double kSmallShare = 0.25;
// Frames a recoverable texture drawn only through smaller stretched copies keeps its own pixels.
constexpr uint64_t kSourceFrames = 10;
// Frames a copy made from another copy is drawn at one size before the texture's own pixels
// are wanted back for it (a zoom or a pulse changes size every frame or so).
constexpr uint64_t kSteadyFrames = 8;

// The texture as stretched (and mirrored) for copies of one size, software drawing only.
struct Stretched {
  SDL_Texture* texture = nullptr;
  int capacityWidth = 0, capacityHeight = 0;  // the texture's own size, at least width x height
  SDL_Rect source{};
  int width = 0, height = 0;
  bool mirrored = false;
  uint64_t sourceSerial = 0;
  uint64_t lastUsed = 0;
  uint64_t since = 0;  // the first of the frames it has been drawn in without a break
  // The copy asked for before it was cut to what shows: a picture drawn at another size of the
  // same rectangle in the frame before is changing size (a zoom).
  SDL_Rect asked{};
  int askedWidth = 0, askedHeight = 0;
  bool cut = false;
  bool resized = false;  // made when the frame before drew the rectangle at another size

  void Use(uint64_t frame) {
    if (lastUsed + 1 < frame) since = frame;
    lastUsed = frame;
  }
};

// The size a rectangle of a texture was copied at, and in which frame.
struct DrawnSize {
  SDL_Rect source{};
  int width = 0, height = 0;
  uint64_t frame = 0;
};

uint64_t NewSerial() {
  static uint64_t next = 0;  // main thread only, as drawing is
  return ++next;
}

}  // namespace

struct RenderTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  uint64_t serial = NewSerial();
  // Every pixel's alpha is 255: copied without blending when its tint is opaque too.
  bool opaque = false;
  std::vector<Stretched> stretched;
  // Its pixels can be had again (read from a file): once only smaller stretched copies of it
  // are drawn, the texture's own pixels go, and come back when a copy needs them.
  bool recoverable = false;
  bool wanted = false;  // a copy needed the pixels that went
  uint64_t lastUsedWhole = 0;
  // Its last copy in this frame and in the one before (unturned, software drawing): a rectangle
  // drawn at a new size each frame is a zoom, drawn straight from the best pixels at hand.
  DrawnSize drawnNow, drawnBefore;
  std::unordered_set<RenderTexture*>* owner = nullptr;  // the device's list of its textures
  SDL_Renderer* renderer = nullptr;
  const uint64_t* clock = nullptr;  // the device's frame count
};

namespace {

// Where the software renderer draws: its frame's pixels and the part a draw may reach.
struct DrawTarget {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* frame = nullptr;
  SDL_Rect visible{};
};

// The draw's clip narrowed to the part of the frame being redrawn (empty when they do not meet).
SDL_Rect DrawnClip(const SDL_Rect& clip, const std::optional<SDL_Rect>& area) {
  SDL_Rect r = clip;
  if (area && !SDL_IntersectRect(&clip, &*area, &r)) r = {0, 0, 0, 0};
  return r;
}

}  // namespace

struct RenderDevice::Handles {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* offscreen = nullptr;
  bool software = true;
  std::string description = "software";
  // The draw's own clip (the whole frame when none) and the part of the frame being redrawn.
  SDL_Rect clip{};
  std::optional<SDL_Rect> area;
  // Every texture made on the device, freed with it.
  std::unordered_set<RenderTexture*> textures;
  uint64_t frame = 0;
  bool incomplete = false;

  DrawTarget Target() const {
    return {renderer, offscreen ? offscreen : SDL_GetWindowSurface(window), DrawnClip(clip, area)};
  }
};

namespace {

void SetHints() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0) Log::Warning(std::string("Renderer: ") + IMG_GetError());
}

SDL_Window* MakeWindow(const std::string& title, int width, int height) {
  return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

// The OpenGL renderer's own name for what rasterises ("llvmpipe (LLVM 15.0.6, 256 bits)").
std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// A GPU's driver shows as a render node; without one OpenGL could only rasterise on the CPU,
// and trying it would map that rasteriser (tens of MiB) for nothing.
bool HasRenderNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

bool IsSoftwareRasteriser(const std::string& glName) {
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"}) {
    if (glName.find(word) != std::string::npos) return true;
  }
  return false;
}

void DestroyStretched(RenderTexture& texture) {
  for (Stretched& s : texture.stretched) SDL_DestroyTexture(s.texture);
  texture.stretched.clear();
}

bool AllOpaque(const uint8_t* first, int width, int height, int pitch) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = first + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      if (row[x * 4 + 3] != 255) return false;
    }
  }
  return true;
}

// Stretches `source` of `from` over the whole of `to` as SDL's own scaled copy does (its
// linear stretch, in the texture's format), then mirrors it when asked: the same pixels a
// scaled copy of the whole rectangle would blend, made once instead of at every copy.
bool StretchInto(SDL_Texture* from, SDL_Rect source, SDL_Texture* to, int width, int height, bool mirrored) {
  void* fromPixels = nullptr;
  void* toPixels = nullptr;
  int fromPitch = 0, toPitch = 0, fromWidth = 0, fromHeight = 0;
  SDL_QueryTexture(from, nullptr, nullptr, &fromWidth, &fromHeight);
  if (SDL_LockTexture(from, nullptr, &fromPixels, &fromPitch) != 0) return false;
  if (SDL_LockTexture(to, nullptr, &toPixels, &toPitch) != 0) {
    SDL_UnlockTexture(from);
    return false;
  }
  SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(fromPixels, fromWidth, fromHeight, 32, fromPitch,
                                                       SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormatFrom(toPixels, width, height, 32, toPitch, SDL_PIXELFORMAT_RGBA32);
  bool stretched = false;
  if (in && out && source.w == width && source.h == height) {
    for (int y = 0; y < height; ++y) {
      std::memcpy(static_cast<uint8_t*>(toPixels) + static_cast<ptrdiff_t>(y) * toPitch,
                  static_cast<const uint8_t*>(fromPixels) + static_cast<ptrdiff_t>(source.y + y) * fromPitch +
                      static_cast<ptrdiff_t>(source.x) * 4,
                  static_cast<size_t>(width) * 4);
    }
    stretched = true;
  } else {
    stretched = in && out && SDL_SoftStretchLinear(in, &source, out, nullptr) == 0;
  }
  if (stretched && mirrored) {
    for (int y = 0; y < height; ++y) {
      auto* row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(toPixels) + static_cast<ptrdiff_t>(y) * toPitch);
      std::reverse(row, row + width);
    }
  }
  SDL_FreeSurface(in);
  SDL_FreeSurface(out);
  SDL_UnlockTexture(to);
  SDL_UnlockTexture(from);
  return stretched;
}

// Whether a copy of a texture blends: an opaque one under an opaque tint replaces what it covers.
bool Blends(bool opaque, RenderColor tint) {
  return !(opaque && tint.a == 255);
}

// Blending and tint for the next draw of the texture.
void Prepare(SDL_Texture* texture, bool opaque, RenderColor tint) {
  SDL_SetTextureBlendMode(texture, Blends(opaque, tint) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
}

}  // namespace

namespace {

bool SameKey(const Stretched& s, SDL_Rect source, int width, int height, bool mirrored) {
  return s.width == width && s.height == height && s.mirrored == mirrored && s.source.x == source.x &&
         s.source.y == source.y && s.source.w == source.w && s.source.h == source.h;
}

// The stretched copy of that size, when one is kept and up to date.
SDL_Texture* KeptCopy(RenderTexture& texture, SDL_Rect source, int width, int height, bool mirrored,
                      uint64_t frame) {
  for (Stretched& s : texture.stretched) {
    if (SameKey(s, source, width, height, mirrored) && s.sourceSerial == texture.serial) {
      s.Use(frame);
      return s.texture;
    }
  }
  return nullptr;
}

// Whether a copy made from another copy was drawn at this size in the frame before too.
bool SteadyMakeshift(const RenderTexture& texture, SDL_Rect source, int width, int height, bool mirrored,
                     uint64_t frame) {
  return std::any_of(texture.stretched.begin(), texture.stretched.end(), [&](const Stretched& s) {
    return SameKey(s, source, width, height, mirrored) && s.sourceSerial == 0 && s.lastUsed + 1 >= frame &&
           frame >= s.since + kSteadyFrames;
  });
}

// What a copy is stretched from: the texture's own pixels or, once they went, the largest
// stretched copy that holds the rectangle, with the rectangle in that copy's pixels.
struct SourcePicture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  SDL_Rect rect{};
  bool own = true;
  bool mirrored = false;
  // A kept copy of the very rectangle and size, mirrored the other way: a copy made from it
  // is as good as one made from the texture's own pixels.
  bool exact = false;
};

bool PickSource(const RenderTexture& texture, SDL_Rect rect, int width, int height, SourcePicture& out) {
  if (texture.texture) {
    out = {texture.texture, texture.width, texture.height, rect, true};
    return true;
  }
  for (const Stretched& s : texture.stretched) {
    if (s.sourceSerial == texture.serial && SameKey(s, rect, width, height, s.mirrored)) {
      out = {s.texture, s.capacityWidth, s.capacityHeight, {0, 0, width, height}, false, s.mirrored, true};
      return true;
    }
  }
  const Stretched* best = nullptr;
  for (const Stretched& s : texture.stretched) {
    bool holds = !s.mirrored && s.sourceSerial == texture.serial && s.source.x <= rect.x &&
                 s.source.y <= rect.y && s.source.x + s.source.w >= rect.x + rect.w &&
                 s.source.y + s.source.h >= rect.y + rect.h;
    if (holds && (!best || s.width * s.height > best->width * best->height)) best = &s;
  }
  if (!best) return false;
  const double sx = static_cast<double>(best->width) / best->source.w;
  const double sy = static_cast<double>(best->height) / best->source.h;
  out.texture = best->texture;
  out.width = best->capacityWidth;
  out.height = best->capacityHeight;
  out.rect = {static_cast<int>(std::lround((rect.x - best->source.x) * sx)),
              static_cast<int>(std::lround((rect.y - best->source.y) * sy)),
              std::max(1, static_cast<int>(std::lround(rect.w * sx))),
              std::max(1, static_cast<int>(std::lround(rect.h * sy)))};
  out.own = false;
  return true;
}

// The texture's `source` stretched to width x height (mirrored when asked), made or found;
// `from` is where its pixels come from, `asked` the copy as asked for before any cut, `passing`
// whether its size changes from frame to frame (no copy made for it is drawn twice).
SDL_Texture* StretchedCopy(SDL_Renderer* renderer, uint64_t frame, RenderTexture& texture, SDL_Rect source,
                           const SourcePicture& from, int width, int height, bool mirrored,
                           const Stretched& asked, bool passing) {
  auto same = [&](const Stretched& s) { return SameKey(s, source, width, height, mirrored); };
  auto found = std::find_if(texture.stretched.begin(), texture.stretched.end(), same);
  if (found == texture.stretched.end()) {
    Stretched made{nullptr, width, height, source, width, height, mirrored};
    made.asked = asked.asked;
    made.askedWidth = asked.askedWidth;
    made.askedHeight = asked.askedHeight;
    made.cut = asked.cut;
    made.resized = asked.resized;
    // Copies drawn in this frame (the parts of a sliced picture) stay; of the others, a few.
    auto usedNow = [&](const Stretched& s) { return s.lastUsed == frame; };
    const size_t idle = static_cast<size_t>(std::count_if(texture.stretched.begin(), texture.stretched.end(),
                                                          [&](const Stretched& s) { return !usedNow(s); }));
    const size_t anchors = texture.texture
                               ? 0
                               : static_cast<size_t>(std::count_if(
                                     texture.stretched.begin(), texture.stretched.end(),
                                     [&](const Stretched& s) { return !usedNow(s) && s.sourceSerial != 0; }));
    // A size passing by leaves none of its earlier sizes behind: it takes their memory, when
    // that is not much more than it needs.
    if (idle > anchors && idle >= (passing ? 0 : kStretchedSizes) + anchors) {
      // Without its own pixels, the copies made from them are all it has left: only
      // makeshift ones give way.
      auto older = [&](const Stretched& a, const Stretched& b) {
        if (usedNow(a) != usedNow(b)) return usedNow(b);
        const bool keepA = !texture.texture && a.sourceSerial != 0,
                   keepB = !texture.texture && b.sourceSerial != 0;
        return keepA != keepB ? keepB : a.lastUsed < b.lastUsed;
      };
      auto oldest = std::min_element(texture.stretched.begin(), texture.stretched.end(), older);
      const int64_t capacity = static_cast<int64_t>(oldest->capacityWidth) * oldest->capacityHeight;
      if (oldest->capacityWidth >= width && oldest->capacityHeight >= height &&
          capacity <= (passing ? 5 : 8) * static_cast<int64_t>(width) * height / 4) {
        made.texture = oldest->texture;
        made.capacityWidth = oldest->capacityWidth;
        made.capacityHeight = oldest->capacityHeight;
      } else {
        SDL_DestroyTexture(oldest->texture);
      }
      texture.stretched.erase(oldest);
    }
    if (!made.texture)
      made.texture =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!made.texture) return nullptr;
    texture.stretched.push_back(made);
    found = texture.stretched.end() - 1;
  }
  if (found->sourceSerial != texture.serial) {
    if (!StretchInto(from.texture, from.rect, found->texture, width, height, mirrored != from.mirrored))
      return nullptr;
    // One made from another copy is made again once the texture's own pixels are back.
    found->sourceSerial = from.own || from.exact ? texture.serial : 0;
    // Pixels a copy was just made from are still in use: they stay while copies are made.
    if (from.own) texture.lastUsedWhole = frame;
  }
  found->Use(frame);
  return found->texture;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameAsked(const Stretched& s, SDL_Rect source, bool mirrored) {
  return SameRect(s.asked, source) && s.mirrored == mirrored;
}

// Whether the texture's `source` was drawn in this frame or the one before at another size.
bool Resized(const RenderTexture& texture, SDL_Rect source, int width, int height, bool mirrored,
             uint64_t frame) {
  return std::any_of(texture.stretched.begin(), texture.stretched.end(), [&](const Stretched& s) {
    return SameAsked(s, source, mirrored) && s.lastUsed + 1 >= frame &&
           (s.askedWidth != width || s.askedHeight != height);
  });
}

// Whether the texture's `source` is changing size (a zoom), so that copies of it are made anew
// each frame anyway: never kept whole at this size and drawn just before at another size that was
// itself new, or cut at this size in the frame before (the zoom stopped there). A size that only
// wavers by a pixel between two (a pan's rounding) keeps both whole.
bool PassingSize(const RenderTexture& texture, SDL_Rect source, int width, int height, bool mirrored,
                 uint64_t frame) {
  bool afterNewSize = false;
  for (const Stretched& s : texture.stretched) {
    if (!SameAsked(s, source, mirrored)) continue;
    const bool recent = s.lastUsed + 1 >= frame;
    if (s.askedWidth == width && s.askedHeight == height) {
      if (!s.cut) return false;
      if (recent) return true;
    } else if (recent && s.resized) {
      afterNewSize = true;
    }
  }
  return afterNewSize;
}

// Whether a recoverable texture larger than the frame, just copied whole at a smaller size, lets
// its own pixels go at once rather than a few frames later: a step's large backgrounds are drawn
// only through such copies, and holding both for each of them made the step's first frames its
// largest.
bool OnlyCopiesNeeded(const RenderTexture& texture, const Stretched& asked, int frameWidth, int frameHeight) {
  const int64_t area = static_cast<int64_t>(texture.width) * texture.height;
  return texture.recoverable && !asked.cut && !asked.mirrored &&
         SameRect(asked.asked, {0, 0, texture.width, texture.height}) &&
         static_cast<int64_t>(asked.askedWidth) * asked.askedHeight < area &&
         area > static_cast<int64_t>(frameWidth) * frameHeight;
}

// Narrows a scaled copy of `source` onto `destination` to the part inside `clip`, with the
// same arithmetic as SDL's scaled blit (SDL_UpperBlitScaled), whose rounding decides which
// texels land where: the stretched part is then the very one that blit would blend. False
// when nothing shows.
bool VisiblePart(SDL_Rect& source, SDL_Rect& destination, int textureWidth, int textureHeight,
                 const SDL_Rect& clip) {
  const double scaleX = static_cast<double>(destination.w) / source.w;
  const double scaleY = static_cast<double>(destination.h) / source.h;
  double dx0 = destination.x, dy0 = destination.y;
  double dx1 = dx0 + destination.w, dy1 = dy0 + destination.h;
  double sx0 = source.x, sy0 = source.y, sx1 = sx0 + source.w, sy1 = sy0 + source.h;
  if (sx0 < 0) dx0 -= sx0 * scaleX, sx0 = 0;
  if (sx1 > textureWidth) dx1 -= (sx1 - textureWidth) * scaleX, sx1 = textureWidth;
  if (sy0 < 0) dy0 -= sy0 * scaleY, sy0 = 0;
  if (sy1 > textureHeight) dy1 -= (sy1 - textureHeight) * scaleY, sy1 = textureHeight;
  dx0 -= clip.x, dx1 -= clip.x, dy0 -= clip.y, dy1 -= clip.y;
  if (dx0 < 0) sx0 -= dx0 / scaleX, dx0 = 0;
  if (dx1 > clip.w) sx1 -= (dx1 - clip.w) / scaleX, dx1 = clip.w;
  if (dy0 < 0) sy0 -= dy0 / scaleY, dy0 = 0;
  if (dy1 > clip.h) sy1 -= (dy1 - clip.h) / scaleY, dy1 = clip.h;
  dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
  SDL_Rect finalSource{static_cast<int>(std::round(sx0)), static_cast<int>(std::round(sy0)),
                       static_cast<int>(std::round(sx1 - sx0)), static_cast<int>(std::round(sy1 - sy0))};
  SDL_Rect finalDestination{static_cast<int>(std::round(dx0)), static_cast<int>(std::round(dy0)),
                            static_cast<int>(std::round(dx1 - dx0)), static_cast<int>(std::round(dy1 - dy0))};
  const SDL_Rect texture{0, 0, textureWidth, textureHeight};
  if (!SDL_IntersectRect(&texture, &finalSource, &source)) return false;
  if (!SDL_IntersectRect(&clip, &finalDestination, &destination)) return false;
  return destination.w > 0 && destination.h > 0 && source.w > 0 && source.h > 0;
}

// The order of a frame's bytes, for the formats copies are drawn into by PixelBlit.
bool FrameOrder(const SDL_PixelFormat& format, PixelBlit::Order& order) {
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN || format.BytesPerPixel != 4 || format.Gmask != 0x0000ff00)
    return false;
  if (format.Rmask == 0x000000ff && format.Bmask == 0x00ff0000) {
    order = PixelBlit::Order::Rgba;
    return true;
  }
  if (format.Rmask == 0x00ff0000 && format.Bmask == 0x000000ff) {
    order = PixelBlit::Order::Bgra;
    return true;
  }
  return false;
}

// The rectangle `r` of 32-bit pixels starting at `first`, rows `pitch` bytes apart.
PixelRows RowsOf(void* first, int pitch, SDL_Rect r) {
  return {static_cast<uint8_t*>(first) + static_cast<ptrdiff_t>(r.y) * pitch + r.x * 4, r.w, r.h, pitch};
}

PixelBlit::Tint TintOf(RenderColor c) {
  return {c.r, c.g, c.b, c.a};
}

// Copies `source` of the picture onto the frame's `destination` of the same size with our own
// blitter, which SDL's software renderer would do pixel at a time; false when the frame's
// format is not one it draws.
bool CopyPixels(const DrawTarget& target, SDL_Texture* picture, SDL_Rect source, SDL_Rect destination,
                RenderColor tint, bool opaque) {
  PixelBlit::Order order = PixelBlit::Order::Rgba;
  if (!target.frame || !FrameOrder(*target.frame->format, order)) return false;
  SDL_Rect drawn{};
  if (!SDL_IntersectRect(&destination, &target.visible, &drawn)) return true;
  // Whatever the renderer has queued lands first, as it would in its own order.
  SDL_RenderFlush(target.renderer);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) != 0) return false;
  const SDL_Rect part{source.x + drawn.x - destination.x, source.y + drawn.y - destination.y, drawn.w,
                      drawn.h};
  PixelBlit::Copy(RowsOf(pixels, pitch, part), RowsOf(target.frame->pixels, target.frame->pitch, drawn),
                  order, TintOf(tint), Blends(opaque, tint));
  SDL_UnlockTexture(picture);
  return true;
}

// Copies `source` of the picture onto the frame turned as SDL's RenderCopyEx would place it, with
// our own blitter: SDL turns a new picture for every copy and blends it pixel at a time. False
// when the frame's format is not one it draws.
bool TurnPixels(const DrawTarget& target, SDL_Texture* picture, SDL_Rect source, Rect destination,
                double degrees, bool mirrored, RenderColor tint, bool opaque) {
  PixelBlit::Order order = PixelBlit::Order::Rgba;
  if (!target.frame || !FrameOrder(*target.frame->format, order)) return false;
  const SDL_Rect& visible = target.visible;
  if (visible.w <= 0 || visible.h <= 0) return true;
  SDL_RenderFlush(target.renderer);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) != 0) return false;
  const PixelBlit::Turn turn{destination.x - visible.x,
                             destination.y - visible.y,
                             destination.width,
                             destination.height,
                             degrees,
                             mirrored};
  PixelBlit::CopyTurned(RowsOf(pixels, pitch, source),
                        RowsOf(target.frame->pixels, target.frame->pitch, visible), order, turn, TintOf(tint),
                        Blends(opaque, tint));
  SDL_UnlockTexture(picture);
  return true;
}

// Notes the size a rectangle of the texture is copied at in this frame; true when the frame before
// copied the same rectangle at another size (a zoom, or its first frame).
bool NewSize(RenderTexture& texture, SDL_Rect source, int width, int height, uint64_t frame) {
  if (texture.drawnNow.frame != frame) texture.drawnBefore = texture.drawnNow;
  texture.drawnNow = {source, width, height, frame};
  const DrawnSize& before = texture.drawnBefore;
  return before.frame + 1 == frame && SameRect(before.source, source) &&
         (before.width != width || before.height != height);
}

// Draws a copy of a rectangle at a size drawn for the first time straight from the best pixels at
// hand: a zoom draws each size once, and a copy stretched for it would be made, allocated and
// cleared for nothing. False when its pixels cannot be drawn so; `makeshift` says whether they
// were another copy's.
bool DrawZoomed(const DrawTarget& target, uint64_t frame, RenderTexture& texture, RenderColor tint,
                SDL_Rect source, SDL_Rect destination, bool mirrored, bool& makeshift) {
  SourcePicture from;
  if (!PickSource(texture, source, destination.w, destination.h, from)) return false;
  makeshift = !from.own && !from.exact;
  if (from.own) texture.lastUsedWhole = frame;
  const Rect placed{static_cast<float>(destination.x), static_cast<float>(destination.y),
                    static_cast<float>(destination.w), static_cast<float>(destination.h)};
  return TurnPixels(target, from.texture, from.rect, placed, 0, mirrored != from.mirrored, tint,
                    texture.opaque);
}

// The rectangle a flat quad covers when it is upright on whole pixels (two triangles over four
// corners of one colour, as rectangles are filled), so that it can be filled as a rectangle.
bool UprightRect(const RenderVertex* v, int vertexCount, const int* indices, int indexCount, SDL_Rect& rect) {
  constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  if (vertexCount != 4 || indexCount != 6 || !std::equal(indices, indices + 6, kQuad)) return false;
  for (int i = 0; i < 4; ++i) {
    const RenderColor& c = v[i].color;
    if (c.r != v[0].color.r || c.g != v[0].color.g || c.b != v[0].color.b || c.a != v[0].color.a)
      return false;
    if (v[i].position.x != std::floor(v[i].position.x) || v[i].position.y != std::floor(v[i].position.y))
      return false;
  }
  // Corners 0 and 2 are opposite, 1 and 3 the other two, in either turn.
  const Vec2 a = v[0].position, b = v[1].position, c = v[2].position, d = v[3].position;
  const bool upright = a.x != c.x && a.y != c.y &&
                       ((b.x == a.x && b.y == c.y && d.x == c.x && d.y == a.y) ||
                        (b.x == c.x && b.y == a.y && d.x == a.x && d.y == c.y));
  if (!upright) return false;
  rect = {static_cast<int>(std::min(a.x, c.x)), static_cast<int>(std::min(a.y, c.y)),
          static_cast<int>(std::fabs(c.x - a.x)), static_cast<int>(std::fabs(c.y - a.y))};
  return true;
}

// Fills the rectangle with the colour blended over the frame as our own blitter does it; false
// when the frame's format is not one it draws.
bool FillPixels(const DrawTarget& target, SDL_Rect rect, RenderColor color) {
  PixelBlit::Order order = PixelBlit::Order::Rgba;
  if (!target.frame || !FrameOrder(*target.frame->format, order)) return false;
  SDL_Rect drawn{};
  if (!SDL_IntersectRect(&rect, &target.visible, &drawn)) return true;
  SDL_RenderFlush(target.renderer);
  PixelBlit::Fill(RowsOf(target.frame->pixels, target.frame->pitch, drawn), order, TintOf(color));
  return true;
}

}  // namespace

bool RenderDevice::OpenWindow(const std::string& title, int width, int height, RendererChoice choice,
                              std::string& why) {
  Close();
  SetHints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no display: ") + SDL_GetError();
    return false;
  }
  handles = new Handles;
  if (choice == RendererChoice::Auto && !HasRenderNode()) {
    Log::Debug("Renderer: no GPU (no render node in /dev/dri): drawing in software");
  } else if (choice != RendererChoice::Software) {
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    handles->window = MakeWindow(title, width, height);
    handles->renderer =
        handles->window ? SDL_CreateRenderer(handles->window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (handles->renderer && SDL_GetRendererInfo(handles->renderer, &info) == 0 &&
        !(info.flags & SDL_RENDERER_SOFTWARE)) {
      std::string glName = GlRendererName();
      if (choice == RendererChoice::Gpu || !IsSoftwareRasteriser(glName)) {
        handles->software = false;
        handles->description = std::string(info.name) + (glName.empty() ? "" : " (" + glName + ")");
        SDL_SetRenderDrawBlendMode(handles->renderer, SDL_BLENDMODE_BLEND);
        SetClip(nullptr);
        return true;
      }
      Log::Debug("Renderer: the GPU's renderer rasterises on the CPU (" + glName + "): drawing in software");
    } else {
      // Usual on a machine with no OpenGL at all; worth a warning only when the GPU was asked for.
      Log::Write(choice == RendererChoice::Gpu ? LogLevel::Warning : LogLevel::Debug,
                 std::string("Renderer: the GPU's renderer did not start (") + SDL_GetError() +
                     "): drawing in software");
    }
    if (handles->renderer) SDL_DestroyRenderer(handles->renderer);
    if (handles->window) SDL_DestroyWindow(handles->window);
    handles->renderer = nullptr;
    handles->window = nullptr;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  handles->window = MakeWindow(title, width, height);
  handles->renderer =
      handles->window ? SDL_CreateRenderer(handles->window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!handles->renderer) {
    why = std::string("cannot start: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_SetRenderDrawBlendMode(handles->renderer, SDL_BLENDMODE_BLEND);
  SetClip(nullptr);
  return true;
}

bool RenderDevice::OpenOffscreen(int width, int height, std::string& why) {
  Close();
  SetHints();
  handles = new Handles;
  handles->offscreen = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  handles->renderer = handles->offscreen ? SDL_CreateSoftwareRenderer(handles->offscreen) : nullptr;
  if (!handles->renderer) {
    why = std::string("cannot start: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_SetRenderDrawBlendMode(handles->renderer, SDL_BLENDMODE_BLEND);
  SetClip(nullptr);
  return true;
}

void RenderDevice::Close() {
  if (!handles) return;
  // The renderer frees the library's textures; ours go with them.
  for (RenderTexture* texture : handles->textures) delete texture;
  if (handles->renderer) SDL_DestroyRenderer(handles->renderer);
  if (handles->window) SDL_DestroyWindow(handles->window);
  if (handles->offscreen) SDL_FreeSurface(handles->offscreen);
  delete handles;
  handles = nullptr;
}

bool RenderDevice::IsOpen() const {
  return handles != nullptr;
}
bool RenderDevice::IsHeadless() const {
  return handles && handles->offscreen;
}
bool RenderDevice::HasWindow() const {
  return handles && handles->window;
}
bool RenderDevice::IsAccelerated() const {
  return handles && !handles->software;
}
std::string RenderDevice::Description() const {
  return handles ? handles->description : "closed";
}
bool RenderDevice::KeepsFrames() const {
  return handles && handles->software;
}
bool RenderDevice::PlacesWholePixels() const {
  return handles && handles->software;
}
bool RenderDevice::TakeIncomplete() {
  return handles && std::exchange(handles->incomplete, false);
}

void RenderDevice::OutputSize(int& width, int& height) const {
  width = height = 0;
  SDL_GetRendererOutputSize(handles->renderer, &width, &height);
}

bool RenderDevice::ReadOutput(PixelBuffer& out, std::string& why) const {
  if (SDL_Surface* offscreen = handles->offscreen) {
    SDL_RenderFlush(handles->renderer);
    // The software renderer draws straight into the picture, which is RGBA already.
    out = PixelBuffer::FromRows(static_cast<const uint8_t*>(offscreen->pixels), offscreen->w, offscreen->h,
                                offscreen->pitch);
    return true;
  }
  int w = 0, h = 0;
  OutputSize(w, h);
  out = PixelBuffer::Transparent(w, h);
  if (SDL_RenderReadPixels(handles->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                           out.Pitch()) == 0)
    return true;
  why = SDL_GetError();
  return false;
}

void RenderDevice::ToggleFullscreen() {
  bool full = SDL_GetWindowFlags(handles->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(handles->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void RenderDevice::SetClip(const PixelRect* clip) {
  int w = 0, h = 0;
  OutputSize(w, h);
  SDL_Rect frame{0, 0, w, h};
  handles->clip = frame;
  if (clip) {
    SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
    if (!SDL_IntersectRect(&r, &frame, &handles->clip)) handles->clip = {0, 0, 0, 0};
  }
  ApplyClip();
}

void RenderDevice::SetArea(const PixelRect* area) {
  handles->area.reset();
  if (area) handles->area = SDL_Rect{area->x, area->y, area->width, area->height};
  ApplyClip();
}

void RenderDevice::ApplyClip() {
  SDL_Rect r = DrawnClip(handles->clip, handles->area);
  // SDL takes an empty clip rectangle as "no clip": keep a one-pixel one off screen instead.
  if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
  SDL_RenderSetClipRect(handles->renderer, &r);
}

void RenderDevice::Clear(RenderColor color) {
  SDL_SetRenderDrawColor(handles->renderer, color.r, color.g, color.b, color.a);
  SDL_RenderClear(handles->renderer);
}

void RenderDevice::FillRect(PixelRect rect, RenderColor color) {
  SDL_Rect r{rect.x, rect.y, rect.width, rect.height};
  SDL_SetRenderDrawBlendMode(handles->renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(handles->renderer, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(handles->renderer, &r);
  SDL_SetRenderDrawBlendMode(handles->renderer, SDL_BLENDMODE_BLEND);
}

void RenderDevice::Copy(RenderTexture* texture, RenderColor tint, PixelRect source, Rect destination,
                        double degrees, bool mirrored) {
  SDL_Rect src{source.x, source.y, source.width, source.height};
  if (handles->software && degrees == 0) {
    // Whole pixels as the software renderer takes them; a stretched or mirrored copy is
    // kept at that size, so this is a plain copy, and clipping it leaves its pixels alone.
    SDL_Rect dst{static_cast<int>(destination.x), static_cast<int>(destination.y),
                 static_cast<int>(destination.width), static_cast<int>(destination.height)};
    if (dst.w <= 0 || dst.h <= 0) return;
    int frameWidth = 0, frameHeight = 0;
    OutputSize(frameWidth, frameHeight);
    const bool inFrame =
        dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= frameWidth && dst.y + dst.h <= frameHeight;
    const bool large = static_cast<int64_t>(dst.w) * dst.h >
                       kWholeStretchFrames * static_cast<int64_t>(frameWidth) * frameHeight;
    const bool scaled = dst.w != src.w || dst.h != src.h;
    const bool newSize = NewSize(*texture, src, dst.w, dst.h, handles->frame);
    bool makeshift = false;
    if (scaled && newSize &&
        DrawZoomed(handles->Target(), handles->frame, *texture, tint, src, dst, mirrored, makeshift)) {
      // Drawn from a smaller copy: should the size stay, the frame is drawn again until it is right.
      if (makeshift) handles->incomplete = true;
      return;
    }
    Stretched asked;
    asked.asked = src;
    asked.askedWidth = dst.w;
    asked.askedHeight = dst.h;
    asked.mirrored = mirrored;
    asked.resized = (scaled || mirrored) && Resized(*texture, src, dst.w, dst.h, mirrored, handles->frame);
    const bool passing = asked.resized && PassingSize(*texture, src, dst.w, dst.h, mirrored, handles->frame);
    if ((scaled || mirrored) && (large || passing || (inFrame && !mirrored))) {
      // The renderer cuts a scaled copy inside the frame to its clip first, with its own
      // rounding, and stretches one reaching past the edges (and a mirrored one) whole; only a
      // large one is cut here too, and one changing size, which is stretched anew each frame
      // anyway (a zoom past the frame's edges would otherwise hold up to twice the frame in
      // each of its last few sizes). A mirrored copy is cut in its unmirrored place.
      const int reflect = 2 * dst.x + dst.w;
      SDL_Rect clip = handles->clip;
      if (mirrored) clip.x = reflect - (clip.x + clip.w);
      if (!VisiblePart(src, dst, texture->width, texture->height, clip)) return;
      if (mirrored) dst.x = reflect - (dst.x + dst.w);
      asked.cut = !SameRect(src, asked.asked);
    }
    SDL_Texture* picture = texture->texture;
    if (mirrored || dst.w != src.w || dst.h != src.h || !picture) {
      picture = KeptCopy(*texture, src, dst.w, dst.h, mirrored, handles->frame);
      if (!picture) {
        SourcePicture from;
        if (!PickSource(*texture, src, dst.w, dst.h, from)) {
          texture->wanted = true;
          handles->incomplete = true;
          return;
        }
        // While its own pixels are away, a copy at a passing size (a zoom, a pulse) makes do
        // with the largest copy kept; one that stays at a new size wants them back.
        if (!from.own && SteadyMakeshift(*texture, src, dst.w, dst.h, mirrored, handles->frame))
          texture->wanted = true;
        handles->incomplete = true;
        picture = StretchedCopy(handles->renderer, handles->frame, *texture, src, from, dst.w, dst.h,
                                mirrored, asked, passing);
        if (!picture) {
          handles->incomplete = true;
          return;
        }
        if (from.own && OnlyCopiesNeeded(*texture, asked, frameWidth, frameHeight)) {
          SDL_DestroyTexture(texture->texture);
          texture->texture = nullptr;
        }
      }
      src = {0, 0, dst.w, dst.h};
    } else {
      texture->lastUsedWhole = handles->frame;
    }
    if (!CopyPixels(handles->Target(), picture, src, dst, tint, texture->opaque)) {
      Prepare(picture, texture->opaque, tint);
      SDL_RenderCopy(handles->renderer, picture, &src, &dst);
    }
    return;
  }
  if (!texture->texture) {
    texture->wanted = true;
    handles->incomplete = true;
    return;
  }
  texture->lastUsedWhole = handles->frame;
  if (handles->software && TurnPixels(handles->Target(), texture->texture, src, destination, degrees,
                                      mirrored, tint, texture->opaque))
    return;
  Prepare(texture->texture, texture->opaque, tint);
  SDL_FRect dst{destination.x, destination.y, destination.width, destination.height};
  SDL_RenderCopyExF(handles->renderer, texture->texture, &src, &dst, degrees, nullptr,
                    mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void RenderDevice::DrawTriangles(RenderTexture* texture, RenderColor tint, const RenderVertex* vertices,
                                 int vertexCount, const int* indices, int indexCount) {
  static_assert(sizeof(RenderColor) == sizeof(SDL_Color));
  constexpr int stride = sizeof(RenderVertex);
  SDL_Texture* sdl = texture ? texture->texture : nullptr;
  if (texture && !sdl) {
    texture->wanted = true;
    handles->incomplete = true;
    return;
  }
  SDL_Rect rect{};
  if (handles->software && !texture && UprightRect(vertices, vertexCount, indices, indexCount, rect) &&
      FillPixels(handles->Target(), rect, vertices[0].color))
    return;
  if (texture) texture->lastUsedWhole = handles->frame;
  if (sdl) Prepare(sdl, false, tint);
  SDL_RenderGeometryRaw(handles->renderer, sdl, &vertices->position.x, stride,
                        reinterpret_cast<const SDL_Color*>(&vertices->color), stride, &vertices->uv.x, stride,
                        vertexCount, indices, indexCount, sizeof(int));
}

void RenderDevice::Present(std::span<const PixelRect> changed) {
  ++handles->frame;

  int frameWidth = 0, frameHeight = 0;
  OutputSize(frameWidth, frameHeight);
  const int64_t frameArea = static_cast<int64_t>(frameWidth) * frameHeight;
  for (RenderTexture* texture : handles->textures) {
    // A texture whose own pixels went keeps its last copy: it is all there is of it.
    auto stale = [&](const Stretched& s) {
      if (s.lastUsed + kStretchedFrames >= handles->frame || (!texture->texture && s.sourceSerial != 0))
        return false;
      SDL_DestroyTexture(s.texture);
      return true;
    };
    std::erase_if(texture->stretched, stale);
    // A small picture keeps its pixels: letting them go saves little, and a new size (a dragged
    // piece growing) would read its file again.
    const int64_t area = static_cast<int64_t>(texture->width) * texture->height;
    if (texture->recoverable && texture->texture && !texture->stretched.empty() &&
        texture->lastUsedWhole + kSourceFrames<handles->frame&& static_cast<double>(area)> kSmallShare *
                                     static_cast<double>(frameArea)) {
      const bool smaller =
          std::all_of(texture->stretched.begin(), texture->stretched.end(), [&](const Stretched& s) {
            return static_cast<int64_t>(s.width) * s.height <
                   static_cast<int64_t>(texture->width) * texture->height;
          });
      if (smaller) {
        SDL_DestroyTexture(texture->texture);
        texture->texture = nullptr;
      }
    }
  }
  if (handles->window && handles->software && !changed.empty()) {
    std::vector<SDL_Rect> rects;
    for (const PixelRect& r : changed) rects.push_back({r.x, r.y, r.width, r.height});
    SDL_RenderFlush(handles->renderer);
    SDL_UpdateWindowSurfaceRects(handles->window, rects.data(), static_cast<int>(rects.size()));
    return;
  }
  SDL_RenderPresent(handles->renderer);
}

RenderTexture* RenderDevice::CreateTexture(int width, int height) {
  SDL_Texture* sdl = SDL_CreateTexture(handles->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                       width, height);
  if (!sdl) return nullptr;
  SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
  auto* texture = new RenderTexture{sdl, width, height};
  texture->owner = &handles->textures;
  texture->renderer = handles->renderer;
  texture->clock = &handles->frame;
  handles->textures.insert(texture);
  return texture;
}

void RenderDevice::UpdateTexture(RenderTexture* texture, PixelRect region, const uint8_t* first, int pitch) {
  // The pixels of a texture that let them go come back as they were: its copies stay good.
  const bool restoring = !texture->texture;
  if (restoring) {
    texture->texture = SDL_CreateTexture(texture->renderer, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STREAMING, texture->width, texture->height);
    texture->lastUsedWhole = *texture->clock;
  }
  texture->wanted = false;
  SDL_Rect r{region.x, region.y, region.width, region.height};
  SDL_UpdateTexture(texture->texture, &r, first, pitch);
  SDL_SetTextureBlendMode(texture->texture, SDL_BLENDMODE_BLEND);
  const bool whole =
      region.x == 0 && region.y == 0 && region.width == texture->width && region.height == texture->height;
  if (restoring) return;
  if (whole || texture->opaque) texture->opaque = AllOpaque(first, region.width, region.height, pitch);
  texture->serial = NewSerial();
}

void RenderDevice::TextureSize(RenderTexture* texture, int& width, int& height) {
  width = texture->width;
  height = texture->height;
}

uint64_t RenderDevice::TextureSerial(RenderTexture* texture) {
  return texture->serial;
}

void RenderDevice::SetRecoverable(RenderTexture* texture, bool recoverable) {
  texture->recoverable = recoverable;
}

bool RenderDevice::WantsPixels(RenderTexture* texture) {
  return texture->wanted;
}

void RenderDevice::DestroyTexture(RenderTexture* texture) {
  texture->owner->erase(texture);
  DestroyStretched(*texture);
  SDL_DestroyTexture(texture->texture);
  delete texture;
}

bool RenderDevice::HoldsOwnPixels(RenderTexture* texture) {
  return texture->texture != nullptr;
}

}  // namespace engine
