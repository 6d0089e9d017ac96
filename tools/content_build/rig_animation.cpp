/*
 * Reads animation clips from JSON and renders single frames of them as SVG text. Parse checks the
 * outer shape and lets ParseFields fill the clip, turning JSON type errors into a message.
 * FrameSvg then takes a copy of the rig, moves each tracked part by the pose PoseAt gives for that
 * frame, and applies the show and hide ranges. PoseAt depends on what parsing establishes: a track
 * has at least one key and its keys are sorted by frame. FrameSvg changes neither clip nor rig, so
 * one frame does not depend on another.
 */
#include "tools/content_build/rig_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace content_build {
namespace {

using nlohmann::json;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// Returns nothing only when the entry is no object or has no numeric "frame". Another field of the
// wrong type makes value() throw, which Parse catches.
std::optional<RigClip::Key> ParseKey(const json& data) {
  if (!data.is_object() || !data.contains("frame") || !data["frame"].is_number()) return std::nullopt;
  RigClip::Key key;
  key.frame = data["frame"].get<double>();
  key.rotate = data.value("rotate", 0.0);
  key.x = data.value("x", 0.0);
  key.y = data.value("y", 0.0);
  // "scale" is the fallback for both axes, and "sx" or "sy" overrides its own: scale 2 with sy 1
  // gives sx 2, sy 1.
  double scale = data.value("scale", 1.0);
  key.sx = data.value("sx", scale);
  key.sy = data.value("sy", scale);
  key.opacity = data.value("opacity", 1.0);
  return key;
}

// Can return false with out partly filled, so the caller has to drop the clip on failure, as
// ParseFields does.
bool ParseRanges(const json& data, std::map<std::string, RigClip::Ranges>& out) {
  if (!data.is_object()) return false;
  for (const auto& [part, ranges] : data.items()) {
    if (!ranges.is_array()) return false;
    for (const json& range : ranges) {
      if (!range.is_array() || range.size() != 2 || !range[0].is_number_integer() ||
          !range[1].is_number_integer()) {
        return false;
      }
      out[part].emplace_back(range[0].get<int>(), range[1].get<int>());
    }
  }
  return true;
}

// Both ends count: [3, 5] covers frames 3, 4 and 5.
bool InRanges(const RigClip::Ranges& ranges, int frame) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [frame](const auto& r) { return frame >= r.first && frame <= r.second; });
}

// Eases in and out of every key, so limbs slow at the ends of a swing.
double Smooth(double t) {
  return t * t * (3 - 2 * t);
}

// SVG applies the list from right to left: the pivot moves to the origin, the part is scaled, then
// rotated, then moved back with the key's offset added. Scaling and turning therefore leave the
// pivot in place; with pivot (100, 50) and x = 5 it ends at (105, 50).
std::string TransformOf(const RigClip::Key& k, engine::Vec2 pivot) {
  return "translate(" + Number(k.x + pivot.x) + " " + Number(k.y + pivot.y) + ") rotate(" + Number(k.rotate) +
         ") scale(" + Number(k.sx) + " " + Number(k.sy) + ") translate(" + Number(-pivot.x) + " " +
         Number(-pivot.y) + ")";
}

}  // namespace

std::optional<RigClip> RigClip::Parse(const std::string& name, const json& data, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "clip " + name + ": " + why;
    return std::nullopt;
  };
  if (!data.is_object()) return fail("must be an object");
  // ParseFields reads values with calls that throw on a wrong type, such as text for "fps".
  // Catching here turns that into the same kind of error as a failed check.
  try {
    return ParseFields(name, data, error);
  } catch (const json::exception& e) {
    return fail(e.what());
  }
}

