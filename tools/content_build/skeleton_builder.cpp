/*
 * Turns an authored JSON description and the SVG drawing it names into one atlas picture and a
 * skeleton JSON. Build first places each bone's joint, then renders each slot's group alone on a
 * canvas of the full drawing, trims it and measures its centre against its bone's joint. Pack then
 * gives the trimmed pieces their atlas places, and the two files are written last. Joints stay
 * absolute, in skeleton units, until an offset is written, so the bones must be worked through
 * before the slots.
 */
#include "tools/content_build/skeleton_builder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "platform/engine/core/log.h"
#include "tools/content_build/catalogue.h"
#include "tools/content_build/content_paths.h"
#include "tools/content_build/manifest_writer.h"
#include "tools/content_build/svg_renderer.h"

namespace content_build {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Empty pixels kept between neighbouring regions, so that filtered sampling at the edge of one
// does not blend in the next.
constexpr int kPadding = 2;
constexpr int kSkeletonFormatVersion = 1;

// Keeps two decimals in the written JSON: 12.3456 becomes 12.35.
double Round(double value) {
  return std::round(value * 100) / 100;
}

}  // namespace

// The name is taken from the member `description`, which the header declares before `name` and
// which is therefore already set; the parameter has been moved from by then. "Fox.json" gives
// "Fox".
SkeletonBuilder::SkeletonBuilder(fs::path source_, fs::path out_, fs::path description_)
    : source(std::move(source_)),
      out(std::move(out_)),
      description(std::move(description_)),
      name(description.stem().string()) {}

// Returns false so that a bool method can log and leave in one statement; methods that return an
// optional ignore the result and return nullopt themselves.
bool SkeletonBuilder::Fail(const std::string& where, const std::string& what) const {
  std::string place = Catalogue::SourceName(source, description);
  engine::Log::Error("content build: " + place + ": " + (where.empty() ? "" : where + ": ") + what);
  return false;
}

std::optional<ordered_json> SkeletonBuilder::ReadDescription() const {
  std::ifstream in(description);
  // With exceptions turned off, a syntax error gives a discarded value instead of throwing. A file
  // that cannot be opened ends up the same way, as empty input.
  ordered_json value = ordered_json::parse(in, nullptr, false);
  if (value.is_discarded() || !value.is_object()) {
    Fail("", "not a JSON object (syntax error?)");
    return std::nullopt;
  }
  return value;
}

// Parses the description by itself and logs nothing, so a broken one still yields its own path;
// Build is where the error gets reported. The object check must come first because value() throws
// on other JSON types.
std::vector<fs::path> SkeletonBuilder::Inputs() const {
  std::vector<fs::path> inputs{description};
  std::ifstream in(description);
  ordered_json value = ordered_json::parse(in, nullptr, false);
  if (value.is_object() && value.value("svg", ordered_json()).is_string())
    inputs.push_back(source / "art" / value["svg"].get<std::string>());
  return inputs;
}

// The result is in drawing units for both forms of pivot, and the caller converts it. Failures are
// logged here, so Build only has to return.
std::optional<engine::Vec2> SkeletonBuilder::Joint(const SvgDocument& svg, const ordered_json& bone,
                                                   const std::string& where) const {
  const ordered_json pivot = bone.value("pivot", ordered_json());
  if (pivot.is_string()) {
    std::optional<engine::Vec2> found = svg.Pivot(pivot.get<std::string>());
    if (!found) Fail(where, "group \"" + pivot.get<std::string>() + "\" has no data-pivot in the drawing");
    return found;
  }
  if (pivot.is_array() && pivot.size() == 2 && pivot[0].is_number() && pivot[1].is_number())
    return engine::Vec2{pivot[0].get<float>(), pivot[1].get<float>()};
  Fail(where, "\"pivot\" must name a group with a data-pivot or be [x, y] in drawing units");
  return std::nullopt;
}

