/*
 * Draws one large picture that shows a theme's built art side by side for checking by eye. Build
 * works out the size of the sheet first, then moves down it with `y`: a row per level, a row per
 * animation clip and a last row of poses, with `x` moving along each row. Sheet owns the image and
 * the cairo context and does the drawing. A sprite that fails to load is noted and skipped, and
 * Build looks at those notes at the end, before it saves.
 */
#include "tools/content_build/contact_sheet.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/core/log.h"
#include "tools/content_build/content_paths.h"
#include "tools/content_build/image.h"
#include "tools/content_build/sprite_file.h"

namespace content_build {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using P = ContentPaths;

// Cell side, space between cells and room for the label below a cell, in pixels of the sheet.
constexpr double kCell = 200, kGap = 12, kLabel = 18;
constexpr int kColumns = 11;
constexpr double kCanvas = 1024;

// Loads sprites relative to `root`, draws them on its own image and gathers the paths that failed
// to load.
class Sheet {
 public:
  Sheet(fs::path root_, int width, int height) : root(std::move(root_)), image(width, height) {
    cr = cairo_create(image.Surface());
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  }
  // The context goes first; the image whose surface it draws on is a member and is destroyed after
  // this body.
  ~Sheet() { cairo_destroy(cr); }

  const Image& Picture() const { return image; }
  bool Complete() const { return missing.empty(); }
  const std::vector<std::string>& Missing() const { return missing; }

  // `y` is the baseline of the text, not its top.
  void Text(double x, double y, const std::string& text, double size = 13) {
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.3);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
  }

  // A checkered backing shows what is transparent.
  void Cell(double x, double y, double w, double h, const std::string& label) {
    // Squares are 16 pixels, and the last in each direction is cut to fit: a side of 200 takes 12
    // whole squares and one of 8.
    for (int i = 0; i * 16 < w; ++i) {
      for (int j = 0; j * 16 < h; ++j) {
        double c = (i + j) % 2 ? 0.86 : 0.98;
        cairo_set_source_rgb(cr, c, c, c);
        cairo_rectangle(cr, x + i * 16, y + j * 16, std::min(16.0, w - i * 16), std::min(16.0, h - j * 16));
        cairo_fill(cr);
      }
    }
    Text(x, y + h + 14, label, 11);
  }

  std::optional<Image> Load(const std::string& relative) {
    std::optional<Image> picture = Image::Load((root / relative).string());
    if (!picture) missing.push_back(relative);
    return picture;
  }

  /// Draws a sprite into a box meant for its whole canvas, honouring a trimmed sprite's offset.
  void Sprite(const std::string& relative, double x, double y, double w, double h, double alpha = 1) {
    std::optional<Image> picture = Load(relative);
    if (!picture) return;
    // Without a usable sidecar the picture counts as its own whole canvas, with no offset.
    double canvasW = picture->Width(), canvasH = picture->Height(), ox = 0, oy = 0;
    std::ifstream sidecar(root / SpriteFile::SidecarOf(relative));
    json data = sidecar ? json::parse(sidecar, nullptr, false) : json();
    if (data.is_object() && data.contains("canvas") && data.contains("offset")) {
      canvasW = data["canvas"][0].get<double>();
      canvasH = data["canvas"][1].get<double>();
      ox = data["offset"][0].get<double>();
      oy = data["offset"][1].get<double>();
    }
    // The smaller ratio fits the canvas inside the box and the translation centres it. A 512 by
    // 256 canvas in a 200 by 200 box gets scale 0.39, is drawn 100 high and starts 50 down.
    double scale = std::min(w / canvasW, h / canvasH);
    cairo_save(cr);
    cairo_translate(cr, x + (w - canvasW * scale) / 2, y + (h - canvasH * scale) / 2);
    cairo_scale(cr, scale, scale);
    // The offset is in canvas pixels, because the scale is already in force here.
    cairo_set_source_surface(cr, picture->Surface(), ox, oy);
    // The filter belongs to the current source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  }

  // Coordinates have their origin in the middle of the box, with y pointing up and 1 for a full
  // side. In a box of 200, the point (0.25, 0.25) lands 150 from the left and 50 from the top.
  void Points(const json& points, double x, double y, double size) {
    for (size_t k = 0; k < points.size(); ++k) {
      double px = x + (points[k][0].get<double>() + 0.5) * size,
             py = y + (0.5 - points[k][1].get<double>()) * size;
      cairo_set_source_rgba(cr, 0.95, 0.3, 0.3, 0.9);
      cairo_arc(cr, px, py, 5, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.5);
      cairo_set_font_size(cr, 12);
      // The closing point sits on the first; put its number below.
      cairo_move_to(cr, px + 6, py + (k + 1 == points.size() ? 14 : -4));
      cairo_show_text(cr, std::to_string(k).c_str());
    }
  }

 private:
  fs::path root;
  Image image;
  cairo_t* cr = nullptr;
  std::vector<std::string> missing;
};

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  json data = in ? json::parse(in, nullptr, false) : json();
  return data.is_discarded() ? json() : data;
}

}  // namespace

