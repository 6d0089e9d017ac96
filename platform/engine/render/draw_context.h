#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/core/rect_transform.h"

namespace engine {

class Camera;
class DrawList;
class Sprite;
struct RenderTexture;
class Texture;

/// One quad of a batch: the parallelogram spanned by `local` under `world`, showing the
/// texture's `source` rectangle (pixels), tinted by `color`.
struct TexturedQuad {
  Affine2 world;
  Rect local;
  Rect source;
  Color color;
};

/// What a drawable needs while the frame is drawn: the frame's list of drawing calls, the
/// camera's world-to-screen mapping, the alpha handed down by canvas groups and the clip
/// rectangle of the enclosing masks.
class DrawContext {
 public:
  DrawContext(DrawList& list, const Camera& camera);

  /// When set, sprites whose pixels are still to be read are gathered there instead of drawn
  /// (the renderer then reads them all at once and records the frame again).
  std::vector<Sprite*>* unread = nullptr;

  Vec2 WorldToScreen(Vec2 world) const;
  float PixelsPerUnit() const { return pixelsPerUnit_; }

  float alpha = 1;

  /// Narrows drawing to a screen rectangle (pixels) until PopClip.
  void PushClip(Rect screenRect);
  void PopClip();
  /// Draws ignoring the masks (for pictures that are not maskable) until ResumeClip.
  void SuspendClip();
  void ResumeClip();

  /// Draws `texture`'s `source` rectangle (pixels) onto the world-space parallelogram
  /// spanned by `local` under `world`, tinted by `color` (alpha multiplied by `alpha`).
  void DrawQuad(RenderTexture* texture, Rect source, const Affine2& world, Rect local, Color color) const;
  /// Draws a sprite into `local` (the rectangle meant for its whole canvas), cropped to
  /// the fraction `crop` of the canvas (0..1, origin bottom left).
  void DrawSprite(Sprite& sprite, const Affine2& world, Rect local, Color color,
                  Rect crop = {0, 0, 1, 1}) const;
  /// Draws a sprite filled radially (clockwise from the top) up to `amount` (0..1).
  void DrawSpriteRadial(Sprite& sprite, const Affine2& world, Rect local, Color color, float amount,
                        bool clockwise) const;
  /// Draws quads of one texture in one batch, in order, alpha multiplied by `alpha`: cheaper
  /// than a DrawQuad each, and a turned quad costs no more than an upright one.
  void DrawQuads(Texture& texture, std::span<const TexturedQuad> quads) const;
  /// A flat colour over the world-space rectangle; an opaque one over the whole frame hides what
  /// lies beneath, whose pictures then need not be read.
  void FillRect(const Affine2& world, Rect local, Color color) const;

 private:
  /// At or below it a drawing is left out: it would change no pixel.
  static constexpr float kUnseenAlpha = 0.002f;

  void ApplyClip() const;
  bool Shows(const Affine2& world, Rect local, Color color) const;
  void ForgetUnreadIfCovered(int coversBefore) const;

  DrawList* list_;
  Vec2 cameraCentre_;
  Vec2 screenCentre_;
  float pixelsPerUnit_;
  std::vector<Rect> clips_;
  int suspended_ = 0;
};

}  // namespace engine