// Fills rows from the top, tallest regions first, and stores each place in the region itself.
// Pieces of 60x40, 30x20 and 30x50 get a width of 79: the 30x50 goes to (0, 0), the 60x40 no
// longer fits beside it and goes to (0, 52), the 30x20 goes to (0, 94), and the height is 114.
std::pair<int, int> SkeletonBuilder::Pack(std::vector<Region>& regions) {
  double area = 0;
  int widest = 0;
  for (const Region& r : regions) {
    area += static_cast<double>(r.picture.rect.width + kPadding) * (r.picture.rect.height + kPadding);
    widest = std::max(widest, r.picture.rect.width + kPadding);
  }
  // A quarter more than the padded area allows for gaps in the rows and aims at a roughly square
  // picture. The widest region sets the lower limit, so a region at the start of a row fits.
  int width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area * 1.25))));
  std::vector<Region*> order;
  for (Region& r : regions) order.push_back(&r);
  // Pointers are sorted rather than the regions, which stay in slot order for the caller. The
  // stable sort keeps equal heights in slot order too, so the same input packs the same way.
  std::stable_sort(order.begin(), order.end(), [](const Region* a, const Region* b) {
    return a->picture.rect.height > b->picture.rect.height;
  });
  int x = 0, y = 0, rowHeight = 0;
  for (Region* r : order) {
    // Padding is left out of this test, since the last region of a row may end exactly at the
    // edge.
    if (x + r->picture.rect.width > width) {
      x = 0;
      y += rowHeight + kPadding;
      rowHeight = 0;
    }
    r->atlasX = x;
    r->atlasY = y;
    x += r->picture.rect.width + kPadding;
    rowHeight = std::max(rowHeight, r->picture.rect.height);
  }
  return {width, y + rowHeight};
}

