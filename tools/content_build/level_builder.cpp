/*
 * Turns one level's drawing into its game files: sprites, outline points and lines, jigsaw pieces
 * and stickers. Build checks the drawing first, then derives two variants of it. The one with the
 * normal face feeds the outline, the gray covers and the jigsaw, the one with the happy face the
 * win picture and the stickers. Output names are collected relative to the output root. A failed
 * write is remembered while the work goes on, but a drawing that cannot be used ends the build at
 * once.
 */
#include "tools/content_build/level_builder.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/core/log.h"
#include "tools/content_build/content_paths.h"
#include "tools/content_build/contour_tracer.h"
#include "tools/content_build/die_cut.h"
#include "tools/content_build/gray_cover.h"
#include "tools/content_build/jigsaw_cutter.h"
#include "tools/content_build/manifest_writer.h"
#include "tools/content_build/outline_painter.h"
#include "tools/content_build/sprite_file.h"
#include "tools/content_build/svg_document.h"
#include "tools/content_build/svg_renderer.h"

namespace content_build {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using P = ContentPaths;

// Normalised picture coordinates: origin at the centre, y up, the canvas spanning -0.5..0.5.
ordered_json Normalised(double x, double y) {
  // Rounds to five decimals, so 0.1234567 becomes 0.12346. The canvas's top-left corner (0, 0)
  // comes out as (-0.5, 0.5), and a point a quarter in from the left and the top as (-0.25, 0.25).
  auto round = [](double v) { return std::round(v * 1e5) / 1e5; };
  return {round(x / LevelBuilder::kCanvas - 0.5), round(0.5 - y / LevelBuilder::kCanvas)};
}

// A sticker pose: the creature turned and scaled on a canvas with room left for the die-cut rim,
// its prop in front at the lower right.
std::optional<Image> PoseSticker(const std::string& creature, const std::string& creatureSource,
                                 const std::string& prop, const std::string& propSource,
                                 const StickerSource& sticker, const PropPlacement& place) {
  // At scale 1 and without rotation the creature's canvas takes 84% of the sticker, which leaves
  // 8% free on each side.
  constexpr double kRoom = 0.84;
  const double size = LevelBuilder::kSticker;
  Image art(LevelBuilder::kSticker, LevelBuilder::kSticker);
  cairo_t* cr = cairo_create(art.Surface());
  // A prop worn on the head needs headroom: the creature moves down to make it.
  cairo_translate(cr, size / 2, size / 2 + (place.onTop ? size * place.size * 0.2 : 0));
  // cairo applies these to the drawing in reverse order: the picture's centre goes to the origin,
  // is scaled and turned there, and then moves to its place. The creature therefore turns about
  // its own middle.
  cairo_rotate(cr, sticker.rotate * M_PI / 180);
  cairo_scale(cr, sticker.scale * kRoom, sticker.scale * kRoom);
  cairo_translate(cr, -size / 2, -size / 2);
  bool drawn = SvgRenderer::Draw(cr, creature, creatureSource, 0, 0, size, size);
  // Drops the creature's transform, so the prop's place, size and angle are in plain sticker
  // pixels and do not follow the creature's scale or turn.
  cairo_identity_matrix(cr);
  double x = size * place.x, y = size * place.y;
  if (place.onTop) {
    // Centred over the topmost part of the creature, resting on it rather than covering the face.
    PixelRect body = art.OpaqueBounds(128);
    // Averages the columns of the opaque pixels in the top 15% of the body, measured after the
    // turn, so the prop follows a tilted head. A body 400 pixels tall has its first 60 rows
    // averaged.
    double sum = 0, count = 0;
    for (int row = body.y; row < body.y + body.height * 0.15; ++row) {
      for (int column = body.x; column < body.x + body.width; ++column) {
        if (art.Alpha(column, row) > 128) {
          sum += column;
          ++count;
        }
      }
    }
    // The count stays 0 only for an empty body, since the first row of the bounds holds a pixel
    // above the same threshold of 128. The fallback avoids dividing by zero.
    x = count > 0 ? sum / count : body.x + body.width / 2.0;
    // This is the prop's centre. An unturned prop of 100 pixels is centred 12 above the body's
    // top, so its box reaches from 62 above that line to 38 below it.
    y = body.y - size * place.size * 0.12;
  }
  cairo_translate(cr, x, y);
  cairo_rotate(cr, place.rotate * M_PI / 180);
  const double propSize = size * place.size;
  // Drawn around the origin so that the prop turns about its own centre.
  drawn = drawn && SvgRenderer::Draw(cr, prop, propSource, -propSize / 2, -propSize / 2, propSize, propSize);
  cairo_destroy(cr);
  if (!drawn) return std::nullopt;
  constexpr int kBorder = 16;
  // The check asks for 16 clear pixels at the left and top and 32 at the right and bottom. Too
  // little room gives a warning, and the sticker is still made.
  PixelRect box = art.OpaqueBounds();
  // The rim and its shadow need room; a pose that fills the canvas gets a clipped sticker.
  if (box.x < kBorder || box.y < kBorder || box.x + box.width > art.Width() - 2 * kBorder ||
      box.y + box.height > art.Height() - 2 * kBorder) {
    engine::Log::Warning("content build: sticker " + sticker.name + " (" + creatureSource +
                         "): the pose is too big for its die-cut rim; lower its \"scale\"");
  }
  return DieCut::Apply(art, kBorder);
}

}  // namespace

