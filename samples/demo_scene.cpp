/*
 * Registers and builds a scene of exhibits, each made by its own helper and placed in a grid cell.
 * Build first makes the camera and, on it, a component that draws and owns the pictures; the
 * helpers then borrow raw sprite pointers from that component. The sun and ball are world sprites,
 * while everything else visible hangs from one canvas. Register also registers the tutorial and
 * cross-promotion screens, since the links Build adds lead to them.
 */
#include "samples/demo_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/test_ads.h"
#include "platform/engine/animation/animation.h"
#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/text.h"
#include "platform/scratch/erase_progress.h"
#include "platform/scratch/scratch_card.h"
#include "platform/scratch/scratch_card_manager.h"
#include "platform/tween/tween_manager.h"
#include "samples/cross_promo_demo.h"
#include "samples/tutorial/tutorial_demo_scenes.h"

using namespace engine;

namespace {

// Pictures made here, so the demo needs no content files.
std::unique_ptr<Sprite> Disc(int size, Color inner, Color outer) {
  // Four bytes a pixel, in the order red, green, blue, alpha. The product is worked out in int
  // before the cast, so the size has to stay modest: 128 gives 65,536 bytes.
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
  float r = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The half pixel samples at pixel centres, which keeps the disc symmetric: with size 128 and
      // r = 64, columns 63 and 64 give dx of -0.5 and 0.5.
      float dx = x + 0.5f - r, dy = y + 0.5f - r;
      // Distance as a share of the radius: near 0 in the middle, 1 on the rim and about 1.4 in the
      // corners, which is why both uses below clamp.
      float d = std::sqrt(dx * dx + dy * dy) / r;
      // (1 - d) * r is the distance to the rim in pixels, so the edge fades over the last 1.5
      // pixels: 0.75 inside the rim gives alpha 0.5, and anything outside gives 0.
      float a = std::clamp((1 - d) * r / 1.5f, 0.0f, 1.0f);
      Color c = Lerp(inner, outer, std::clamp(d, 0.0f, 1.0f));
      uint8_t* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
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
      // Bands follow the diagonal x + y and are 24 steps wide: sums 0 to 23 take the first colour,
      // 24 to 47 the second, and 48 starts again.
      bool band = ((x + y) / 24) % 2 == 0;
      uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
      p[0] = band ? 255 : 120, p[1] = band ? 200 : 90, p[2] = band ? 60 : 200, p[3] = 255;
    }
  }
  return Sprite::Create(Texture::FromPixels(width, height, pixels.data()));
}

// The scratch card's picture: a warm sky over a green hill, with a red sun.
std::unique_ptr<Sprite> Landscape(int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float fx = (x + 0.5f) / size, fy = (y + 0.5f) / size;
      // fy grows downwards from the sky, so a smaller value is higher up: the hill's edge lies at
      // 0.68 at both sides and rises to 0.56 in the middle.
      float hill = 0.68f - 0.12f * std::sin(fx * kPi);
      float sunX = fx - 0.72f, sunY = fy - 0.26f;
      // The limit is a squared radius, which saves a square root: 0.013 means a radius of about
      // 0.114 of the picture, or 29 pixels at size 256.
      bool sun = sunX * sunX + sunY * sunY < 0.013f;
      uint8_t* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
      // The hill is tested first and would hide the sun where they met. With these numbers they
      // don't: the sun reaches down to about 0.37 and the hill no higher than 0.56.
      if (fy > hill) {
        p[0] = 90, p[1] = 180, p[2] = 75;
      } else if (sun) {
        p[0] = 230, p[1] = 60, p[2] = 50;
      } else {
        p[0] = 255, p[1] = 214, p[2] = 102;
      }
      p[3] = 255;
    }
  }
  return Sprite::Create(Texture::FromPixels(size, size, pixels.data()));
}

// The grey the child rubs off, with a fine diagonal sheen.
std::unique_ptr<Sprite> ScratchCover(int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Two diagonals in every twelve are lighter: sums 12 and 13 give 172, 14 to 23 give 150.
      uint8_t grey = (x + y) % 12 < 2 ? 172 : 150;
      uint8_t* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
      p[0] = p[1] = p[2] = grey;
      p[3] = 255;
    }
  }
  return Sprite::Create(Texture::FromPixels(size, size, pixels.data()));
}