std::optional<RigClip> RigClip::ParseFields(const std::string& name, const json& data, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "clip " + name + ": " + why;
    return std::nullopt;
  };
  RigClip clip;
  clip.name = name;
  clip.rig = data.value("rig", "");
  if (clip.rig.empty()) return fail("\"rig\" is missing");
  clip.frames = data.value("frames", 1);
  clip.fps = data.value("fps", 16.0);
  if (clip.frames < 1 || clip.fps <= 0) return fail("\"frames\" and \"fps\" must be positive");
  const json view = data.value("view", json::array());
  const json size = data.value("size", json::array());
  const json pivot = data.value("rootPivot", json::array({0, 0}));
  // "view" and "size" default to empty arrays so that leaving them out fails this test, while
  // "rootPivot" defaults to [0, 0] and may be left out.
  if (view.size() != 4 || size.size() != 2 || pivot.size() != 2) {
    return fail("\"view\" [x, y, w, h], \"size\" [w, h] and \"rootPivot\" [x, y] are needed");
  }
  clip.view = {view[0].get<float>(), view[1].get<float>(), view[2].get<float>(), view[3].get<float>()};
  clip.width = size[0].get<int>();
  clip.height = size[1].get<int>();
  clip.rootPivot = {pivot[0].get<float>(), pivot[1].get<float>()};
  const json tracks = data.value("tracks", json::object());
  for (const auto& [part, keys] : tracks.items()) {
    // An empty track is refused because PoseAt reads the first and last key without checking.
    if (!keys.is_array() || keys.empty()) return fail("track " + part + " must be a non-empty array of keys");
    for (const json& entry : keys) {
      std::optional<Key> key = ParseKey(entry);
      if (!key) return fail("track " + part + ": every key needs a \"frame\"");
      clip.tracks[part].push_back(*key);
    }
    // Keys may be listed in any order in the JSON; the binary search in PoseAt needs them
    // ascending.
    std::sort(clip.tracks[part].begin(), clip.tracks[part].end(),
              [](const Key& a, const Key& b) { return a.frame < b.frame; });
  }
  if (!ParseRanges(data.value("show", json::object()), clip.show) ||
      !ParseRanges(data.value("hide", json::object()), clip.hide)) {
    return fail("\"show\"/\"hide\" map parts to lists of [first, last] frames");
  }
  return clip;
}

// Outside the keyed range the nearest end key holds, and a part without a track gets a default
// Key. Between keys the values are eased: from rotate 0 at frame 0 to 40 at frame 8, frame 2 has t
// = 0.25, eased to 0.15625, so 6.25 degrees.
RigClip::Key RigClip::PoseAt(const std::string& part, double frame) const {
  auto track = tracks.find(part);
  if (track == tracks.end()) return {};
  const std::vector<Key>& keys = track->second;
  if (frame <= keys.front().frame) return keys.front();
  if (frame >= keys.back().frame) return keys.back();
  // Finds the first key later than frame. The early returns ensure that it exists and has a key
  // before it, and since a.frame <= frame < b.frame the division below cannot be by zero, even
  // when two keys share a frame.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), frame, [](double f, const Key& k) { return f < k.frame; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  double t = Smooth((frame - a.frame) / (b.frame - a.frame));
  auto mix = [t](double from, double to) { return from + (to - from) * t; };
  // The values are matched to Key's fields by position, so their order has to follow its
  // declaration.
  return {frame,           mix(a.rotate, b.rotate),  mix(a.x, b.x), mix(a.y, b.y), mix(a.sx, b.sx),
          mix(a.sy, b.sy), mix(a.opacity, b.opacity)};
}

std::string RigClip::FrameSvg(const SvgDocument& rig, int frame, std::vector<std::string>* missing) const {
  SvgDocument document = rig;
  document.SetViewBox(view);
  for (const auto& [part, keys] : tracks) {
    Key pose = PoseAt(part, frame);
    // "root" is no part of the drawing but the whole picture, so it turns about the clip's
    // rootPivot and needs no pivot from the rig.
    if (part == "root") {
      document.WrapContent(TransformOf(pose, rootPivot));
      continue;
    }
    // Pivots are read from the untouched rig, not from the copy being changed. A part without one
    // is reported and left unposed, and the rest of the frame is still rendered.
    std::optional<engine::Vec2> pivot = rig.Pivot(part);
    if (!pivot) {
      if (missing) missing->push_back(part);
      continue;
    }
    document.Wrap(part, TransformOf(pose, *pivot), pose.opacity);
  }
  for (const auto& [part, ranges] : show) {
    if (!rig.Has(part) && missing) missing->push_back(part);
    if (InRanges(ranges, frame)) document.SetVisible(part, true);
  }
  // Hide runs after show, so it wins where both cover a frame. Outside its ranges a part gets no
  // visibility call here. A name can enter missing more than once, for instance from a track and
  // from a hide list.
  for (const auto& [part, ranges] : hide) {
    if (!rig.Has(part) && missing) missing->push_back(part);
    if (InRanges(ranges, frame)) document.SetVisible(part, false);
  }
  return document.Render();
}

}  // namespace content_build
