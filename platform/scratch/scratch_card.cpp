#include "platform/scratch/scratch_card.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"

namespace scratch {

using engine::Input;
using engine::Vec2;

void ScratchCard::SetCover(engine::Sprite* newCover, float brushDiameter) {
  // The Image must not keep the picture that goes now; the plain cover is what it showed
  // before anything was rubbed.
  if (revealed && image && image->sprite == revealed.get()) image->sprite = cover;
  cover = newCover;
  mask.reset();
  revealed.reset();
  rubbing = false;
  if (!cover) return;
  engine::Image* cardImage = CardImage();
  cardImage->sprite = cover;
  mask = BuildMask(brushDiameter);
  if (!mask) return;

  revealed = std::make_unique<engine::Sprite>();
  revealed->name = cover->name;
  revealed->SetTexture(engine::Texture::FromPixels(mask->Width(), mask->Height(), mask->Rgba().data()));
  revealed->textureRect = {0, 0, static_cast<float>(mask->Width()), static_cast<float>(mask->Height())};
  revealed->pivot = cover->pivot;
  revealed->pixelsPerUnit = cover->pixelsPerUnit;
  revealed->canvasSize = cover->canvasSize;
  revealed->offset = cover->offset;
  cardImage->sprite = revealed.get();
}

void ScratchCard::FillInstantly() {
  if (!mask) return;
  // The picture follows at the card's next update; a card hidden in the same frame,
  // as the colouring step does, never pays for it.
  mask->FillAll();
}

float ScratchCard::Progress() const {
  return mask ? mask->Progress() : 0.0f;
}

void ScratchCard::OnUpdate() {
  if (!mask) return;
  Vec2 screen = Input::PointerPosition();
  if (Input::PointerDown()) {
    std::optional<Vec2> at = PressStartsHere(screen) ? ScreenToMask(screen) : std::nullopt;
    rubbing = at.has_value();
    if (rubbing) {
      mask->Stamp(*at);
      lastPoint = *at;
    }
  } else if (rubbing && (Input::PointerHeld() || Input::PointerUp())) {
    // From last frame's point to this one's, so a quick swipe rubs its whole path.
    if (std::optional<Vec2> at = ScreenToMask(screen)) {
      mask->Stroke(lastPoint, *at);
      lastPoint = *at;
    }
  }
  UploadChanges();
}

void ScratchCard::OnLateUpdate() {
  // Whoever set up the card may have put the plain cover on the Image after handing it
  // to the card; what must show is the cover as rubbed.
  if (revealed && image && image->sprite != revealed.get()) image->sprite = revealed.get();
}

// A stroke that was going on when the card was hidden does not carry on when it is back.
void ScratchCard::OnDisable() {
  rubbing = false;
}

void ScratchCard::OnDestroy() {
  // The Image may outlive the card: it must not keep drawing a picture that goes with it.
  if (revealed && image && image->sprite == revealed.get()) image->sprite = cover;
}

engine::Image* ScratchCard::CardImage() {
  if (!image) image = GetComponent<engine::Image>();
  if (!image) {
    engine::Log::Warning("Scratch card on " + Owner()->name + " has no Image to show it; adding one");
    image = Owner()->AddComponent<engine::Image>();
  }
  return image.Get();
}

std::optional<ScratchMask> ScratchCard::BuildMask(float brushDiameter) {
  const engine::Texture* texture = cover->GetTexture();
  const engine::Rect& piece = cover->textureRect;
  int x0 = static_cast<int>(std::lround(piece.x)), y0 = static_cast<int>(std::lround(piece.y));
  int width = static_cast<int>(std::lround(piece.width)),
      height = static_cast<int>(std::lround(piece.height));
  if (!texture || x0 < 0 || y0 < 0 || width <= 0 || height <= 0 || x0 + width > texture->Width() ||
      y0 + height > texture->Height()) {
    engine::Log::Error("Scratch card on " + Owner()->name + ": the cover '" + cover->name +
                       "' has no pixels to rub; it stays whole");
    return std::nullopt;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int row = 0; row < height; ++row) {
    const uint8_t* source = texture->Pixels() + (static_cast<size_t>(y0 + row) * texture->Width() + x0) * 4;
    std::memcpy(&pixels[static_cast<size_t>(row) * width * 4], source, static_cast<size_t>(width) * 4);
  }
  engine::Rect drawn = image->DrawnRect();
  float pixelsPerLocalUnit = drawn.width > 0 ? cover->canvasSize.x / drawn.width : 1.0f;
  ScratchMask::Settings settings;
  settings.brushRadius = brushDiameter / 2 * pixelsPerLocalUnit;
  return ScratchMask::Create(width, height, pixels, settings);
}

std::optional<Vec2> ScratchCard::ScreenToLocal(Vec2 screen) const {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return std::nullopt;
  return Owner()->WorldMatrix().Inverse().Apply(camera->ScreenToWorldPoint(screen).xy());
}

bool ScratchCard::PressStartsHere(Vec2 screen) const {
  std::optional<Vec2> local = ScreenToLocal(screen);
  if (!local || !Owner()->LocalRect().Contains(*local)) return false;
  // A panel or popup laid over the card takes the press. Only a card that catches hits
  // itself can tell what lies over it from what lies beneath.
  const engine::Image* cardImage = image.Get();
  if (!cardImage || !cardImage->raycastTarget) return true;
  engine::SceneObject* hit = engine::EventSystem::Raycast(screen);
  return !hit || hit == Owner() || hit->IsChildOf(Owner());
}

std::optional<Vec2> ScratchCard::ScreenToMask(Vec2 screen) const {
  std::optional<Vec2> local = ScreenToLocal(screen);
  if (!local || !image) return std::nullopt;
  engine::Rect drawn = image->DrawnRect();
  if (drawn.width <= 0 || drawn.height <= 0) return std::nullopt;
  // The drawn rectangle holds the cover's whole canvas (origin bottom left); the mask is
  // the cover's own piece of it (origin top left).
  Vec2 fraction{(local->x - drawn.x) / drawn.width, (local->y - drawn.y) / drawn.height};
  return Vec2{fraction.x * cover->canvasSize.x - cover->offset.x,
              (1 - fraction.y) * cover->canvasSize.y - cover->offset.y};
}

void ScratchCard::UploadChanges() {
  std::optional<PixelRect> dirty = mask->TakeDirtyRect();
  if (!dirty || !revealed->GetTexture()) return;
  std::span<const uint8_t> rgba = mask->Rgba();
  for (int row = 0; row < dirty->height; ++row) {
    size_t start = (static_cast<size_t>(dirty->y + row) * mask->Width() + dirty->x) * 4;
    revealed->GetTexture()->Update(dirty->x, dirty->y + row, dirty->width, 1, &rgba[start]);
  }
}

}  // namespace scratch