// The scene's own pictures, made with it and gone with it (on its first object, so before the
// rest, none of which draws or reads a picture as it is destroyed).
struct DemoSprites : Component {
  // The initialisers draw the pictures as the component is constructed, so they are ready when
  // AddComponent returns. Raw pointers taken from these fields are good only while the component
  // lives.
  std::unique_ptr<Sprite> sun = Disc(128, {1, 0.95f, 0.5f, 1}, {1, 0.6f, 0.1f, 1});
  std::unique_ptr<Sprite> ball = Disc(128, {0.6f, 0.9f, 1, 1}, {0.1f, 0.4f, 0.9f, 1});
  std::unique_ptr<Sprite> stripes = Stripes(512, 256);
  std::unique_ptr<Sprite> landscape = Landscape(256);
  std::unique_ptr<Sprite> cover = ScratchCover(256);
};

// The exhibits stand in a grid of four columns and two rows, each with a caption beneath.
constexpr float kColumns[] = {-660, -220, 220, 660};
constexpr float kTopRow = 150, kBottomRow = -270;
// Measured from the exhibit's centre to the caption's: the top row's captions stand at 150 - 185 =
// -35, the bottom row's at -455.
constexpr float kCaptionDrop = 185;
constexpr Color kInk{0.2f, 0.2f, 0.45f, 1};

// The image only borrows the sprite, so its owner must outlive the drawing. A null sprite is
// allowed for plain rectangles, which the callers then tint through the image's colour.
SceneObject* UIImage(const char* name, SceneObject* parent, Sprite* sprite, Vec2 position, Vec2 size) {
  SceneObject* o = World::CreateUIObject(name, parent);
  o->Rect().sizeDelta = size;
  o->Rect().anchoredPosition = position;
  o->AddComponent<Image>()->sprite = sprite;
  return o;
}

// Takes the centre of the exhibit, not of the caption, so callers pass the same point to both. The
// text is returned for callers that rewrite it later, as the scratch card does.
Text* Caption(const char* name, SceneObject* parent, const std::string& words, Vec2 exhibit) {
  SceneObject* o = World::CreateUIObject(name, parent);
  // The columns are 440 apart, so a width of 420 keeps neighbouring captions from overlapping.
  o->Rect().sizeDelta = {420, 60};
  o->Rect().anchoredPosition = {exhibit.x, exhibit.y - kCaptionDrop};
  auto* text = o->AddComponent<Text>();
  text->text = words;
  text->fontSize = 36;
  text->color = kInk;
  text->raycastTarget = false;
  return text;
}

void BuildWorldSprites(const DemoSprites& sprites) {
  // In sorting order: the ball passes in front of the sun.
  SceneObject* sun = World::CreateObject("Sun");
  sun->SetPosition({-6.4f, 1.95f, 0});
  sun->SetLocalScale({1.4f, 1.4f, 1});
  sun->AddComponent<SpriteRenderer>()->sprite = sprites.sun.get();
  SceneObject* ball = World::CreateObject("Ball");
  ball->SetPosition({-7.3f, 0.75f, 0});
  auto* ballRenderer = ball->AddComponent<SpriteRenderer>();
  ballRenderer->sprite = sprites.ball.get();
  ballRenderer->sortingOrder = 1;
  // The start is the position set above, so the ball swings between x = -7.3 and -4.9 at one
  // height, 1.5 s each way and without end. Both lambdas hold the raw ball pointer, so the tween
  // must not run on after the ball is gone.
  tween::TweenManager::Instance()
      .To([ball] { return ball->Position(); }, [ball](Vec3 p) { ball->SetPosition(p); },
          Vec3{-4.9f, 0.75f, 0}, 1.5)
      .SetLoops(-1, tween::LoopType::Yoyo)
      .SetEase(tween::Ease::InOutSine)
      .SetTarget(ball->Id().Packed());
}

void BuildButton(SceneObject* canvas, Vec2 at, const DemoSprites& sprites) {
  SceneObject* button = UIImage("PlayButton", canvas, sprites.ball.get(), at, {220, 220});
  // A child of the button, so the number grows and shrinks with the pulse.
  auto* counter = World::CreateUIObject("Counter", button);
  counter->Rect().sizeDelta = {220, 80};
  auto* counterText = counter->AddComponent<Text>();
  counterText->text = "0";
  counterText->fontSize = 64;
  counterText->raycastTarget = false;
  auto* clicks = button->AddComponent<Button>();
  // The label itself holds the count: "9" is parsed, raised and written back as "10". The text
  // must therefore remain a whole number, as std::stoi throws on anything it can't parse.
  clicks->Listen(clicks->onClick,
                 [counterText] { counterText->text = std::to_string(std::stoi(counterText->text) + 1); });
  auto* animation = button->AddComponent<Animation>();
  // The first and last keys are both 1, so the loop closes without a jump: up to 1.08 at 0.6 s and
  // back by 1.2 s.
  animation->AddClip(AnimationClip("Pulse").Looping().WithUniformScale({{0, 1}, {0.6f, 1.08f}, {1.2f, 1}},
                                                                       Interpolation::Smooth));
  // The clip is found by name, so this must match the name given above.
  animation->Play("Pulse");
  Caption("ButtonCaption", canvas, "button, text, clip", at);
}

