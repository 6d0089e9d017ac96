#include "tools/content_build/jigsaw_cutter.h"

#include <algorithm>
#include <array>
#include <map>

namespace content_build {
namespace {

using engine::Vec2;

struct Cubic {
  Vec2 p0, c1, c2, p3;
  Cubic Reversed() const { return {p3, c2, c1, p0}; }
};

// One cut between two pieces, stored in the direction a -> b; `normal` points to the right of it.
struct Edge {
  std::vector<Cubic> curve;
  int rightPiece = 0, leftPiece = 0;
};

std::vector<Cubic> Reverse(const std::vector<Cubic>& curve) {
  std::vector<Cubic> out;
  for (auto it = curve.rbegin(); it != curve.rend(); ++it) out.push_back(it->Reversed());
  return out;
}

Cubic Line(Vec2 a, Vec2 b) {
  return {a, a, b, b};
}

// A classic tab on the stretch [start, start + length] of the line from `a` along `dir`, bulging
// `height` per unit length towards `side`.
std::vector<Cubic> TabbedLine(Vec2 a, Vec2 b, double start, double length, Vec2 side) {
  Vec2 dir = (b - a) / (b - a).Length();
  auto at = [&](double u, double w) {
    return a + dir * static_cast<float>(start + u * length) + side * static_cast<float>(w * length);
  };
  // Neck, head and neck again: the head is wider than the neck so pieces lock.
  return {Line(a, at(0, 0)),
          {at(0, 0), at(0.30, 0.0), at(0.40, 0.0), at(0.38, 0.10)},
          {at(0.38, 0.10), at(0.34, 0.20), at(0.28, 0.36), at(0.50, 0.36)},
          {at(0.50, 0.36), at(0.72, 0.36), at(0.66, 0.20), at(0.62, 0.10)},
          {at(0.62, 0.10), at(0.60, 0.0), at(0.70, 0.0), at(1, 0)},
          Line(at(1, 0), b)};
}

// Cut positions along an axis, halfway between equal shares of the creature and equal widths of
// its extent: equal shares alone make a round body's middle pieces thin strips, equal widths alone
// can leave a corner piece nearly empty.
std::vector<double> BalancedCuts(const std::vector<double>& mass, int parts) {
  double total = 0;
  for (double m : mass) total += m;
  auto first = std::find_if(mass.begin(), mass.end(), [](double m) { return m > 0; });
  auto last = std::find_if(mass.rbegin(), mass.rend(), [](double m) { return m > 0; });
  double lo = static_cast<double>(first - mass.begin());
  double hi = static_cast<double>(mass.size()) - static_cast<double>(last - mass.rbegin());
  std::vector<double> cuts;
  double running = 0;
  size_t i = 0;
  for (int k = 1; k < parts; ++k) {
    double target = total * k / parts;
    while (i < mass.size() && running + mass[i] < target) running += mass[i++];
    double inside = i < mass.size() && mass[i] > 0 ? (target - running) / mass[i] : 0;
    double share = static_cast<double>(i) + inside;
    double width = lo + (hi - lo) * k / parts;
    cuts.push_back((share + width) / 2);
  }
  return cuts;
}

class Cutter {
 public:
  Cutter(const Image& picture_, int count) : picture(picture_), width(picture_.Width()) {
    size = {static_cast<float>(picture.Width()), static_cast<float>(picture.Height())};
    alpha.reserve(static_cast<size_t>(picture.Width()) * picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
      const uint32_t* row = picture.Row(y);
      for (int x = 0; x < picture.Width(); ++x) alpha.push_back(static_cast<uint8_t>(row[x] >> 24));
    }
    PixelRect box = picture.OpaqueBounds();
    transposed = box.height > box.width;
    if (transposed) size = {size.y, size.x};
    counts = count == 4 ? std::array{2, 2} : count == 5 ? std::array{2, 3} : std::array{3, 3};
  }

  JigsawCutter::Result Run() {
    PlanCuts();
    BuildEdges();
    JigsawCutter::Result result;
    for (int p = 0; p < static_cast<int>(cells.size()); ++p) result.pieces.push_back(RenderPiece(p));
    result.joints = joints;
    return result;
  }

 private:
  struct Cell {
    int band = 0, index = 0;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  };

  // Local frame: u runs along the bands, v across them; the canvas is (u, v) or, for tall
  // pictures, (v, u).
  Vec2 ToCanvas(Vec2 local) const { return transposed ? Vec2{local.y, local.x} : local; }
  double Mass(int u, int v) const {
    Vec2 c = ToCanvas({static_cast<float>(u), static_cast<float>(v)});
    return alpha[static_cast<size_t>(c.y) * width + static_cast<size_t>(c.x)];
  }

