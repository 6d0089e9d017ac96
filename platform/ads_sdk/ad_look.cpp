/*
 * Builds the scene objects and sprites that the ad screens are put together from. TopCanvas makes
 * a root, Stretch and Place hang rectangles under it, and Label writes over one of them. Picture
 * and Pill hand their sprites to the caller, who must keep each one for as long as an image points
 * to it. No state is kept between calls.
 */
#include "platform/ads_sdk/ad_look.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/text.h"

namespace ads_sdk {

engine::SceneObject* AdLook::TopCanvas(const std::string& name, int sortingOrder) {
  engine::SceneObject* root = engine::World::CreateUIObject(name);
  root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  root->DontDestroyOnLoad();
  return root;
}

engine::SceneObject* AdLook::Stretch(const std::string& name, engine::SceneObject* parent) {
  engine::SceneObject* object = engine::World::CreateUIObject(name, parent);
  object->Rect().anchorMin = {0, 0};
  object->Rect().anchorMax = {1, 1};
  object->Rect().sizeDelta = {0, 0};
  return object;
}

// Both anchors sit on one point, so sizeDelta is the full size here. An anchor of {0, 1} with a
// position of {230, -110} puts the centre 230 right of the parent's top left corner and 110 below
// it.
engine::SceneObject* AdLook::Place(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchor,
                                   engine::Vec2 position, engine::Vec2 size) {
  engine::SceneObject* object = engine::World::CreateUIObject(name, parent);
  object->Rect().anchorMin = anchor;
  object->Rect().anchorMax = anchor;
  object->Rect().anchoredPosition = position;
  object->Rect().sizeDelta = size;
  return object;
}

std::unique_ptr<engine::Sprite> AdLook::Picture(const std::filesystem::path& file) {
  // An empty path means that no picture was named, so it gives null without an error line.
  if (file.empty()) return nullptr;
  std::unique_ptr<engine::Texture> texture = engine::Texture::FromFile(file);
  if (!texture) {
    engine::Log::Error("Ads SDK: the creative " + file.string() + " cannot be read");
    return nullptr;
  }
  return engine::Sprite::Create(std::move(texture));
}

// Colours each pixel by its distance d from the segment that joins the centres of the two round
// ends. The width must not be less than the height, since std::clamp needs a lower bound no
// greater than its upper one.
std::unique_ptr<engine::Sprite> AdLook::Pill(int width, int height, engine::Color fill, engine::Color rim) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  const float radius = height / 2.0f;
  const float rimWidth = std::max(2.0f, height / 16.0f);
  const engine::Color light{std::min(1.0f, fill.r + 0.12f), std::min(1.0f, fill.g + 0.12f),
                            std::min(1.0f, fill.b + 0.1f), fill.a};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Distance outside the capsule's core segment, against its radius.
      float cx = std::clamp(x + 0.5f, radius, width - radius);
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - radius);
      // Softens the edge over one pixel: in a 150 by 150 disc the leftmost pixel of row 75 has a d
      // of about 74.5 against a radius of 75, so its alpha is about 0.5.
      float alpha = std::clamp(radius - d, 0.0f, 1.0f);
      float shade = static_cast<float>(y) / static_cast<float>(height);
      engine::Color c = d > radius - rimWidth ? rim : engine::Lerp(light, fill, shade);
      uint8_t* p =
          &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = static_cast<uint8_t>(alpha * c.a * 255);
    }
  }
  return engine::Sprite::Create(engine::Texture::FromPixels(width, height, pixels.data()));
}

engine::Text* AdLook::Label(engine::SceneObject* parent, const std::string& words, float fontSize,
                            engine::Color color) {
  auto* text = Stretch(parent->name + "Text", parent)->AddComponent<engine::Text>();
  text->text = words;
  text->fontSize = fontSize;
  text->bold = true;
  text->color = color;
  text->wrap = false;
  // The words take no taps, so they don't block a button they are written on.
  text->raycastTarget = false;
  return text;
}

}  // namespace ads_sdk