void BuildMask(SceneObject* canvas, Vec2 at, const DemoSprites& sprites) {
  // The striped picture inside is clipped to the frame; the disc is not maskable and shows whole.
  SceneObject* frame = UIImage("MaskFrame", canvas, nullptr, at, {360, 240});
  // With no sprite, the faint white tint is what makes the masked area visible.
  frame->GetComponent<Image>()->color = {1, 1, 1, 0.35f};
  frame->AddComponent<Mask>();
  // Larger than the frame and off centre so that the clipping shows: measured from the frame's
  // centre it spans x from -150 to 350, while the frame ends at 180.
  UIImage("Clipped", frame, sprites.stripes.get(), {100, -60}, {500, 300});
  // Also a child of the frame, and it reaches past the top right corner (to 230, 170 against 180,
  // 120), so a mask applied to it would show as a cut.
  SceneObject* outside = UIImage("Unmasked", frame, sprites.sun.get(), {170, 110}, {120, 120});
  outside->GetComponent<Image>()->maskable = false;
  Caption("MaskCaption", canvas, "mask", at);
}

void BuildScratchCard(SceneObject* canvas, Vec2 at, const DemoSprites& sprites) {
  constexpr Vec2 kSize{320, 320};
  UIImage("ScratchPicture", canvas, sprites.landscape.get(), at, kSize);
  // Made after the picture with the same place and size, so the cover lies exactly over it.
  SceneObject* cardObject = UIImage("ScratchCard", canvas, sprites.cover.get(), at, kSize);
  auto* card = cardObject->AddComponent<scratch::ScratchCard>();
  auto* manager = World::CreateObject("ScratchSetUp")->AddComponent<scratch::ScratchCardManager>();
  manager->SetCard(card);
  manager->SetScratchSurfaceSprite(sprites.cover.get());
  Text* caption = Caption("ScratchCaption", canvas, "scratch card 0%", at);
  // As the colouring step does: three quarters off and the rest goes at once.
  auto* progress = cardObject->AddComponent<scratch::EraseProgress>();
  // The card's progress is read again after the fill instead of using share, so the caption can
  // reflect the fill in the same call.
  progress->Listen(progress->OnProgress, [card, caption](float share) {
    if (share >= 0.75f) card->FillInstantly();
    // Rounded to the nearest whole percent, so 0.424 shows as 42% and 0.995 already counts as
    // done.
    int percent = static_cast<int>(std::lround(card->Progress() * 100));
    caption->text = percent >= 100 ? "scratch card done" : "scratch card " + std::to_string(percent) + "%";
  });
}

void BuildParticles(SceneObject* canvas, Vec2 at, const DemoSprites& sprites) {
  SceneObject* ground = UIImage("Ground", canvas, nullptr, {at.x, at.y - 110}, {320, 14});
  ground->GetComponent<Image>()->color = {0.35f, 0.6f, 0.3f, 1};
  SceneObject* fountain = World::CreateUIObject("Fountain", canvas);
  // Ten above the centre of the ground strip, which is 14 thick, so the sparks start just over its
  // upper edge.
  fountain->Rect().anchoredPosition = {at.x, at.y - 100};
  auto* sparks = fountain->AddComponent<ParticleSystem>();
  ParticleSettings& s = sparks->settings;
  s.sprite = sprites.sun.get();
  s.looping = true;
  // At 40 a second and at most 1.8 s of life, about 72 sparks are alive at once, so the cap of 120
  // leaves room. Raising the rate or lifetime means checking the cap too.
  s.rate = 40;
  s.lifetime = {1.4f, 1.8f};
  s.speed = {3.2f, 4.4f};
  s.spread = 36;
  s.gravity = 6;
  s.size = {0.14f, 0.26f};
  s.sizeEnd = 0.5f;
  s.colorStart = {1, 0.95f, 0.5f, 1};
  s.colorEnd = {1, 0.45f, 0.1f, 0.2f};
  s.maxParticles = 120;
  // The plane is added before Play, so it is in place for the first sparks.
  sparks->AddCollisionPlane(ground);
  sparks->Play();
  Caption("ParticlesCaption", canvas, "particles", at);
}

