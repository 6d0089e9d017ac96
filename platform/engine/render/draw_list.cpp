/*
 * Records a frame's copies and triangle batches as commands, compares them with another frame's,
 * and replays them whole or only inside the rectangles that differ. Begin comes first, since
 * footprints are cut to the size it sets, and SetClip governs the commands recorded after it. Copy
 * and Triangles both go through Add, which stores the footprint that Changes and the partial Draw
 * rely on. HoldSmallMoves rewrites commands, so it has an effect on the redrawn area only when run
 * before Changes. Triangle commands hold offsets into the shared vertices and indices, so those
 * are emptied together with the commands.
 */
#include "platform/engine/render/draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// More rectangles than this are merged: each one redraws every command that reaches it.
constexpr size_t kMaxAreas = 8;
// Rectangles closer than this are redrawn as one.
constexpr int kNearPixels = 16;
// When the rectangles cover more than this share of the frame, it is drawn whole.
constexpr double kWholeShare = 0.6;
// A size this close under a whole pixel is that pixel: a steady size worked out afresh every
// frame (a layer moved by a pan) comes out a hair under now and then, which would drop a column
// and want a stretched copy of each size.
constexpr float kSizeNoise = 0.05f;

bool IsEmpty(const PixelRect& r) {
  return r.width <= 0 || r.height <= 0;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The bounding box of both, so it can take in pixels of neither. An empty input is not skipped:
// its position still stretches the result.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Widened before multiplying, so that the product is not worked out in int.
int64_t Area(const PixelRect& r) {
  return static_cast<int64_t>(r.width) * r.height;
}

// The gap has to be at most kNearPixels on both axes; overlapping rectangles pass too. With a
// right edge at 100, a neighbour starting at 116 is near and one at 117 is not.
bool Near(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.width + kNearPixels && b.x <= a.x + a.width + kNearPixels &&
         a.y <= b.y + b.height + kNearPixels && b.y <= a.y + a.height + kNearPixels;
}

bool SameRect(const PixelRect& a, const PixelRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// No clip equals only no clip, even where the other clip spans the whole frame. The counterpart is
// dereferenced only once both are known to hold a value.
bool SameClip(const std::optional<PixelRect>& a, const std::optional<PixelRect>& b) {
  return a.has_value() == b.has_value() && (!a || SameRect(*a, *b));
}

bool SameColor(RenderColor a, RenderColor b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Whole pixels around the points, with a margin for the renderer's filtering and rounding.
PixelRect Around(const Vec2* points, size_t count, int margin) {
  // Seeded from the first point, so count must be at least 1; the callers see to that.
  float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
  for (size_t i = 1; i < count; ++i) {
    x0 = std::min(x0, points[i].x), x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y), y1 = std::max(y1, points[i].y);
  }
  // Rounds outwards before adding the margin: x from 10.2 to 19.5 with margin 1 gives left 9 and
  // right 21, so width 12.
  int left = static_cast<int>(std::floor(x0)) - margin, top = static_cast<int>(std::floor(y0)) - margin;
  int right = static_cast<int>(std::ceil(x1)) + margin, bottom = static_cast<int>(std::ceil(y1)) + margin;
  return {left, top, right - left, bottom - top};
}

// The corners of the rectangle turned by `degrees` clockwise about its centre.
std::array<Vec2, 4> Corners(Rect d, double degrees) {
  std::array<Vec2, 4> corners{Vec2{d.x, d.y}, Vec2{d.xMax(), d.y}, Vec2{d.xMax(), d.yMax()},
                              Vec2{d.x, d.yMax()}};
  // An unturned rectangle keeps its exact coordinates, untouched by rounding in the trigonometry
  // below.
  if (degrees == 0) return corners;
  Vec2 centre{d.x + d.width / 2, d.y + d.height / 2};
  float radians = static_cast<float>(degrees * M_PI / 180.0);
  float c = std::cos(radians), s = std::sin(radians);
  for (Vec2& p : corners) {
    Vec2 o = p - centre;
    // With y growing downwards this turns clockwise: at 90 degrees the offset (1, 0) becomes about
    // (0, 1), from right of the centre to below it.
    p = {centre.x + o.x * c - o.y * s, centre.y + o.x * s + o.y * c};
  }
  return corners;
}

PixelRect CopyBounds(Rect d, double degrees) {
  return Around(Corners(d, degrees).data(), 4, degrees == 0 ? 1 : 2);
}

// How far a copy's farthest corner went: none of its pixels went further.
float CornerShift(const DrawCommand& a, const DrawCommand& b) {
  const std::array<Vec2, 4> from = Corners(a.destination, a.degrees), to = Corners(b.destination, b.degrees);
  float shift = 0;
  for (size_t i = 0; i < from.size(); ++i) shift = std::max(shift, (to[i] - from[i]).Length());
  return shift;
}

// Merges near rectangles, then the pairs that grow least, down to kMaxAreas.
std::vector<PixelRect> Merged(std::vector<PixelRect> rects, const PixelRect& whole) {
  // The search restarts after each merge, because the grown rectangle may now be near one that was
  // already passed over. It ends because each merge removes a rectangle.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i) {
      for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
        if (!Near(rects[i], rects[j])) continue;
        rects[i] = Union(rects[i], rects[j]);
        rects.erase(rects.begin() + static_cast<ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  while (rects.size() > kMaxAreas) {
    size_t bestI = 0, bestJ = 1;
    int64_t bestGrowth = INT64_MAX;
    for (size_t i = 0; i < rects.size(); ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        // The pixels of neither that the union would add. Two 10x10 rectangles at x 0 and 30 in
        // one row give 400 - 100 - 100 = 200. It can be negative once unions made here overlap
        // others.
        int64_t growth = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
        if (growth < bestGrowth) bestGrowth = growth, bestI = i, bestJ = j;
      }
    }
    rects[bestI] = Union(rects[bestI], rects[bestJ]);
    // bestJ is always above bestI, so erasing it does not shift the rectangle just widened.
    rects.erase(rects.begin() + static_cast<ptrdiff_t>(bestJ));
  }
  // Overlaps count once per rectangle, which leans towards drawing the frame whole. In a 1000x1000
  // frame, a sum above about 600,000 pixels returns the frame alone.
  int64_t covered = 0;
  for (PixelRect& r : rects) {
    r = Intersect(r, whole);
    covered += Area(r);
  }
  std::erase_if(rects, IsEmpty);
  if (static_cast<double>(covered) > kWholeShare * static_cast<double>(Area(whole))) return {whole};
  return rects;
}

}  // namespace

void DrawList::Begin(int width_, int height_, RenderColor background_, bool wholePixels_) {
  width = width_;
  height = height_;
  background = background_;
  wholePixels = wholePixels_;
  clip.reset();
  covers = 0;
  // Clearing keeps the vectors' capacity, so a list reused for the next frame need not allocate
  // again.
  commands.clear();
  vertices.clear();
  indices.clear();
}

// The rectangle is copied, so the pointer need only last for the call. It replaces the former clip
// and is not intersected with it.
void DrawList::SetClip(const PixelRect* clip_) {
  clip = clip_ ? std::optional<PixelRect>(*clip_) : std::nullopt;
}

void DrawList::Add(DrawCommand command, PixelRect bounds) {
  bounds = Intersect(bounds, {0, 0, width, height});
  if (clip) bounds = Intersect(bounds, *clip);
  // What would draw nothing is left out, so it cannot make two frames differ.
  if (IsEmpty(bounds)) return;
  command.clip = clip;
  command.footprint = bounds;
  // Same and HoldSmallMoves compare this beside the pointer, so an equal address with another
  // serial counts as a different picture. Flat triangles get 0.
  command.textureSerial = command.texture ? RenderDevice::TextureSerial(command.texture) : 0;
  commands.push_back(command);
}

void DrawList::Copy(RenderTexture* texture, RenderColor tint, PixelRect source, Rect destination,
                    double degrees, bool mirrored) {
  DrawCommand command;
  command.kind = DrawCommand::Kind::Copy;
  command.texture = texture;
  command.tint = tint;
  command.source = source;
  command.destination = destination;
  command.degrees = degrees;
  command.mirrored = mirrored;
  if (wholePixels) {
    // As the device truncates them; a turned copy turns about the centre of its unrounded size.
    command.destination.x = std::trunc(destination.x);
    command.destination.y = std::trunc(destination.y);
    if (degrees == 0) {
      // Width 99.97 becomes 100.02 and is cut to 100, while 99.90 becomes 99.95 and is cut to 99.
      command.destination.width = std::trunc(destination.width + kSizeNoise);
      command.destination.height = std::trunc(destination.height + kSizeNoise);
    }
  }
  // The bounds come from the adjusted destination, the one Issue later hands to the device, not
  // from the caller's.
  Add(command, CopyBounds(command.destination, degrees));
}

void DrawList::Triangles(RenderTexture* texture, RenderColor tint, const RenderVertex* first, int vertexCount,
                         const int* firstIndex, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  // Has to run before the offsets below are taken: a cover empties the vectors, so this batch then
  // starts at 0 and becomes the first command.
  if (IsOpaqueRectangle(texture, tint, first, vertexCount, firstIndex, indexCount)) {
    CoverIfWhole({first[0].position.x, first[0].position.y, first[2].position.x - first[0].position.x,
                  first[2].position.y - first[0].position.y});
  }
  DrawCommand command;
  command.kind = DrawCommand::Kind::Triangles;
  command.texture = texture;
  command.tint = tint;
  // Offsets and not pointers, because the vectors may move their storage as later batches are
  // appended.
  command.firstVertex = static_cast<int>(vertices.size());
  command.vertexCount = vertexCount;
  command.firstIndex = static_cast<int>(indices.size());
  command.indexCount = indexCount;
  std::vector<Vec2> points(static_cast<size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) points[static_cast<size_t>(i)] = first[i].position;
  size_t before = commands.size();
  Add(command, Around(points.data(), points.size(), 1));
  // Add reports nothing, so an unchanged count means the batch was dropped. Its vertices are then
  // not stored either, as no command would refer to them.
  if (commands.size() == before) return;
  vertices.insert(vertices.end(), first, first + vertexCount);
  // Indices stay relative to the batch's own first vertex, which is why Issue passes the address
  // of that vertex and not of the whole array.
  indices.insert(indices.end(), firstIndex, firstIndex + indexCount);
}

void DrawList::CoverIfWhole(Rect area) {
  const PixelRect frame{0, 0, width, height};
  const bool wholeFrame = area.x <= 0 && area.y <= 0 && area.xMax() >= static_cast<float>(width) &&
                          area.yMax() >= static_cast<float>(height);
  // A clip reaching beyond the frame is no obstacle, since only its part inside the frame is
  // compared; a smaller one would leave older drawing visible. An area ending at 1079.5 in a frame
  // 1080 high does not count as whole.
  if (!wholeFrame || (clip && !SameRect(Intersect(*clip, frame), frame))) return;
  commands.clear();
  vertices.clear();
  indices.clear();
  ++covers;
}

// A flat rectangle as DrawContext::FillRect gives it: corners top left, top right, bottom right,
// bottom left, upright, in two triangles, every corner opaque.
bool DrawList::IsOpaqueRectangle(RenderTexture* texture, RenderColor tint, const RenderVertex* first,
                                 int vertexCount, const int* firstIndex, int indexCount) const {
  // Another split into triangles is not recognised. That costs only the shortcut: the batch is
  // still recorded and drawn over the earlier commands.
  static constexpr int kFill[6] = {0, 1, 2, 0, 2, 3};
  if (texture || tint.a != 255 || vertexCount != 4 || indexCount != 6 ||
      !std::equal(firstIndex, firstIndex + 6, kFill))
    return false;
  for (int i = 0; i < 4; ++i) {
    if (first[i].color.a != 255) return false;
  }
  const Vec2 tl = first[0].position, tr = first[1].position, br = first[2].position, bl = first[3].position;
  // Exact comparisons reject even a slight turn, and the strict ones reject flipped or empty
  // rectangles, so CoverIfWhole gets a positive width and height.
  return tl.y == tr.y && bl.y == br.y && tl.x == bl.x && tr.x == br.x && tl.x < tr.x && tl.y < bl.y;
}

// Makes the same cuts as Add, using the clip in force at the time of the call, so SetClip has to
// come first. No points means nothing to draw.
bool DrawList::Reaches(std::span<const Vec2> points) const {
  if (points.empty()) return false;
  // The widest margin any drawing is given, so nothing that would be drawn is left out.
  PixelRect bounds = Intersect(Around(points.data(), points.size(), 2), {0, 0, width, height});
  if (clip) bounds = Intersect(bounds, *clip);
  return !IsEmpty(bounds);
}

// The ranges of `a` index this list and those of `b` index `other`, so the two commands cannot be
// swapped.
bool DrawList::Same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const {
  if (a.kind != b.kind || a.texture != b.texture || a.textureSerial != b.textureSerial ||
      !SameColor(a.tint, b.tint) || !SameClip(a.clip, b.clip))
    return false;
  if (a.kind == DrawCommand::Kind::Copy) {
    return SameRect(a.source, b.source) && a.destination.x == b.destination.x &&
           a.destination.y == b.destination.y && a.destination.width == b.destination.width &&
           a.destination.height == b.destination.height && a.degrees == b.degrees && a.mirrored == b.mirrored;
  }
  // Equal counts are established first, which keeps both memcmp reads inside their batches. The
  // offsets themselves are not compared, as an unchanged batch may lie elsewhere when earlier ones
  // grew or shrank. Bytes decide, so -0.0 against 0.0 counts as a change and costs a redraw.
  return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
         std::memcmp(&vertices[static_cast<size_t>(a.firstVertex)],
                     &other.vertices[static_cast<size_t>(b.firstVertex)],
                     sizeof(RenderVertex) * static_cast<size_t>(a.vertexCount)) == 0 &&
         std::memcmp(&indices[static_cast<size_t>(a.firstIndex)],
                     &other.indices[static_cast<size_t>(b.firstIndex)],
                     sizeof(int) * static_cast<size_t>(a.indexCount)) == 0;
}

void DrawList::HoldSmallMoves(const DrawList& shown, float pixels) {
  // Commands are paired by position, which means little once one has been added or removed, so
  // nothing is held then.
  if (width != shown.width || height != shown.height || commands.size() != shown.commands.size()) return;
  for (size_t i = 0; i < commands.size(); ++i) {
    DrawCommand& now = commands[i];
    const DrawCommand& then = shown.commands[i];
    // Triangles are not held: their offsets refer to the vertices of their own list and would
    // point at the wrong ones here.
    if (now.kind != DrawCommand::Kind::Copy || then.kind != DrawCommand::Kind::Copy) continue;
    if (now.texture != then.texture || now.textureSerial != then.textureSerial ||
        !SameColor(now.tint, then.tint) || !SameClip(now.clip, then.clip) ||
        !SameRect(now.source, then.source) || now.mirrored != then.mirrored)
      continue;
    // Takes the whole command, footprint included, so Same then finds no difference. If each held
    // list becomes the next `shown`, small moves add up: at 0.2 pixels a frame with a limit of
    // 0.5, the copy stays at 0.2 and 0.4 and is redrawn at 0.6.
    if (CornerShift(now, then) < pixels) now = then;
  }
}

std::vector<PixelRect> DrawList::Changes(const DrawList& previous) const {
  const PixelRect whole{0, 0, width, height};
  if (width != previous.width || height != previous.height || !SameColor(background, previous.background))
    return {whole};
  std::vector<PixelRect> changed;
  const size_t n = commands.size(), m = previous.commands.size();
  if (n == m) {
    for (size_t i = 0; i < n; ++i) {
      if (Same(commands[i], previous, previous.commands[i])) continue;
      // Both places are needed: the new one to show the command, the old one to uncover what lay
      // beneath it.
      changed.push_back(commands[i].footprint);
      changed.push_back(previous.commands[i].footprint);
    }
  } else {
    // Something came or went: what lies between the common start and the common end changed.
    size_t start = 0, end = 0;
    while (start < std::min(n, m) && Same(commands[start], previous, previous.commands[start])) ++start;
    // The limit keeps a command from being matched at both ends. Going from [A] to [A, A], start
    // is 1 and end stays 0, so the second A is reported; without the limit, the only old command
    // would match again and the next step would read before the list.
    while (end < std::min(n, m) - start &&
           Same(commands[n - 1 - end], previous, previous.commands[m - 1 - end]))
      ++end;
    for (size_t i = start; i < n - end; ++i) changed.push_back(commands[i].footprint);
    for (size_t i = start; i < m - end; ++i) changed.push_back(previous.commands[i].footprint);
  }
  // With nothing changed the list is empty and stays so, which makes the partial Draw issue no
  // command.
  return Merged(std::move(changed), whole);
}

void DrawList::Issue(RenderDevice& device, const DrawCommand& command) const {
  if (command.kind == DrawCommand::Kind::Copy) {
    device.Copy(command.texture, command.tint, command.source, command.destination, command.degrees,
                command.mirrored);
  } else {
    device.DrawTriangles(command.texture, command.tint, &vertices[static_cast<size_t>(command.firstVertex)],
                         command.vertexCount, &indices[static_cast<size_t>(command.firstIndex)],
                         command.indexCount);
  }
}

void DrawList::Draw(RenderDevice& device) const {
  device.SetClip(nullptr);
  device.Clear(background);
  for (const DrawCommand& command : commands) {
    device.SetClip(command.clip ? &*command.clip : nullptr);
    Issue(device, command);
  }
  // Leaves the device without the last command's clip, which would otherwise carry over to later
  // drawing.
  device.SetClip(nullptr);
}

void DrawList::Draw(RenderDevice& device, const std::vector<PixelRect>& areas) const {
  for (const PixelRect& area : areas) {
    device.SetArea(&area);
    device.SetClip(nullptr);
    // Each area starts again from the background and replays its commands in order, so blended
    // drawing does not build up on the old pixels, nor where two areas overlap.
    device.FillRect(area, background);
    for (const DrawCommand& command : commands) {
      // Relies on the footprint holding every pixel the command can touch; one too small would
      // leave gaps in the redrawn area.
      if (IsEmpty(Intersect(command.footprint, area))) continue;
      device.SetClip(command.clip ? &*command.clip : nullptr);
      Issue(device, command);
    }
  }
  device.SetArea(nullptr);
  device.SetClip(nullptr);
}

}  // namespace engine