LevelBuilder::LevelBuilder(fs::path contentRoot_, fs::path outRoot_, const ThemeSource& theme_,
                           const LevelSource& level_, const PropPlacements& props_)
    : contentRoot(std::move(contentRoot_)),
      outRoot(std::move(outRoot_)),
      theme(theme_),
      level(level_),
      props(props_) {}

// The prop paths must be formed as in Build, or a changed prop would not count as a change of this
// level's inputs.
std::vector<fs::path> LevelBuilder::Inputs() const {
  std::vector<fs::path> inputs{level.drawing, level.manifest};
  for (const StickerSource& sticker : level.stickers) {
    inputs.push_back(contentRoot / "art/stickers" / (sticker.prop + ".svg"));
  }
  return inputs;
}

// Returns false so that a caller can log and leave in one statement.
bool LevelBuilder::Fail(const std::string& what) const {
  engine::Log::Error("content build: " + Catalogue::SourceName(contentRoot, level.drawing) + ": " + what);
  return false;
}

// A false result may come after some files are already written and listed, because the jigsaw and
// the stickers are made after the main sprites.
bool LevelBuilder::Build(std::vector<std::string>* written) {
  const std::string& t = theme.name;
  const std::string& l = level.name;
  const std::string source = Catalogue::SourceName(contentRoot, level.drawing);
  std::string loadError;
  std::optional<SvgDocument> drawing = SvgDocument::Load(level.drawing, &loadError);
  if (!drawing) return Fail(loadError);
  if (!drawing->Has("face") || !drawing->Has("face-happy")) {
    return Fail(
        "needs both <g id=\"face\"> and <g id=\"face-happy\" style=\"display:none\"> (the win picture swaps "
        "them)");
  }
  for (const std::string& id : drawing->HiddenIds()) {
    if (id != "face-happy") {
      engine::Log::Warning("content build: " + source + ": \"" + id +
                           "\" is hidden and never shown; only face-happy may be hidden");
    }
  }
  // The drawing is rendered to square pictures, and positions on both axes are later divided by
  // the same canvas size.
  if (auto box = drawing->ViewBox(); !box || box->width != box->height) {
    return Fail("needs a square viewBox (\"0 0 1024 1024\")");
  }

  bool ok = true;
  auto save = [&](const std::string& relative, const Image& image) {
    // The write stands before "&& ok", so it is still tried after an earlier failure, and that
    // failure is kept. With the operands swapped, one failure would skip all later writes.
    ok = SpriteFile::Write(outRoot, relative, image) && ok;
    written->push_back(relative);
  };
  auto saveTrimmed = [&](const std::string& relative, const TrimmedSprite& sprite) {
    ok = SpriteFile::Write(outRoot, relative, sprite) && ok;
    written->push_back(relative);
    // The sidecar is an output of its own and must be listed too, or cleaning up after a dropped
    // level would leave it behind.
    written->push_back(SpriteFile::SidecarOf(relative));
  };

  SvgDocument normal = *drawing, happy = *drawing;
  // Both groups are set in both copies, so the result does not depend on how the author left their
  // visibility.
  normal.SetVisible("face", true);
  normal.SetVisible("face-happy", false);
  happy.SetVisible("face", false);
  happy.SetVisible("face-happy", true);
  const std::string normalSvg = normal.Render(), happySvg = happy.Render();
  std::optional<Image> colour = SvgRenderer::Render(normalSvg, source, kCanvas, kCanvas);
  std::optional<Image> win = SvgRenderer::Render(happySvg, source, kCanvas, kCanvas);
  // Rendered from the vector drawing at its own size, not shrunk from the large picture.
  std::optional<Image> thumbnail = SvgRenderer::Render(normalSvg, source, kThumbnail, kThumbnail);
  if (!colour || !win || !thumbnail) return false;

  std::vector<Polyline> outlines = ContourTracer::OuterOutlines(*colour);
  std::optional<Polyline> silhouette = ContourTracer::Silhouette(*colour);
  if (!silhouette) return Fail("the picture is fully transparent: nothing to outline");
  for (size_t i = 1; i < outlines.size(); ++i) {
    // Parts up to 1% of the first outline's area pass as specks. If that is 200000 square pixels,
    // a part of 1500 is ignored and one of 2500 gives the warning.
    if (outlines[i].SignedArea() > outlines[0].SignedArea() * 0.01) {
      engine::Log::Warning(
          "content build: " + source + ": has " + std::to_string(outlines.size()) +
          " separate parts; the outline follows the largest only (let floating parts touch the body)");
      break;
    }
  }
  PixelRect bounds = colour->OpaqueBounds();
  if (bounds.x < 24 || bounds.y < 24 || bounds.x + bounds.width > kCanvas - 24 ||
      bounds.y + bounds.height > kCanvas - 24) {
    engine::Log::Warning("content build: " + source +
                         ": the creature reaches the canvas edge; the points need room around it");
  }

  save(P::LevelSprite(t, l, ""), *colour);
  save(P::LevelSprite(t, l, "Win"), *win);
  save(P::LevelSprite(t, l, "Gray"), MakeGrayCover(*colour));
  save(P::LevelSprite(t, l, "Thumb"), *thumbnail);
  save(P::LevelSprite(t, l, "GrayThumb"), MakeGrayCover(*thumbnail));
  save(P::LevelSprite(t, l, "Dashline"), OutlinePainter::DashedOutline(*silhouette, kCanvas));

  ordered_json points = ordered_json::array();
  for (engine::Vec2 p : OutlinePainter::PointsAlong(*silhouette, level.points))
    points.push_back(Normalised(p.x, p.y));
  for (int k = 0; k + 1 < level.points; ++k) {
    saveTrimmed(P::LineSprite(t, l, k),
                SpriteFile::Trim(OutlinePainter::Segment(*silhouette, level.points, k, kCanvas)));
  }
  ok = ManifestWriter::WriteJson(outRoot / P::Points(t, l), {{"points", points}}) && ok;
  written->push_back(P::Points(t, l));

  std::string cutError;
  std::optional<JigsawCutter::Result> jigsaw = JigsawCutter::Cut(*colour, level.pieces, &cutError);
  if (!jigsaw) return Fail(cutError);
  ordered_json pieces = ordered_json::array();
  for (size_t k = 0; k < jigsaw->pieces.size(); ++k) {
    const JigsawCutter::Piece& piece = jigsaw->pieces[k];
    std::string sprite = P::PieceSprite(t, l, static_cast<int>(k));
    // The cutter has already trimmed the piece, so its own rectangle is passed on instead of
    // trimming again.
    saveTrimmed(sprite, {piece.picture, piece.rect, kCanvas, kCanvas});
    // The home is the centre of the trimmed piece, and the size is its share of the canvas. On a
    // canvas of 1000, a piece at x = 100 and 200 wide has its centre at 200, which gives a home x
    // of -0.3 and a width of 0.2.
    pieces.push_back(
        {{"sprite", sprite},
         {"home", Normalised(piece.rect.x + piece.rect.width / 2.0, piece.rect.y + piece.rect.height / 2.0)},
         {"size",
          {static_cast<double>(piece.rect.width) / kCanvas,
           static_cast<double>(piece.rect.height) / kCanvas}}});
  }
  ok = ManifestWriter::WriteJson(outRoot / P::Jigsaw(t, l), {{"pieces", pieces}}) && ok;
  written->push_back(P::Jigsaw(t, l));

  for (const StickerSource& sticker : level.stickers) {
    fs::path propFile = contentRoot / "art/stickers" / (sticker.prop + ".svg");
    std::string propSource = Catalogue::SourceName(contentRoot, propFile);
    std::optional<SvgDocument> prop = SvgDocument::Load(propFile, &loadError);
    if (!prop) return Fail("sticker " + sticker.name + ": " + propSource + ": " + loadError);
    auto place = props.find(sticker.prop);
    // A prop without an entry of its own takes the "default" entry, and without that the initial
    // values of PropPlacement.
    if (place == props.end()) place = props.find("default");
    std::optional<Image> image = PoseSticker(happySvg, source, prop->Text(), propSource, sticker,
                                             place == props.end() ? PropPlacement{} : place->second);
    if (!image) return false;
    save(P::StickerSprite(t, sticker.name), *image);
  }
  if (level.usesOwnCreature) {
    std::optional<Image> answer = SvgRenderer::Render(normalSvg, source, kAnswer, kAnswer);
    if (!answer) return false;
    save(P::CreatureAnswerSprite(t, l), *answer);
  }
  // Failed writes surface here, after the remaining files have been tried.
  return ok;
}

}  // namespace content_build
