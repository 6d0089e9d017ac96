/*
 * Builds a small scene from pictures computed in memory: two sprites in the world, one moved by an
 * endless tween, and a canvas with text, a mask, a radial fill and a button that counts its
 * clicks. Register hands Build to World under the scene's name. Build gives the objects raw sprite
 * pointers, while the static store behind Sprites owns the sprites until the program ends, so a
 * scene can be built again without making them anew.
 */
#include "app/demo_scene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/text.h"
#include "platform/tween/tween_manager.h"

using namespace engine;

namespace {

// Pictures made here, so the demo needs no content files.
std::unique_ptr<Sprite> Disc(int size, Color inner, Color outer) {
  // Four bytes a pixel, red, green, blue and alpha, row after row.
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
  float r = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Half a pixel is added to measure from pixel centres, which keeps the disc symmetric: at
      // size 128, r is 64, and columns 63 and 64 lie at -0.5 and +0.5.
      float dx = x + 0.5f - r, dy = y + 0.5f - r;
      // 0 at the centre and 1 at the rim; the corners of the square go beyond 1, to about 1.4.
      float d = std::sqrt(dx * dx + dy * dy) / r;
      // (1 - d) * r is the distance to the rim in pixels, so alpha rises from 0 at the rim to 1 at
      // 1.5 pixels inside it, which smooths the edge. A point 0.75 pixels inside gets 0.5. The
      // clamp makes the corners fully transparent.
      float a = std::clamp((1 - d) * r / 1.5f, 0.0f, 1.0f);
      Color c = Lerp(inner, outer, std::clamp(d, 0.0f, 1.0f));
      uint8_t* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
      // The colour parts must lie between 0 and 1, or the cast to a byte would not hold them.
      p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255), p[3] = static_cast<uint8_t>(a * 255);
    }
  }
  auto sprite = Sprite::Create(Texture::FromPixels(size, size, pixels.data()));
  return sprite;
}

std::unique_ptr<Sprite> Stripes(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // x + y is constant along a diagonal, so the bands slant: sums 0 to 23 give the first
      // colour, 24 to 47 the second, 48 to 71 the first again.
      bool band = ((x + y) / 24) % 2 == 0;
      uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
      p[0] = band ? 255 : 120, p[1] = band ? 200 : 90, p[2] = band ? 60 : 200, p[3] = 255;
    }
  }
  return Sprite::Create(Texture::FromPixels(width, height, pixels.data()));
}

struct DemoSprites {
  std::unique_ptr<Sprite> sun = Disc(128, {1, 0.95f, 0.5f, 1}, {1, 0.6f, 0.1f, 1});
  std::unique_ptr<Sprite> ball = Disc(128, {0.6f, 0.9f, 1, 1}, {0.1f, 0.4f, 0.9f, 1});
  std::unique_ptr<Sprite> stripes = Stripes(512, 256);
};

// The pictures are made at the first call, which comes from Build, not at program start.
DemoSprites& Sprites() {
  static DemoSprites sprites;
  return sprites;
}

// The image does not own the sprite, so the caller must keep it alive. Null is allowed: MaskFrame
// passes it and sets only a colour.
SceneObject* UIImage(const char* name, SceneObject* parent, Sprite* sprite, Vec2 position, Vec2 size) {
  SceneObject* o = World::CreateUIObject(name, parent);
  o->Rect().sizeDelta = size;
  o->Rect().anchoredPosition = position;
  o->AddComponent<Image>()->sprite = sprite;
  return o;
}