bool ContactSheet::Build(const fs::path& root, const ThemeSource& theme,
                         const std::vector<const RigClip*>& clips, const std::string& output) {
  // 200 + 12 + 18 + 8 gives 238 pixels for each level.
  const double row = kCell + kGap + kLabel + 8;
  size_t clipColumns = 0;
  for (const RigClip* clip : clips) clipColumns = std::max<size_t>(clipColumns, clip->frames);
  const double frameCell = 120;
  // The sheet is at least 11 level cells wide, 11 * 212 + 24 = 2356 pixels, and grows when the
  // longest clip needs more: 18 frames take 18 * 132 + 24 = 2400.
  int width =
      static_cast<int>(std::max(kColumns * (kCell + kGap), clipColumns * (frameCell + kGap)) + 2 * kGap);
  // The extra 1 is the row of poses after the clips. Two levels and one clip give 60 + 2 * 238 + 2
  // * 170 + 40 = 916 pixels. A change to the steps of `y` below must be matched here.
  int height =
      static_cast<int>(60 + row * static_cast<double>(theme.levels.size()) +
                       (frameCell + kLabel + kGap + 20) * static_cast<double>(clips.size() + 1) + 40);
  Sheet sheet(root, width, height);
  const std::string& t = theme.name;
  sheet.Text(kGap, 36, theme.name, 26);
  double y = 60;
  for (const LevelSource& level : theme.levels) {
    const std::string& l = level.name;
    double x = kGap;
    auto next = [&]() { x += kCell + kGap; };
    sheet.Cell(x, y, kCell, kCell, l + " picture");
    sheet.Sprite(P::LevelSprite(t, l, ""), x, y, kCell, kCell);
    next();
    sheet.Cell(x, y, kCell, kCell, "grey cover");
    sheet.Sprite(P::LevelSprite(t, l, "Gray"), x, y, kCell, kCell);
    next();
    sheet.Cell(x, y, kCell, kCell, std::to_string(level.points) + " points, lines");
    sheet.Sprite(P::LevelSprite(t, l, "Dashline"), x, y, kCell, kCell);
    for (int k = 0; k + 1 < level.points; ++k) sheet.Sprite(P::LineSprite(t, l, k), x, y, kCell, kCell);
    sheet.Points(ReadJson(root / P::Points(t, l)).value("points", json::array()), x, y, kCell);
    next();
    // Pieces apart: each pushed out from the centre, then put back together over the faded outline.
    json pieces = ReadJson(root / P::Jigsaw(t, l)).value("pieces", json::array());
    sheet.Cell(x, y, kCell, kCell, std::to_string(pieces.size()) + " pieces apart");
    for (const json& piece : pieces) {
      // `home` uses the same centred, y-up units as the points. Each piece gets a box of half a
      // cell, so home (0.5, 0.5) puts it in the top right quarter and (0, 0) in the middle.
      double hx = piece["home"][0].get<double>(), hy = piece["home"][1].get<double>();
      sheet.Sprite(piece["sprite"].get<std::string>(), x + hx * kCell * 0.5 + kCell * 0.25,
                   y - hy * kCell * 0.5 + kCell * 0.25, kCell * 0.5, kCell * 0.5);
    }
    next();
    sheet.Cell(x, y, kCell, kCell, "pieces together");
    sheet.Sprite(P::LevelSprite(t, l, "Dashline"), x, y, kCell, kCell, 0.5);
    // The pieces share one box; what sets them apart is the canvas and offset of each sprite, so a
    // wrong offset shows up here as a gap or an overlap.
    for (const json& piece : pieces) sheet.Sprite(piece["sprite"].get<std::string>(), x, y, kCell, kCell);
    next();
    sheet.Cell(x, y, kCell, kCell, "win picture");
    sheet.Sprite(P::LevelSprite(t, l, "Win"), x, y, kCell, kCell);
    next();
    for (const StickerSource& sticker : level.stickers) {
      sheet.Cell(x, y, kCell, kCell, sticker.name + (sticker.isBigSticker ? " (big)" : ""));
      sheet.Sprite(P::StickerSprite(t, sticker.name), x, y, kCell, kCell);
      next();
    }
    // Shares `x` with the cells before it, so the answers continue the same row. A level that uses
    // its own creature shows the same picture for each answer, and only the label tells them
    // apart.
    auto answers = [&](const std::vector<std::string>& list, const char* kind) {
      for (const std::string& answer : list) {
        sheet.Cell(x, y, kCell * 0.6, kCell * 0.6, std::string(kind) + " " + answer);
        bool own = level.usesOwnCreature;
        sheet.Sprite(own ? P::CreatureAnswerSprite(t, l) : P::FoodSprite(answer), x, y, kCell * 0.6,
                     kCell * 0.6);
        x += kCell * 0.6 + kGap * 4;
      }
    };
    answers(level.correctAnswer, "right:");
    answers(level.wrongAnswer, "wrong:");
    y += row;
  }
  // Takes 20 pixels for the title and 150 for the frames, the 170 per clip counted in the height.
  for (const RigClip* clip : clips) {
    sheet.Text(kGap, y + 14, clip->name + " (" + std::to_string(clip->frames) + " frames)", 14);
    y += 20;
    double x = kGap;
    for (int k = 0; k < clip->frames; ++k) {
      sheet.Cell(x, y, frameCell, frameCell, std::to_string(k));
      sheet.Sprite(P::ClipFrame(clip->name, k), x, y, frameCell, frameCell);
      x += frameCell + kGap;
    }
    y += frameCell + kLabel + kGap;
  }
  sheet.Text(kGap, y + 14, "Pictures: come-out and win poses", 14);
  y += 20;
  double x = kGap;
  // The come-out pose goes first, followed by the win poses in the theme's order.
  std::vector<std::string> poses{"PimboComeOut"};
  poses.insert(poses.end(), theme.pimboWin.begin(), theme.pimboWin.end());
  for (const std::string& pose : poses) {
    sheet.Cell(x, y, frameCell, frameCell, pose);
    sheet.Sprite(P::Pose(pose), x, y, frameCell, frameCell);
    x += frameCell + kGap * 4;
  }
  // Checked only after all drawing is done. The message names the first missing sprite, and no
  // sheet is saved.
  if (!sheet.Complete()) {
    engine::Log::Error("content build: contact sheet " + output + ": missing " + sheet.Missing().front());
    return false;
  }
  return sheet.Picture().Save((root / output).string());
}

}  // namespace content_build
