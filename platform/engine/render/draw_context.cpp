/*
 * Turns sprites, textured quads and plain rectangles, given in local coordinates with a world
 * transform, into screen-pixel geometry for a DrawList. Points go through the transform and then
 * WorldToScreen, which uses camera and screen values copied at construction, so the camera must be
 * in place before the context is built. Clip changes go to the same list as the drawings, so their
 * order relative to the draw calls matters. Where `unread` is set, a visible sprite still to be
 * read is put there instead of being drawn. The context's `alpha` multiplies the opacity of what
 * is drawn.
 */
#include "platform/engine/render/draw_context.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/backend/render_device.h"
#include "platform/engine/render/draw_list.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"

namespace engine {
namespace {

// Clamping comes first because converting a float outside 0 to 255 to uint8_t is undefined. Adding
// 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t Channel(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

RenderVertex Vertex(Vec2 p, Color c, float u, float v) {
  return RenderVertex{p, {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}, {u, v}};
}

}  // namespace

DrawContext::DrawContext(DrawList& list, const Camera& camera)
    : list_(&list),
      cameraCentre_(camera.Owner()->Position().xy()),
      screenCentre_{static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2},
      pixelsPerUnit_(1.0f / camera.UnitsPerPixel()) {}

// World y grows upwards and screen y downwards, hence the minus. On a 1920 x 1080 screen at 108
// pixels per unit, with the camera at the origin, world (1, 2) lands on (960 + 108, 540 - 216) =
// (1068, 324).
Vec2 DrawContext::WorldToScreen(Vec2 world) const {
  Vec2 d = (world - cameraCentre_) * pixelsPerUnit_;
  return {screenCentre_.x + d.x, screenCentre_.y - d.y};
}

// Stores the overlap with the clip already on top, so a nested clip can narrow the outer one but
// not widen it. An outer span of 0 to 100 and a new one of 80 to 130 leave 80 to 100, a width of
// 20. Rectangles that do not meet give a size of zero rather than a negative one.
void DrawContext::PushClip(Rect screenRect) {
  if (!clips_.empty()) {
    const Rect& outer = clips_.back();
    float x0 = std::max(outer.x, screenRect.x), y0 = std::max(outer.y, screenRect.y);
    float x1 = std::min(outer.xMax(), screenRect.xMax()), y1 = std::min(outer.yMax(), screenRect.yMax());
    screenRect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(screenRect);
  ApplyClip();
}

// Each entry was cut to the one below it when pushed, so the new top is the outer clip as it
// stood, with nothing to work out again. Popping an empty stack does no harm.
void DrawContext::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

// Suspensions are counted, so they can nest: the clip returns after as many ResumeClip calls. The
// stack itself is kept, and clips pushed or popped meanwhile take effect on resuming.
void DrawContext::SuspendClip() {
  ++suspended_;
  ApplyClip();
}

void DrawContext::ResumeClip() {
  if (suspended_ > 0) --suspended_;
  ApplyClip();
}

void DrawContext::ApplyClip() const {
  if (clips_.empty() || suspended_ > 0) {
    list_->SetClip(nullptr);
    return;
  }
  const Rect& c = clips_.back();
  PixelRect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
              static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
  list_->SetClip(&r);
}

void DrawContext::DrawQuad(RenderTexture* texture, Rect source, const Affine2& world, Rect local,
                           Color color) const {
  if (!texture || local.width == 0 || local.height == 0) return;
  Vec2 bl = WorldToScreen(world.Apply({local.x, local.y}));
  Vec2 tl = WorldToScreen(world.Apply({local.x, local.yMax()}));
  Vec2 br = WorldToScreen(world.Apply({local.xMax(), local.y}));
  // Both axes are screen vectors from the bottom left corner, so they already hold the transform's
  // turn, scale, mirroring and skew.
  Vec2 xAxis = br - bl, yAxis = tl - bl;
  float alphaOut = color.a * alpha;
  if (alphaOut <= kUnseenAlpha) return;
  const RenderColor tint{Channel(color.r), Channel(color.g), Channel(color.b), Channel(alphaOut)};
  PixelRect src{static_cast<int>(source.x), static_cast<int>(source.y),
                static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
  float dot = xAxis.x * yAxis.x + xAxis.y * yAxis.y;
  float w = xAxis.Length(), h = yAxis.Length();
  // The dot product over both lengths is the cosine of the angle between the sides, so the limit
  // of 0.001 allows about 0.06 degrees away from square, whatever the quad's size. A skewed quad
  // goes on to the triangles below.
  if (std::fabs(dot) <= 1e-3f * w * h) {
    // A rectangle (turned or not): the renderer's copy is the fastest path.
    float cross = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
    bool mirrored = cross > 0;  // screen y grows downwards, so an upright picture has cross < 0
    // A mirrored copy is flipped left to right, so its angle is taken from the reversed x axis.
    // Flipped across, xAxis is (-w, 0) and the angle is 0; flipped top to bottom, xAxis is (w, 0)
    // and the half turn plus the flip gives the same picture.
    Vec2 dir = mirrored ? Vec2{-xAxis.x, -xAxis.y} : xAxis;
    double angle = std::atan2(dir.y, dir.x) * 180.0 / M_PI;
    Vec2 centre = bl + (xAxis + yAxis) * 0.5f;
    // The copy is given the unturned rectangle about the quad's centre, with the turn passed
    // separately in degrees. As screen y points down, a quad turned 30 degrees anticlockwise in
    // the world has an angle of -30.
    list_->Copy(texture, tint, src, {centre.x - w / 2, centre.y - h / 2, w, h}, angle, mirrored);
    return;
  }
  int tw = 0, th = 0;
  RenderDevice::TextureSize(texture, tw, th);
  float u0 = source.x / static_cast<float>(tw), u1 = source.xMax() / static_cast<float>(tw);
  float v0 = source.y / static_cast<float>(th), v1 = source.yMax() / static_cast<float>(th);
  Vec2 tr = WorldToScreen(world.Apply({local.xMax(), local.yMax()}));
  Color opaque = color.WithAlpha(1);
  RenderVertex v[4] = {Vertex(tl, opaque, u0, v0), Vertex(tr, opaque, u1, v0), Vertex(br, opaque, u1, v1),
                       Vertex(bl, opaque, u0, v1)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  list_->Triangles(texture, tint, v, 4, indices, 6);
}

void DrawContext::DrawSprite(Sprite& sprite, const Affine2& world, Rect local, Color color, Rect crop) const {
  // Where the sprite's pixels sit inside its canvas, as fractions with the origin bottom left.
  Vec2 canvas = sprite.canvasSize;
  // The offset counts from the canvas's top left, so y is turned over. On a 100 x 100 canvas, an
  // offset of (10, 20) with a 50 x 40 picture spans 0.1 to 0.6 across and 0.4 to 0.8 up.
  float fx0 = sprite.offset.x / canvas.x, fx1 = (sprite.offset.x + sprite.textureRect.width) / canvas.x;
  float fy1 = 1 - sprite.offset.y / canvas.y,
        fy0 = 1 - (sprite.offset.y + sprite.textureRect.height) / canvas.y;
  float cx0 = std::max(fx0, crop.x), cx1 = std::min(fx1, crop.xMax());
  float cy0 = std::max(fy0, crop.y), cy1 = std::min(fy1, crop.yMax());
  // Nothing is left when the crop takes in only the empty border of the canvas. Returning here
  // also keeps both divisors below above zero.
  if (cx0 >= cx1 || cy0 >= cy1) return;
  Rect part{local.x + cx0 * local.width, local.y + cy0 * local.height, (cx1 - cx0) * local.width,
            (cy1 - cy0) * local.height};
  if (!Shows(world, part, color)) return;
  // This comes after the visibility test, so hidden sprites are not gathered, and before
  // GetTexture. Without a list the texture is asked for at once.
  if (unread && sprite.NeedsReading()) {
    unread->push_back(&sprite);
    return;
  }
  Texture* texture = sprite.GetTexture();
  if (!texture) return;
  const Rect& t = sprite.textureRect;
  // Cuts the source by the same share as the target. With the picture spanning 0.1 to 0.6 across
  // and 50 pixels wide, a crop ending at 0.5 keeps 0.4 / 0.5 of it, 40 pixels. Rows are counted
  // from the top, hence fy1 - cy1.
  Rect source{t.x + (cx0 - fx0) / (fx1 - fx0) * t.width, t.y + (fy1 - cy1) / (fy1 - fy0) * t.height,
              (cx1 - cx0) / (fx1 - fx0) * t.width, (cy1 - cy0) / (fy1 - fy0) * t.height};
  DrawQuad(texture->RendererTexture(), source, world, part, color);
}

// A sprite drawn where it cannot show (masked away, off the screen, faded out) is neither read
// nor given to the renderer: a strip of stickers would otherwise hold every sticker's pixels.
bool DrawContext::Shows(const Affine2& world, Rect local, Color color) const {
  if (color.a * alpha <= kUnseenAlpha) return false;
  const Vec2 corners[4] = {WorldToScreen(world.Apply({local.x, local.y})),
                           WorldToScreen(world.Apply({local.x, local.yMax()})),
                           WorldToScreen(world.Apply({local.xMax(), local.y})),
                           WorldToScreen(world.Apply({local.xMax(), local.yMax()}))};
  return list_->Reaches(corners);
}

// Draws the part of a sprite swept by a hand that starts at the top and goes round by `amount` of
// a full turn. Zero or less draws nothing; one or more is the whole picture and goes to
// DrawSprite, which needs no fan.
void DrawContext::DrawSpriteRadial(Sprite& sprite, const Affine2& world, Rect local, Color color,
                                   float amount, bool clockwise) const {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0 || !Shows(world, local, color)) return;
  if (unread && sprite.NeedsReading()) {
    unread->push_back(&sprite);
    return;
  }
  if (!sprite.GetTexture()) return;
  if (amount >= 1) {
    DrawSprite(sprite, world, local, color);
    return;
  }
  Texture* pixels = sprite.GetTexture();
  RenderTexture* texture = pixels->RendererTexture();
  if (!texture) return;
  const Rect& t = sprite.textureRect;
  float tw = static_cast<float>(pixels->Width()), th = static_cast<float>(pixels->Height());
  // A fan from the centre over points on the rectangle's edge, starting at the top.
  auto edgePoint = [&](float turn) {
    float a = (clockwise ? -1.0f : 1.0f) * turn * 2 * kPi + kPi / 2;
    Vec2 d{std::cos(a), std::sin(a)};
    // The ray from the centre stops at whichever side it meets first, the smaller of the two
    // distances. The huge value stands for a side the ray runs alongside, avoiding a division by
    // nearly zero. Clockwise, a turn of 0.25 gives (1, 0.5), the middle of the right side, and
    // 0.125 gives the corner (1, 1).
    float sx = std::fabs(d.x) > 1e-6f ? 0.5f / std::fabs(d.x) : 1e9f;
    float sy = std::fabs(d.y) > 1e-6f ? 0.5f / std::fabs(d.y) : 1e9f;
    return Vec2{0.5f, 0.5f} + d * std::min(sx, sy);  // fraction of the rectangle
  };
  Color tint{color.r, color.g, color.b, color.a * alpha};
  auto vertexAt = [&](Vec2 f) {
    Vec2 p = WorldToScreen(world.Apply({local.x + f.x * local.width, local.y + f.y * local.height}));
    float u = (t.x + f.x * t.width) / tw, v = (t.y + (1 - f.y) * t.height) / th;
    return Vertex(p, tint, u, v);
  };
  constexpr int kSteps = 64;
  // The step count follows the amount, so a quarter takes 16 steps: 17 edge points plus the
  // centre, making 16 triangles.
  int steps = std::max(2, static_cast<int>(std::ceil(kSteps * amount)));
  std::vector<RenderVertex> vertices;
  std::vector<int> indices;
  vertices.push_back(vertexAt({0.5f, 0.5f}));
  for (int i = 0; i <= steps; ++i)
    vertices.push_back(vertexAt(edgePoint(amount * static_cast<float>(i) / steps)));
  // Vertex 0 is the centre and the edge points are 1 to steps + 1, so i + 1 stays in range on the
  // last triangle.
  for (int i = 1; i <= steps; ++i) indices.insert(indices.end(), {0, i, i + 1});
  // The vertices carry the tint.
  list_->Triangles(texture, {255, 255, 255, 255}, vertices.data(), static_cast<int>(vertices.size()),
                   indices.data(), static_cast<int>(indices.size()));
}

void DrawContext::DrawQuads(Texture& texture, std::span<const TexturedQuad> quads) const {
  RenderTexture* handle = texture.RendererTexture();
  if (!handle || quads.empty()) return;
  // Kept between calls: a frame draws many batches, and this spares an allocation for each.
  static std::vector<RenderVertex> vertices;
  static std::vector<int> indices;
  // These buffers are shared by every context, so two calls must not run at the same time.
  // Clearing drops the last batch but keeps the capacity.
  vertices.clear();
  indices.clear();
  float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
  for (const TexturedQuad& quad : quads) {
    Color tint = quad.color.WithAlpha(quad.color.a * alpha);
    if (tint.a <= kUnseenAlpha || quad.local.width == 0 || quad.local.height == 0) continue;
    const Rect& l = quad.local;
    const Rect& s = quad.source;
    float u0 = s.x / tw, u1 = s.xMax() / tw, v0 = s.y / th, v1 = s.yMax() / th;
    // Taken from the vertices so far, not from the quad's place in the span, because skipped quads
    // add none. The second quad kept starts at 4 and uses 4, 5, 6 and 4, 6, 7.
    int first = static_cast<int>(vertices.size());
    vertices.push_back(Vertex(WorldToScreen(quad.world.Apply({l.x, l.yMax()})), tint, u0, v0));
    vertices.push_back(Vertex(WorldToScreen(quad.world.Apply({l.xMax(), l.yMax()})), tint, u1, v0));
    vertices.push_back(Vertex(WorldToScreen(quad.world.Apply({l.xMax(), l.y})), tint, u1, v1));
    vertices.push_back(Vertex(WorldToScreen(quad.world.Apply({l.x, l.y})), tint, u0, v1));
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  if (vertices.empty()) return;
  // DrawQuad tints through the texture; here each vertex carries its own tint.
  list_->Triangles(handle, {255, 255, 255, 255}, vertices.data(), static_cast<int>(vertices.size()),
                   indices.data(), static_cast<int>(indices.size()));
}

void DrawContext::FillRect(const Affine2& world, Rect local, Color color) const {
  Color c{color.r, color.g, color.b, color.a * alpha};
  if (c.a <= kUnseenAlpha) return;
  Vec2 corners[4] = {WorldToScreen(world.Apply({local.x, local.yMax()})),
                     WorldToScreen(world.Apply({local.xMax(), local.yMax()})),
                     WorldToScreen(world.Apply({local.xMax(), local.y})),
                     WorldToScreen(world.Apply({local.x, local.y}))};
  // An upright rectangle goes to whole pixels: the renderer cuts its position and its size
  // down apart, which leaves a pixel's gap between two rectangles that share an edge.
  if (world.b == 0 && world.c == 0) {
    // Rounding corners rather than a position and a size sends a shared edge to the same pixel
    // from both sides: 10.4 becomes 10 in each rectangle.
    for (Vec2& corner : corners) corner = {std::round(corner.x), std::round(corner.y)};
  }
  RenderVertex v[4] = {Vertex(corners[0], c, 0, 0), Vertex(corners[1], c, 0, 0), Vertex(corners[2], c, 0, 0),
                       Vertex(corners[3], c, 0, 0)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  // Read before the drawing is added, since it is the change in this count that shows the
  // rectangle covered the frame.
  const int covers = list_->Covers();
  list_->Triangles(nullptr, {255, 255, 255, 255}, v, 4, indices, 6);
  ForgetUnreadIfCovered(covers);
}

// Pictures gathered for reading before a drawing that covers the whole frame would not show.
void DrawContext::ForgetUnreadIfCovered(int coversBefore) const {
  // Sprites gathered after this point stay in the list, as they are drawn on top of the cover.
  if (unread && list_->Covers() != coversBefore) unread->clear();
}

}  // namespace engine