// Fills two grid cells, which is why it takes two positions.
void BuildFills(SceneObject* canvas, Vec2 radialAt, Vec2 fadedAt, const DemoSprites& sprites) {
  SceneObject* fill = UIImage("RadialFill", canvas, sprites.sun.get(), radialAt, {220, 220});
  auto* fillImage = fill->GetComponent<Image>();
  // The fill method and amount matter only for the Filled type; 0.7 of a full turn shows 252
  // degrees of the disc.
  fillImage->type = Image::Type::Filled;
  fillImage->fillMethod = Image::FillMethod::Radial360;
  fillImage->fillAmount = 0.7f;
  Caption("RadialCaption", canvas, "radial fill", radialAt);

  // The pair shares one cell: centres 170 apart and discs 150 wide leave a gap of 20.
  SceneObject* half =
      UIImage("HalfFaded", canvas, sprites.ball.get(), {fadedAt.x - 85, fadedAt.y}, {150, 150});
  half->GetComponent<Image>()->color = {1, 1, 1, 0.5f};
  SceneObject* faded = UIImage("Faded", canvas, sprites.ball.get(), {fadedAt.x + 85, fadedAt.y}, {150, 150});
  // Alpha 0 leaves the object in the scene with nothing of it to see.
  faded->GetComponent<Image>()->color = {1, 1, 1, 0};
  Caption("FadedCaption", canvas, "alpha 0.5 and 0", fadedAt);
}

void BuildText(SceneObject* canvas, Vec2 at) {
  SceneObject* o = World::CreateUIObject("Paragraph", canvas);
  o->Rect().sizeDelta = {380, 220};
  o->Rect().anchoredPosition = at;
  auto* text = o->AddComponent<Text>();
  // The string has no line breaks, so the lines come from the box's width of 380.
  text->text = "Text wraps inside its box and takes <color=#d0306a>colour</color> tags.";
  text->fontSize = 40;
  text->color = kInk;
  text->raycastTarget = false;
  Caption("TextCaption", canvas, "text", at);
}

void Build() {
  SceneObject* cameraObject = World::CreateObject("Main Camera");
  cameraObject->AddComponent<Camera>()->backgroundColor = {0.55f, 0.8f, 0.95f, 1};
  // This has to come before the exhibits, as the helpers store pointers into it.
  const DemoSprites& sprites = *cameraObject->AddComponent<DemoSprites>();
  BuildWorldSprites(sprites);

  SceneObject* canvasObject = World::CreateUIObject("Canvas");
  canvasObject->AddComponent<Canvas>();

  SceneObject* title = World::CreateUIObject("Title", canvasObject);
  // Both anchors at one point, the top centre, make sizeDelta the real size and let the title keep
  // its distance from the top edge at any window height.
  title->Rect().anchorMin = title->Rect().anchorMax = {0.5f, 1};
  title->Rect().sizeDelta = {1400, 160};
  title->Rect().anchoredPosition = {0, -110};
  auto* text = title->AddComponent<Text>();
  text->text = "Hello from <color=#ff7a00>Pimbo</color>!";
  text->fontSize = 96;
  text->bold = true;
  text->color = kInk;

  // This cell gets only a caption from the canvas; its pictures are the world sprites built above.
  Caption("SpritesCaption", canvasObject, "sprites, tween", {kColumns[0], kTopRow});
  BuildButton(canvasObject, {kColumns[1], kTopRow}, sprites);
  BuildMask(canvasObject, {kColumns[2], kTopRow}, sprites);
  BuildScratchCard(canvasObject, {kColumns[3], kTopRow}, sprites);
  BuildParticles(canvasObject, {kColumns[0], kBottomRow}, sprites);
  BuildFills(canvasObject, {kColumns[1], kBottomRow}, {kColumns[2], kBottomRow}, sprites);
  BuildText(canvasObject, {kColumns[3], kBottomRow});
  // The key A opens the older rewarded-ad prompt.
  World::CreateObject("TestAds")->AddComponent<JVT::Ads::TestAds>();
  TutorialDemoScenes::AddLinks(canvasObject);
  CrossPromoDemo::AddLink(canvasObject);
}

}  // namespace

void DemoScene::Register() {
  World::RegisterScene(kName, Build);
  TutorialDemoScenes::Register();
  CrossPromoDemo::Register();
}
