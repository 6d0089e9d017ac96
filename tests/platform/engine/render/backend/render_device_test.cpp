/*
 * Holds the render device's drawing against SDL's software renderer by drawing the same shapes
 * with both on 64 x 64 frames cleared to the same colour. Filled rectangles must match byte for
 * byte, while turned textures may differ a little, because the two filter differently. The
 * device's picture is read back into a buffer before the device closes, and SDL's is read row by
 * row straight from its surface.
 */
#include "platform/engine/render/backend/render_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kSize = 64;

// SDL's own software renderer on a frame like the device's, cleared to the same colour: what the
// device's drawing is held to.
struct SdlFrame {
  explicit SdlFrame(RenderColor background)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer);
    // SDL takes the blend mode of untextured triangles from the renderer; without this,
    // see-through colours would overwrite the background. Textures carry their own mode, which the
    // second test sets.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  ~SdlFrame() {
    // The renderer goes first, because it draws into the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  const uint8_t* Row(int y) {
    // SDL may queue drawing commands, so they are carried out before the pixels are read. Rows are
    // found by the pitch, which may be larger than the width in bytes.
    SDL_RenderFlush(renderer);
    return static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  }

  // Must stay declared before the renderer: members are initialised in this order, and the
  // renderer is created from the surface.
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

// The device's picture after `draw`, on a frame cleared to the colour.
template <typename Draw>
PixelBuffer DrawnByDevice(RenderColor background, Draw draw) {
  RenderDevice device;
  std::string why;
  PixelBuffer drawn;
  EXPECT_TRUE(device.OpenOffscreen(kSize, kSize, why)) << why;
  device.Clear(background);
  draw(device);
  EXPECT_TRUE(device.ReadOutput(drawn, why)) << why;
  device.Close();
  return drawn;
}

// Upright rectangles filled through the device are drawn by its own blitter; SDL's software
// renderer, given the same two triangles, is what they must look like.
TEST(RenderDevice, FillsUprightRectanglesAsSdlsTrianglesDo) {
  struct Case {
    const char* name;
    float x0, y0, x1, y1;
    RenderColor color;
    PixelRect clip;
  };
  const Case cases[] = {
      {"opaque", 4, 6, 30, 20, {200, 10, 90, 255}, {0, 0, kSize, kSize}},
      {"half see-through", 10, 10, 50, 60, {0, 128, 255, 100}, {0, 0, kSize, kSize}},
      {"past the edges", -8, -3, 70, 40, {30, 30, 30, 200}, {0, 0, kSize, kSize}},
      {"clipped", 0, 0, 64, 64, {255, 255, 255, 77}, {5, 7, 20, 11}},
      {"corners in the other turn", 40, 50, 12, 3, {90, 1, 250, 254}, {0, 0, kSize, kSize}},
  };
  // The two triangles share the edge from corner 0 to corner 2. With a see-through colour, a pixel
  // on it that was blended twice would show.
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  // The alpha is below 255 on purpose of the comparison: all four bytes are compared, so the
  // resulting alpha has to match as well.
  const RenderColor background{40, 80, 120, 160};
  for (const Case& c : cases) {
    const RenderVertex v[4] = {{{c.x0, c.y0}, c.color, {}},
                               {{c.x1, c.y0}, c.color, {}},
                               {{c.x1, c.y1}, c.color, {}},
                               {{c.x0, c.y1}, c.color, {}}};
    const PixelBuffer drawn = DrawnByDevice(background, [&](RenderDevice& device) {
      device.SetClip(&c.clip);
      device.DrawTriangles(nullptr, {}, v, 4, indices, 6);
    });
    SdlFrame expected(background);
    const SDL_Rect clip{c.clip.x, c.clip.y, c.clip.width, c.clip.height};
    SDL_RenderSetClipRect(expected.renderer, &clip);
    SDL_Vertex sdl[4];
    for (int i = 0; i < 4; ++i)
      sdl[i] = {{v[i].position.x, v[i].position.y}, {c.color.r, c.color.g, c.color.b, c.color.a}, {0, 0}};
    SDL_RenderGeometry(expected.renderer, nullptr, sdl, 4, indices, 6);
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
      if (std::memcmp(drawn.rgba.data() + y * kSize * 4, expected.Row(y), kSize * 4) != 0) ++wrong;
    EXPECT_EQ(wrong, 0) << c.name << ": rows unlike SDL's";
  }
}

// A sparkle as the particles draw it: a round blob fading out to clear edges, coloured across.
std::vector<uint8_t> Blob(int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0);
      uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = static_cast<uint8_t>(255 * x / size);
      p[1] = static_cast<uint8_t>(255 * y / size);
      p[2] = 200;
      p[3] = static_cast<uint8_t>(r >= 1 ? 0 : 255 * (1 - r));
    }
  }
  return pixels;
}

// Turned copies are drawn by the device's own sampler; SDL's software renderer turns them its way
// (stretched first, then turned): the pictures agree but for the filtering, a little at the edges.
TEST(RenderDevice, TurnsCopiesAsSdlsRendererDoes) {
  struct Case {
    const char* name;
    Rect destination;
    double degrees;
    bool mirrored;
    RenderColor tint;
  };
  const Case cases[] = {
      {"a little turned", {10, 12, 40, 40}, 7, false, {255, 255, 255, 255}},
      {"shrunk, turned and tinted", {20, 5, 25, 30}, 135, false, {255, 128, 60, 180}},
      {"grown, mirrored", {-10, 0, 90, 70}, -40, true, {255, 255, 255, 255}},
  };
  constexpr int kBlob = 48;
  const std::vector<uint8_t> blob = Blob(kBlob);
  const RenderColor background{40, 80, 120, 255};
  for (const Case& c : cases) {
    const PixelBuffer drawn = DrawnByDevice(background, [&](RenderDevice& device) {
      RenderTexture* texture = device.CreateTexture(kBlob, kBlob);
      RenderDevice::UpdateTexture(texture, {0, 0, kBlob, kBlob}, blob.data(), kBlob * 4);
      device.Copy(texture, c.tint, {0, 0, kBlob, kBlob}, c.destination, c.degrees, c.mirrored);
    });
    SdlFrame expected(background);
    SDL_Texture* sdl = SDL_CreateTexture(expected.renderer, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STREAMING, kBlob, kBlob);
    SDL_UpdateTexture(sdl, nullptr, blob.data(), kBlob * 4);
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(sdl, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(sdl, c.tint.a);
    const SDL_FRect to{c.destination.x, c.destination.y, c.destination.width, c.destination.height};
    SDL_RenderCopyExF(expected.renderer, sdl, nullptr, &to, c.degrees, nullptr,
                      c.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    double sum = 0;
    int worst = 0;
    for (int y = 0; y < kSize; ++y) {
      const uint8_t* row = expected.Row(y);
      for (int i = 0; i < kSize * 4; ++i) {
        if (i % 4 == 3) continue;
        const int difference = std::abs(drawn.rgba[static_cast<size_t>(y) * kSize * 4 + i] - row[i]);
        sum += difference;
        worst = std::max(worst, difference);
      }
    }
    EXPECT_LT(sum / (kSize * kSize * 3), 1.5) << c.name << ": mean difference per channel";
    EXPECT_LT(worst, 16) << c.name << ": largest difference";
    SDL_DestroyTexture(sdl);
  }
}

}  // namespace
}  // namespace engine