void Build() {
  SceneObject* cameraObject = World::CreateObject("Main Camera");
  cameraObject->AddComponent<Camera>()->backgroundColor = {0.55f, 0.8f, 0.95f, 1};

  // World sprites, in sorting order: the ball is drawn over the sun.
  SceneObject* sun = World::CreateObject("Sun");
  sun->SetPosition({-5, 2.5f, 0});
  sun->SetLocalScale({2, 2, 1});
  sun->AddComponent<SpriteRenderer>()->sprite = Sprites().sun.get();
  SceneObject* ball = World::CreateObject("Ball");
  ball->SetPosition({-4.3f, 2, 0});
  auto* ballRenderer = ball->AddComponent<SpriteRenderer>();
  ballRenderer->sprite = Sprites().ball.get();
  ballRenderer->sortingOrder = 1;
  // The ball glides from x -4.3 to -2 in 1.5 seconds and back again, without end (-1 loops). Both
  // functions hold a raw pointer to the ball, so the tween must not run on after the ball is gone;
  // its target is the ball's packed id.
  tween::TweenManager::Instance()
      .To([ball] { return ball->Position(); }, [ball](Vec3 p) { ball->SetPosition(p); }, Vec3{-2, 2, 0}, 1.5)
      .SetLoops(-1, tween::LoopType::Yoyo)
      .SetEase(tween::Ease::InOutSine)
      .SetTarget(ball->Id().Packed());

  SceneObject* canvasObject = World::CreateUIObject("Canvas");
  canvasObject->AddComponent<Canvas>();

  SceneObject* title = World::CreateUIObject("Title", canvasObject);
  // Both anchors sit at the top centre of the canvas, so the title keeps its distance of 110 from
  // the top edge when the canvas height changes.
  title->Rect().anchorMin = title->Rect().anchorMax = {0.5f, 1};
  title->Rect().sizeDelta = {1400, 160};
  title->Rect().anchoredPosition = {0, -110};
  auto* text = title->AddComponent<Text>();
  text->text = "Hello from <color=#ff7a00>Pimbo</color>!";
  text->fontSize = 96;
  text->bold = true;
  text->color = {0.2f, 0.2f, 0.45f, 1};

  // A mask: the striped picture inside is clipped to the frame; the disc is not maskable and shows whole.
  SceneObject* frame = UIImage("MaskFrame", canvasObject, nullptr, {420, -80}, {500, 300});
  frame->GetComponent<Image>()->color = {1, 1, 1, 0.35f};
  frame->AddComponent<Mask>();
  UIImage("Clipped", frame, Sprites().stripes.get(), {120, -60}, {700, 420});
  SceneObject* outside = UIImage("Unmasked", frame, Sprites().sun.get(), {260, 150}, {160, 160});
  outside->GetComponent<Image>()->maskable = false;

  SceneObject* faded = UIImage("Faded", canvasObject, Sprites().ball.get(), {-420, -300}, {200, 200});
  // Alpha 0 keeps the picture in the scene but unseen; nothing in Build fades it in.
  faded->GetComponent<Image>()->color = {1, 1, 1, 0};

  SceneObject* fill = UIImage("RadialFill", canvasObject, Sprites().sun.get(), {0, -300}, {220, 220});
  auto* fillImage = fill->GetComponent<Image>();
  fillImage->type = Image::Type::Filled;
  fillImage->fillMethod = Image::FillMethod::Radial360;
  // 0.7 of the full circle, so a sector of 252 degrees shows.
  fillImage->fillAmount = 0.7f;

  SceneObject* button = UIImage("PlayButton", canvasObject, Sprites().ball.get(), {-420, 0}, {220, 220});
  auto* counter = World::CreateUIObject("Counter", button);
  counter->Rect().sizeDelta = {220, 80};
  auto* counterText = counter->AddComponent<Text>();
  counterText->text = "0";
  counterText->fontSize = 64;
  // The label lies over the button and would otherwise be hit in its place.
  counterText->raycastTarget = false;
  auto* clicks = button->AddComponent<Button>();
  // The label's text is itself the count: "0" becomes "1" at the first click. It must stay a
  // number, because stoi throws on anything else.
  clicks->onClick.Add([counterText] { counterText->text = std::to_string(std::stoi(counterText->text) + 1); });
}

}  // namespace

void DemoScene::Register() { World::RegisterScene(kName, Build); }