// Stops at the first problem, before either file is written, because both writes come at the end.
bool SkeletonBuilder::Build(std::vector<std::string>* written) const {
  std::optional<ordered_json> read = ReadDescription();
  if (!read) return false;
  const ordered_json& d = *read;
  if (!d.value("svg", ordered_json()).is_string())
    return Fail("", "\"svg\" must name the drawing under art/");
  fs::path svgFile = source / "art" / d["svg"].get<std::string>();
  std::string error;
  std::optional<SvgDocument> svg = SvgDocument::Load(svgFile, &error);
  if (!svg) return Fail("svg", Catalogue::SourceName(source, svgFile) + ": " + error);
  std::optional<engine::Rect> box = svg->ViewBox();
  if (!box) return Fail("svg", "the drawing needs a viewBox");
  const ordered_json origin = d.value("origin", ordered_json());
  if (!origin.is_array() || origin.size() != 2) return Fail("origin", "must be [x, y] in drawing units");
  const engine::Vec2 o{origin[0].get<float>(), origin[1].get<float>()};
  const double scale = d.value("scale", 1.0);
  // Skeleton units are pixels of the region pictures, y up, from the origin.
  auto toSkeleton = [&](engine::Vec2 p) {
    // With the origin at (100, 200) and a scale of 2, the drawing point (110, 180) becomes (20,
    // 40).
    return engine::Vec2{static_cast<float>((p.x - o.x) * scale), static_cast<float>((o.y - p.y) * scale)};
  };

  const ordered_json bones = d.value("bones", ordered_json::array());
  const ordered_json slots = d.value("slots", ordered_json::array());
  if (!bones.is_array() || bones.empty() || !slots.is_array())
    return Fail("", "needs \"bones\" (the first the root) and \"slots\" in draw order");
  std::map<std::string, engine::Vec2> joints;
  ordered_json outBones = ordered_json::array();
  for (size_t i = 0; i < bones.size(); ++i) {
    std::string where = "bones[" + std::to_string(i) + "]";
    const ordered_json& bone = bones[i];
    std::string boneName = bone.value("name", "");
    if (boneName.empty()) return Fail(where, "needs a \"name\"");
    ordered_json made = {{"name", boneName}};
    // The root sits at the origin, which is (0, 0) in skeleton units, so it needs no pivot and is
    // written without parent, x or y.
    engine::Vec2 joint = toSkeleton(o);
    if (i > 0) {
      std::string parent = bone.value("parent", "");
      // Only bones already handled are in `joints`, so this refuses forward references and cycles
      // as well as unknown names. A missing parent reads as "", which no bone can be called.
      if (!joints.contains(parent)) return Fail(where, "\"parent\" must name a bone listed before it");
      std::optional<engine::Vec2> at = Joint(*svg, bone, where);
      if (!at) return false;
      joint = toSkeleton(*at);
      made["parent"] = parent;
      // Both joints are taken as drawn, without any setup rotation. Rounding touches only the
      // written offset; `joints` keeps the exact positions for later bones and slots.
      made["x"] = Round(joint.x - joints[parent].x);
      made["y"] = Round(joint.y - joints[parent].y);
    }
    // A setup rotation turns the bone and everything it carries about its joint, as drawn.
    if (bone.contains("rotation")) made["rotation"] = bone["rotation"];
    joints[boneName] = joint;
    outBones.push_back(made);
  }

  std::vector<std::string> hidden = svg->HiddenIds();
  std::vector<Region> regions;
  ordered_json outSlots = ordered_json::array();
  ordered_json skin = ordered_json::object();
  // Every slot is rendered at this full size, so pixel positions in the pieces share one frame. A
  // 200x100 viewBox at scale 1.5 gives 300x150.
  int width = std::max(1, static_cast<int>(std::lround(box->width * scale)));
  int height = std::max(1, static_cast<int>(std::lround(box->height * scale)));
  for (size_t i = 0; i < slots.size(); ++i) {
    std::string where = "slots[" + std::to_string(i) + "]";
    std::string slotName = slots[i].value("name", "");
    std::string bone = slots[i].value("bone", "");
    std::string group = slots[i].value("group", slotName);
    if (slotName.empty() || !joints.contains(bone))
      return Fail(where, "needs a \"name\" and a \"bone\" listed in bones");
    if (!svg->Has(group)) return Fail(where, "the drawing has no group \"" + group + "\"");
    // The group alone: every other slot's group hidden, this one shown even if hidden as drawn.
    SvgDocument alone = *svg;
    // The slot's own group is in this list too, so it must be shown after the loop; the later call
    // wins. A group nested in another slot's group disappears along with it and is refused below
    // as drawing nothing.
    for (const ordered_json& other : slots)
      alone.SetVisible(other.value("group", other.value("name", "")), false);
    alone.SetVisible(group, true);
    std::optional<Image> canvas =
        SvgRenderer::Render(alone.Render(), Catalogue::SourceName(source, svgFile), width, height);
    if (!canvas) return false;
    // This must be tested before Trim, which turns an empty canvas into a one-pixel picture.
    if (canvas->OpaqueBounds().Empty()) return Fail(where, "group \"" + group + "\" draws nothing");
    TrimmedSprite piece = SpriteFile::Trim(*canvas);
    // Goes back from canvas pixels to drawing units: with the viewBox starting at x 10 and a scale
    // of 2, a piece at pixel 40 that is 20 wide has its centre at 10 + 50 / 2 = 35. Dividing by
    // 2.0 keeps the half pixel of an odd size.
    engine::Vec2 centre{box->x + static_cast<float>((piece.rect.x + piece.rect.width / 2.0) / scale),
                        box->y + static_cast<float>((piece.rect.y + piece.rect.height / 2.0) / scale)};
    engine::Vec2 at = toSkeleton(centre);
    ordered_json slot = {{"name", slotName}, {"bone", bone}};
    if (slots[i].contains("color")) slot["color"] = slots[i]["color"];
    // A group hidden in the drawing gives a slot that starts with no attachment, though its region
    // and skin entry are still written.
    if (std::find(hidden.begin(), hidden.end(), group) == hidden.end()) slot["attachment"] = slotName;
    outSlots.push_back(slot);
    // Slot, attachment and region share one name, which is what ties the three parts of the JSON
    // together. The position is that of the picture's centre, relative to the bone's joint.
    skin[slotName][slotName] = {
        {"region", slotName}, {"x", Round(at.x - joints[bone].x)}, {"y", Round(at.y - joints[bone].y)}};
    regions.push_back({slotName, std::move(piece)});
  }

  auto [atlasWidth, atlasHeight] = Pack(regions);
  Image atlas(atlasWidth, atlasHeight);
  cairo_t* cr = cairo_create(atlas.Surface());
  ordered_json outRegions = ordered_json::object();
  for (const Region& r : regions) {
    cairo_set_source_surface(cr, r.picture.picture.Surface(), r.atlasX, r.atlasY);
    cairo_paint(cr);
    outRegions[r.slot] = {r.atlasX, r.atlasY, r.picture.rect.width, r.picture.rect.height};
  }
  cairo_destroy(cr);
  atlas.MarkDirty();

  std::string image = ContentPaths::SkeletonAtlas(name);
  ordered_json skeleton = {{"format", "pimbo-skeleton"},
                           {"version", kSkeletonFormatVersion},
                           {"atlas", {{"image", image}, {"regions", outRegions}}},
                           {"bones", outBones},
                           {"slots", outSlots},
                           {"skins", {{"default", skin}}},
                           {"animations", d.value("animations", ordered_json::object())}};
  // The paths are relative to `out` and are recorded before writing, so they are in the list even
  // when a write fails.
  written->push_back(image);
  written->push_back(ContentPaths::Skeleton(name));
  // The atlas goes first; if it cannot be saved, the JSON that refers to it is not written.
  return SpriteFile::Write(out, image, atlas) &&
         ManifestWriter::WriteJson(out / ContentPaths::Skeleton(name), skeleton);
}

}  // namespace content_build
