#include "platform/engine/render/backend/pixel_blit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace engine {
namespace {

constexpr int kWidth = 67, kHeight = 5;  // odd, so no loop's tail goes untested

// Pixels that reach every corner of the blend: clear, opaque and half alpha, black and white.
std::vector<uint8_t> RandomPixels(uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> pixels(kWidth * kHeight * 4);
  const uint8_t corners[] = {0, 1, 127, 128, 254, 255};
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = random() % 4 == 0 ? corners[random() % 6] : static_cast<uint8_t>(random());
  return pixels;
}

// What SDL's software renderer draws for the same copy onto a frame of the given format.
std::vector<uint8_t> SdlCopy(const std::vector<uint8_t>& source, const std::vector<uint8_t>& frame,
                             uint32_t format, PixelBlit::Tint tint, bool blend) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(static_cast<uint8_t*>(target->pixels) + y * target->pitch, frame.data() + y * kWidth * 4,
                kWidth * 4);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  SDL_UpdateTexture(texture, nullptr, source.data(), kWidth * 4);
  SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderFlush(renderer);
  std::vector<uint8_t> out(frame.size());
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(out.data() + y * kWidth * 4, static_cast<uint8_t*>(target->pixels) + y * target->pitch,
                kWidth * 4);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  return out;
}

TEST(PixelBlit, DrawsWhatSdlsSoftwareRendererDraws) {
  struct Case {
    const char* name;
    PixelBlit::Tint tint;
    bool blend;
  };
  const Case cases[] = {
      {"copy", {}, false},
      {"tinted copy", {200, 90, 3, 255}, false},
      {"blend", {}, true},
      {"tinted blend", {255, 128, 0, 255}, true},
      {"faded blend", {255, 255, 255, 100}, true},
      {"tinted faded blend", {10, 250, 128, 1}, true},
  };
  // A frame of RGBA bytes is drawn exactly as SDL draws it. Onto a window's BGRA surface SDL
  // blends with a loop of its own that rounds differently now and then: two steps at most.
  struct Format {
    uint32_t sdl;
    PixelBlit::Order order;
    bool alpha;  // whether the fourth byte is alpha (else unused, and not compared)
    int tolerance;
  };
  const Format formats[] = {{SDL_PIXELFORMAT_RGBA32, PixelBlit::Order::Rgba, true, 0},
                            {SDL_PIXELFORMAT_ARGB8888, PixelBlit::Order::Bgra, true, 2},
                            {SDL_PIXELFORMAT_RGB888, PixelBlit::Order::Bgra, false, 2}};
  uint32_t seed = 1;
  for (const Case& c : cases) {
    for (const Format& f : formats) {
      const std::vector<uint8_t> source = RandomPixels(seed++), frame = RandomPixels(seed++);
      const std::vector<uint8_t> expected = SdlCopy(source, frame, f.sdl, c.tint, c.blend);
      std::vector<uint8_t> drawn = frame;
      PixelBlit::Copy({const_cast<uint8_t*>(source.data()), kWidth, kHeight, kWidth * 4},
                      {drawn.data(), kWidth, kHeight, kWidth * 4}, f.order, c.tint, c.blend);
      int wrong = 0;
      for (size_t i = 0; i < drawn.size(); ++i) {
        if (i % 4 == 3 && !f.alpha) continue;
        if (std::abs(drawn[i] - expected[i]) > f.tolerance && wrong++ == 0)
          ADD_FAILURE() << c.name << " onto " << SDL_GetPixelFormatName(f.sdl) << ": byte " << i << " is "
                        << int{drawn[i]} << ", SDL's " << int{expected[i]};
      }
    }
  }
}

}  // namespace
}  // namespace engine