  void PlanCuts() {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    std::vector<double> rows(h, 0.0);
    for (int v = 0; v < h; ++v) {
      for (int u = 0; u < w; ++u) rows[v] += Mass(u, v);
    }
    divider = BalancedCuts(rows, 2)[0];
    for (int band = 0; band < 2; ++band) {
      // Bands of equal count share their cuts, so the grid has straight lines through it and the
      // divider never splits into slivers.
      bool shared = counts[0] == counts[1];
      int vBegin = band == 0 || shared ? 0 : static_cast<int>(divider);
      int vEnd = band == 1 || shared ? h : static_cast<int>(divider);
      std::vector<double> columns(w, 0.0);
      for (int v = vBegin; v < vEnd; ++v) {
        for (int u = 0; u < w; ++u) columns[u] += Mass(u, v);
      }
      std::vector<double> splits = BalancedCuts(columns, counts[band]);
      splits.insert(splits.begin(), 0.0);
      splits.push_back(size.x);
      bandCuts[band] = splits;
      for (int i = 0; i < counts[band]; ++i) {
        cells.push_back(
            {band, i, splits[i], splits[i + 1], band == 0 ? 0.0 : divider, band == 0 ? divider : size.y});
      }
    }
  }

  // The longest stretch of the line a -> b that crosses the creature, as distances from a; the
  // tab goes in its middle so it carries picture, not empty margin.
  std::pair<double, double> OpaqueRun(Vec2 a, Vec2 b) const {
    double along = (b - a).Length();
    Vec2 dir = (b - a) / static_cast<float>(along);
    double bestFrom = 0, bestTo = 0, runFrom = -1;
    for (int s = 0; s <= static_cast<int>(along); ++s) {
      Vec2 p = a + dir * static_cast<float>(s);
      bool opaque = Mass(std::clamp(static_cast<int>(p.x), 0, static_cast<int>(size.x) - 1),
                         std::clamp(static_cast<int>(p.y), 0, static_cast<int>(size.y) - 1)) > 128;
      if (opaque && runFrom < 0) runFrom = s;
      if ((!opaque || s == static_cast<int>(along)) && runFrom >= 0) {
        if (s - runFrom > bestTo - bestFrom) {
          bestFrom = runFrom;
          bestTo = s;
        }
        runFrom = -1;
      }
    }
    return {bestFrom, bestTo};
  }

  int CellAt(int band, double u) const {
    for (int p = 0; p < static_cast<int>(cells.size()); ++p) {
      if (cells[p].band == band && u >= cells[p].u0 && u < cells[p].u1) return p;
    }
    return -1;
  }

  void AddEdge(Vec2 a, Vec2 b, int rightPiece, int leftPiece, double depth, int sign) {
    double along = (b - a).Length();
    auto [tabFrom, tabTo] = OpaqueRun(a, b);
    double span = tabTo - tabFrom;
    double length = std::min(0.9 * span, 0.8 * depth);
    double start = (tabFrom + tabTo) / 2 - length / 2;
    Vec2 dir = (b - a) / static_cast<float>(along);
    Vec2 right{-dir.y, dir.x};
    Vec2 side = right * static_cast<float>(sign);
    Edge edge{TabbedLine(a, b, start, length, side), rightPiece, leftPiece};
    edges.push_back(edge);
    Vec2 tip = a + dir * static_cast<float>(start + 0.5 * length) + side * static_cast<float>(0.25 * length);
    joints.push_back({sign > 0 ? leftPiece : rightPiece, sign > 0 ? rightPiece : leftPiece, ToCanvas(tip)});
  }

  void BuildEdges() {
    // The divider between the bands, split wherever a cut of either band meets it.
    std::vector<double> stops = bandCuts[0];
    stops.insert(stops.end(), bandCuts[1].begin(), bandCuts[1].end());
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    auto v = static_cast<float>(divider);
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
      double mid = (stops[i] + stops[i + 1]) / 2;
      int top = CellAt(0, mid), bottom = CellAt(1, mid);
      double depth = std::min(cells[top].v1 - cells[top].v0, cells[bottom].v1 - cells[bottom].v0);
      Vec2 a{static_cast<float>(stops[i]), v}, b{static_cast<float>(stops[i + 1]), v};
      // Seen from a to b (left to right) the lower band is on the right.
      AddEdge(a, b, bottom, top, depth, i % 2 ? 1 : -1);
      dividerEdges.push_back(static_cast<int>(edges.size()) - 1);
    }
    for (int p = 0; p < static_cast<int>(cells.size()); ++p) {
      const Cell& cell = cells[p];
      if (cell.index == 0) continue;
      int left = p - 1;
      Vec2 a{static_cast<float>(cell.u0), static_cast<float>(cell.v0)};
      Vec2 b{static_cast<float>(cell.u0), static_cast<float>(cell.v1)};
      double depth = std::min(cell.u1 - cell.u0, cells[left].u1 - cells[left].u0);
      // Top to bottom, the left neighbour is on the right side.
      AddEdge(a, b, left, p, depth, (cell.band + cell.index) % 2 ? 1 : -1);
      cutEdge[p] = static_cast<int>(edges.size()) - 1;
    }
  }

