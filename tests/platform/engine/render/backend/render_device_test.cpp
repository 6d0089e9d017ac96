#include "platform/engine/render/backend/render_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kSize = 64;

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
  for (const Case& c : cases) {
    RenderDevice device;
    std::string why;
    ASSERT_TRUE(device.OpenOffscreen(kSize, kSize, why)) << why;
    device.Clear({40, 80, 120, 160});
    device.SetClip(&c.clip);
    const RenderVertex v[4] = {{{c.x0, c.y0}, c.color, {}},
                               {{c.x1, c.y0}, c.color, {}},
                               {{c.x1, c.y1}, c.color, {}},
                               {{c.x0, c.y1}, c.color, {}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    device.DrawTriangles(nullptr, {}, v, 4, indices, 6);
    PixelBuffer drawn;
    ASSERT_TRUE(device.ReadOutput(drawn, why)) << why;

    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    SDL_SetRenderDrawColor(renderer, 40, 80, 120, 160);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const SDL_Rect clip{c.clip.x, c.clip.y, c.clip.width, c.clip.height};
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_Vertex sdl[4];
    for (int i = 0; i < 4; ++i)
      sdl[i] = {{v[i].position.x, v[i].position.y}, {c.color.r, c.color.g, c.color.b, c.color.a}, {0, 0}};
    SDL_RenderGeometry(renderer, nullptr, sdl, 4, indices, 6);
    SDL_RenderFlush(renderer);
    int wrong = 0;
    for (int y = 0; y < kSize; ++y) {
      const uint8_t* expected = static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch;
      if (std::memcmp(drawn.rgba.data() + y * kSize * 4, expected, kSize * 4) != 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << c.name << ": rows unlike SDL's";
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    device.Close();
  }
}

}  // namespace
}  // namespace engine