  std::vector<Cubic> Outline(int p) const {
    const Cell& c = cells[p];
    auto u0 = static_cast<float>(c.u0), u1 = static_cast<float>(c.u1);
    auto v0 = static_cast<float>(c.v0), v1 = static_cast<float>(c.v1);
    std::vector<Cubic> path;
    auto append = [&](const std::vector<Cubic>& part) { path.insert(path.end(), part.begin(), part.end()); };
    auto dividerPart = [&](bool forward) {
      std::vector<Cubic> part;
      for (int e : dividerEdges) {
        const Edge& edge = edges[e];
        if (edge.rightPiece == p || edge.leftPiece == p)
          part.insert(part.end(), edge.curve.begin(), edge.curve.end());
      }
      append(forward ? part : Reverse(part));
    };
    // Clockwise on screen: top, right, bottom, left.
    if (c.band == 0)
      append({Line({u0, v0}, {u1, v0})});
    else
      dividerPart(true);
    if (auto right = cutEdge.find(p + 1); c.u1 < size.x && right != cutEdge.end())
      append(edges[right->second].curve);
    else
      append({Line({u1, v0}, {u1, v1})});
    if (c.band == 0)
      dividerPart(false);
    else
      append({Line({u1, v1}, {u0, v1})});
    if (auto left = cutEdge.find(p); c.index > 0 && left != cutEdge.end())
      append(Reverse(edges[left->second].curve));
    else
      append({Line({u0, v1}, {u0, v0})});
    return path;
  }

  void TracePath(cairo_t* cr, int p) const {
    std::vector<Cubic> path = Outline(p);
    cairo_new_path(cr);
    Vec2 start = ToCanvas(path.front().p0);
    cairo_move_to(cr, start.x, start.y);
    for (const Cubic& c : path) {
      Vec2 c1 = ToCanvas(c.c1), c2 = ToCanvas(c.c2), p3 = ToCanvas(c.p3);
      cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p3.x, p3.y);
    }
    cairo_close_path(cr);
  }

  JigsawCutter::Piece RenderPiece(int p) const {
    Image canvas(picture.Width(), picture.Height());
    cairo_t* cr = cairo_create(canvas.Surface());
    TracePath(cr, p);
    cairo_clip_preserve(cr);
    cairo_set_source_surface(cr, picture.Surface(), 0, 0);
    cairo_paint(cr);
    // A soft rim along the cut, only on the picture (ATOP keeps the piece's alpha as it is).
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.25, 0.20, 0.35, 0.35);
    cairo_stroke(cr);
    cairo_destroy(cr);
    PixelRect rect = canvas.OpaqueBounds();
    return {canvas.Crop(rect), rect};
  }

  const Image& picture;
  int width;
  std::vector<uint8_t> alpha;  // row-major, canvas coordinates
  Vec2 size;
  bool transposed = false;
  std::array<int, 2> counts{};
  double divider = 0;
  std::array<std::vector<double>, 2> bandCuts;
  std::vector<Cell> cells;
  std::vector<Edge> edges;
  std::vector<int> dividerEdges;
  std::map<int, int> cutEdge;  // piece -> the cut on its left
  std::vector<JigsawCutter::Joint> joints;
};

}  // namespace

std::optional<JigsawCutter::Result> JigsawCutter::Cut(const Image& picture, int count, std::string* error) {
  if (count < 4 || count > 6) {
    if (error) *error = "pieces must be 4, 5 or 6, not " + std::to_string(count);
    return std::nullopt;
  }
  if (picture.OpaqueBounds().Empty()) {
    if (error) *error = "the picture has no opaque pixel to cut";
    return std::nullopt;
  }
  Result result = Cutter(picture, count).Run();
  for (size_t p = 0; p < result.pieces.size(); ++p) {
    if (result.pieces[p].rect.Empty()) {
      if (error) *error = "jigsaw piece " + std::to_string(p) + " would be empty";
      return std::nullopt;
    }
  }
  return result;
}

}  // namespace content_build
