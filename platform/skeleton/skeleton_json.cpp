/*
 * Turns a parsed JSON document into SkeletonData, or into one line that names the first fault and
 * its place. Element wraps a JSON object together with its path and checks members as they are
 * taken; Reader walks the sections and fills its own SkeletonData. The sections build on each
 * other: slots look up bones, skins look up slots and atlas regions, and animations look up all
 * but the atlas. A fault at any depth throws, and the read at the end turns it into a failed
 * Result.
 */
#include "platform/skeleton/skeleton_json.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/render/sprite.h"

namespace skeleton {
namespace {

using nlohmann::json;
constexpr std::string_view kFormat = "pimbo-skeleton";

// The first fault ends the read: thrown inside the reader only and caught in Read, so a
// caller never sees an exception nor a half-read skeleton.
struct Fault {
  // The place in the document, such as bones[2]/parent; empty for the top object itself.
  std::string path;
  std::string message;
};

std::string Quote(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Keeps messages short: a text over 40 characters is cut to 37 plus three dots, so 40 is the
// longest shown.
std::string Shown(const json& value) {
  std::string text = value.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// The top object's path is empty, so its members get no leading slash: "bones", then
// "bones[2]/parent" further down.
std::string Child(const std::string& path, std::string_view member) {
  return path.empty() ? std::string(member) : path + "/" + std::string(member);
}

std::string Index(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Being noreturn, it lets callers go on as if the check had passed, and lets ReadCurve end without
// a return.
[[noreturn]] void Fail(const std::string& path, std::string message) {
  throw Fault{path, std::move(message)};
}

/// One JSON object being read at a path: its members by kind, every one checked.
class Element {
 public:
  // Holds a reference to the JSON value, not a copy, so the document must outlive the element.
  // Every later member lookup relies on the object check made here.
  Element(const json& value_, std::string path_) : value(value_), path(std::move(path_)) {
    if (!value.is_object()) Fail(path, "should be an object, found " + Shown(value));
  }

  const std::string& Path() const { return path; }
  std::string PathOf(std::string_view member) const { return Child(path, member); }

  /// Faults on any member not in the list: a misspelt name would otherwise be ignored.
  void Only(std::initializer_list<std::string_view> members) const {
    for (const auto& item : value.items()) {
      if (std::find(members.begin(), members.end(), item.key()) == members.end())
        Fail(path, "unknown member " + Quote(item.key()));
    }
  }

  /// The members in name order.
  std::vector<std::pair<std::string, const json*>> Members() const {
    // The pointers lead into the document itself and hold as long as it is not changed.
    std::vector<std::pair<std::string, const json*>> members;
    for (const auto& item : value.items()) members.emplace_back(item.key(), &item.value());
    return members;
  }

  // A member set to null counts as absent: an optional one then takes its fallback, and a required
  // one faults as missing. Only still checks its name.
  const json* Find(std::string_view member) const {
    auto found = value.find(member);
    return found == value.end() || found->is_null() ? nullptr : &*found;
  }
  const json& Require(std::string_view member) const {
    const json* found = Find(member);
    if (found == nullptr) Fail(path, "missing " + Quote(member));
    return *found;
  }

  // The fallback stands in for an absent member, not for a bad one: "x": "12" faults instead of
  // reading as the fallback.
  float Number(std::string_view member, float fallback) const {
    const json* found = Find(member);
    return found == nullptr ? fallback : AsNumber(*found, PathOf(member));
  }
  float RequiredNumber(std::string_view member) const { return AsNumber(Require(member), PathOf(member)); }
  std::string String(std::string_view member, std::string fallback = {}) const {
    const json* found = Find(member);
    return found == nullptr ? fallback : AsString(*found, PathOf(member));
  }
  std::string RequiredString(std::string_view member) const {
    return AsString(Require(member), PathOf(member));
  }
  engine::Color Color(std::string_view member, engine::Color fallback) const {
    const json* found = Find(member);
    return found == nullptr ? fallback : AsColor(*found, PathOf(member));
  }

  static float AsNumber(const json& value, const std::string& path) {
    if (!value.is_number()) Fail(path, "should be a number, found " + Shown(value));
    return value.get<float>();
  }
  static std::string AsString(const json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, "should be a string, found " + Shown(value));
    return value.get<std::string>();
  }
  static engine::Color AsColor(const json& value, const std::string& path) {
    bool ok = value.is_array() && value.size() == 4;
    // `ok` stops the loop at the first bad entry and keeps a value that is not a four-element
    // array from being indexed. [1, 1, 1] fails on its size, [255, 0, 0, 1] on its range.
    for (size_t i = 0; ok && i < 4; ++i) ok = value[i].is_number() && value[i] >= 0 && value[i] <= 1;
    if (!ok) Fail(path, "should be [r, g, b, a], each from 0 to 1, found " + Shown(value));
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
  }
  // Hands back the same reference, so the check can stand inside the call that uses the array.
  static const json& AsArray(const json& value, const std::string& path) {
    if (!value.is_array()) Fail(path, "should be an array, found " + Shown(value));
    return value;
  }

 private:
  const json& value;
  std::string path;
};

// Serves one document: Read moves the finished data out, and the atlas and names gathered on the
// way belong to that document.
class Reader {
 public:
  // The loader is kept by reference and must outlive the reader.
  explicit Reader(const SkeletonJson::SpriteLoader& loadSprite_) : loadSprite(loadSprite_) {}

  SkeletonData Read(const json& root) {
    Element top(root, "");
    top.Only({"format", "version", "atlas", "bones", "slots", "skins", "animations"});
    ReadHeader(top);
    // Comes before the skins, whose attachments may name atlas regions.
    if (const json* atlas = top.Find("atlas")) ReadAtlas(Element(*atlas, "atlas"));
    ReadBones(Element::AsArray(top.Require("bones"), "bones"));
    if (const json* slots = top.Find("slots")) ReadSlots(Element::AsArray(*slots, "slots"));
    if (const json* skins = top.Find("skins")) ReadSkins(Element(*skins, "skins"));
    // Slots name their setup attachments before any skin has been read, so those names can be
    // checked only now.
    CheckSetupAttachments();
    if (const json* animations = top.Find("animations")) ReadAnimations(Element(*animations, "animations"));
    // `data` is a member, so without the move the return would copy the whole skeleton.
    return std::move(data);
  }

 private:
  // Runs before any section is read, so a document of another version is turned away for its
  // version and not for some detail inside a section.
  void ReadHeader(const Element& top) {
    std::string format = top.RequiredString("format");
    if (format != kFormat) Fail("format", "should be " + Quote(kFormat) + ", found " + Quote(format));
    const json& version = top.Require("version");
    // A float such as 1.0 is refused too, since the JSON library keeps it apart from integers.
    if (!version.is_number_integer()) Fail("version", "should be an integer, found " + Shown(version));
    if (version.get<int>() != SkeletonJson::kVersion)
      Fail("version", "version " + std::to_string(version.get<int>()) +
                          " is not supported (this reader knows " + std::to_string(SkeletonJson::kVersion) +
                          ")");
  }

  void ReadAtlas(const Element& atlas) {
    atlas.Only({"image", "regions"});
    std::string image = atlas.RequiredString("image");
    atlasSprite = loadSprite(image);
    // Faults even if no attachment uses the atlas.
    if (atlasSprite == nullptr) Fail(atlas.PathOf("image"), Quote(image) + " is not a picture that loads");
    Element regions(atlas.Require("regions"), atlas.PathOf("regions"));
    engine::Vec2 size = atlasSprite->PixelSize();
    for (const auto& [name, value] : regions.Members()) {
      std::string path = regions.PathOf(name);
      bool ok = value->is_array() && value->size() == 4;
      // Zero passes here for all four numbers; the next check refuses an empty width or height.
      for (size_t i = 0; ok && i < 4; ++i) ok = (*value)[i].is_number() && (*value)[i] >= 0;
      if (!ok) Fail(path, "should be [x, y, width, height] in pixels, found " + Shown(*value));
      engine::Rect r{(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>(),
                     (*value)[3].get<float>()};
      // Touching the edge is allowed. On a 256 x 128 picture [192, 0, 64, 32] ends at 256 and
      // passes, while [200, 0, 64, 32] ends at 264 and faults.
      if (r.width <= 0 || r.height <= 0 || r.xMax() > size.x || r.yMax() > size.y)
        Fail(path, "lies outside the " + std::to_string(static_cast<int>(size.x)) + " x " +
                       std::to_string(static_cast<int>(size.y)) + " atlas picture or is empty");
      atlasRegions[name] = r;
    }
  }

  void ReadBones(const json& bones) {
    if (bones.empty()) Fail("bones", "needs at least the root bone");
    for (size_t i = 0; i < bones.size(); ++i) {
      Element bone(bones[i], Index("bones", i));
      bone.Only({"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
      BoneData made;
      made.name = bone.RequiredString("name");
      // Parents, slots and timelines refer to bones by name, and a lookup would never reach a
      // second bone of the same name.
      if (data.FindBone(made.name) >= 0)
        Fail(bone.PathOf("name"), "a second bone called " + Quote(made.name));
      std::string parent = bone.String("parent");
      // An absent parent and an empty one read the same, so the position in the list decides: the
      // first bone must have none, the others must have one.
      if (i == 0 && !parent.empty())
        Fail(bone.PathOf("parent"), "the first bone is the root and has no parent");
      if (i > 0 && parent.empty()) Fail(bone.Path(), "missing \"parent\" (only the first bone is a root)");
      if (!parent.empty()) {
        // `data.bones` holds just the bones before this one, so a bone naming itself or a later
        // one faults. That rules out cycles and gives the parents-first order that
        // Skeleton::UpdateWorldTransform needs.
        made.parent = data.FindBone(parent);
        if (made.parent < 0) Fail(bone.PathOf("parent"), Quote(parent) + " names no bone listed before it");
      }
      made.position = {bone.Number("x", 0), bone.Number("y", 0)};
      made.rotation = bone.Number("rotation", 0);
      // Scale falls back to 1, not 0, which would collapse the bone and its children to a point.
      made.scale = {bone.Number("scaleX", 1), bone.Number("scaleY", 1)};
      data.bones.push_back(std::move(made));
    }
  }

  // Keeps the document's order, which is the draw order. A slot's index here is also the number
  // that skin entries and timelines store.
  void ReadSlots(const json& slots) {
    for (size_t i = 0; i < slots.size(); ++i) {
      Element slot(slots[i], Index("slots", i));
      slot.Only({"name", "bone", "color", "attachment"});
      SlotData made;
      made.name = slot.RequiredString("name");
      if (data.FindSlot(made.name) >= 0)
        Fail(slot.PathOf("name"), "a second slot called " + Quote(made.name));
      std::string bone = slot.RequiredString("bone");
      made.bone = data.FindBone(bone);
      if (made.bone < 0) Fail(slot.PathOf("bone"), Quote(bone) + " names no bone");
      made.color = slot.Color("color", engine::Color::White());
      // Stored unchecked for now; CheckSetupAttachments looks for it once the skins are there.
      made.attachment = slot.String("attachment");
      data.slots.push_back(std::move(made));
    }
  }

  void ReadSkins(const Element& skins) {
    // Skin, slot and attachment names are keys of JSON objects, so they need no check for
    // duplicates as bones and slots do.
    for (const auto& [skinName, skinValue] : skins.Members()) {
      Element skinElement(*skinValue, skins.PathOf(skinName));
      Skin skin;
      skin.name = skinName;
      for (const auto& [slotName, slotValue] : skinElement.Members()) {
        Element slotElement(*slotValue, skinElement.PathOf(slotName));
        int slot = data.FindSlot(slotName);
        if (slot < 0) Fail(slotElement.Path(), Quote(slotName) + " names no slot");
        for (const auto& [attachmentName, attachmentValue] : slotElement.Members()) {
          Element attachment(*attachmentValue, slotElement.PathOf(attachmentName));
          // All slots of a skin share one flat list, and Skin::Find tells entries apart by slot
          // and name. The same attachment name may thus stand for different pictures in two slots.
          skin.entries.push_back({slot, ReadAttachment(attachment, attachmentName)});
        }
      }
      data.skins.push_back(std::move(skin));
    }
  }

  RegionAttachment ReadAttachment(const Element& element, const std::string& name) {
    element.Only({"region", "sprite", "x", "y", "rotation", "scaleX", "scaleY", "width", "height", "color"});
    RegionAttachment attachment;
    attachment.name = name;
    const json* region = element.Find("region");
    const json* sprite = element.Find("sprite");
    // True when both are given or both are missing, so just one of them gets through.
    if ((region == nullptr) == (sprite == nullptr))
      Fail(element.Path(), "needs either \"region\" (of the atlas) or \"sprite\" (a picture file)");
    engine::Rect local;
    if (region != nullptr) {
      std::string regionName = Element::AsString(*region, element.PathOf("region"));
      // Checked ahead of the region lookup, which would otherwise blame the region's name when the
      // atlas itself is absent.
      if (atlasSprite == nullptr)
        Fail(element.PathOf("region"), "names a region, but the file has no \"atlas\"");
      auto found = atlasRegions.find(regionName);
      if (found == atlasRegions.end())
        Fail(element.PathOf("region"), Quote(regionName) + " is not a region of the atlas");
      attachment.sprite = atlasSprite;
      const engine::Rect& pixels = found->second;
      // Region pixels count from the atlas picture's corner, but that picture may sit inside a
      // larger texture. With textureRect at (100, 50), region [10, 20, 30, 40] becomes source
      // (110, 70, 30, 40).
      attachment.source = {atlasSprite->textureRect.x + pixels.x, atlasSprite->textureRect.y + pixels.y,
                           pixels.width, pixels.height};
      // Without a size, one pixel becomes one skeleton unit. The rectangle is centred on the
      // attachment's origin: 64 x 32 gives (-32, -16, 64, 32).
      float w = element.Number("width", pixels.width), h = element.Number("height", pixels.height);
      local = {-w / 2, -h / 2, w, h};
    } else {
      std::string path = Element::AsString(*sprite, element.PathOf("sprite"));
      attachment.sprite = loadSprite(path);
      if (attachment.sprite == nullptr)
        Fail(element.PathOf("sprite"), Quote(path) + " is not a picture that loads");
      // Width and height mean the sprite's whole canvas, trimmed margins included, while `source`
      // covers only the pixels kept. SpritePiece shrinks the target rectangle to match.
      local = SpritePiece(*attachment.sprite, element.Number("width", attachment.sprite->canvasSize.x),
                          element.Number("height", attachment.sprite->canvasSize.y));
      attachment.source = attachment.sprite->textureRect;
    }
    // Tested on the finished rectangle, so it covers given and default sizes in both branches.
    if (local.width <= 0 || local.height <= 0)
      Fail(element.Path(), "\"width\" and \"height\" must be positive");
    attachment.local = local;
    // Scale is not checked for sign, so a mirrored picture is made with a negative scaleX rather
    // than a negative width.
    attachment.offset = engine::Affine2::Compose({element.Number("x", 0), element.Number("y", 0)},
                                                 element.Number("rotation", 0),
                                                 {element.Number("scaleX", 1), element.Number("scaleY", 1)});
    attachment.color = element.Color("color", engine::Color::White());
    return attachment;
  }

  /// Where a trimmed sprite's pixels land when its whole canvas is drawn w x h about its centre.
  static engine::Rect SpritePiece(const engine::Sprite& sprite, float w, float h) {
    engine::Vec2 canvas = sprite.canvasSize;
    // With no canvas size there is nothing to measure the trim against, and the divisions below
    // would be by zero; the pixels then fill the whole rectangle.
    if (canvas.x <= 0 || canvas.y <= 0) return {-w / 2, -h / 2, w, h};
    float x0 = sprite.offset.x / canvas.x;
    // `offset` counts down from the canvas's top, while `local` has y up, so the piece's top edge
    // is flipped here.
    float y1 = 1 - sprite.offset.y / canvas.y;
    float fw = sprite.textureRect.width / canvas.x, fh = sprite.textureRect.height / canvas.y;
    // Canvas 100 x 50, offset (10, 5) and pixels 40 x 20, drawn 200 x 100: x0 is 0.1, y1 0.9, fw
    // and fh 0.4. The piece is (-80, 0, 80, 40), its top at 40, a tenth of the height below the
    // canvas's top at 50.
    return {-w / 2 + x0 * w, -h / 2 + (y1 - fh) * h, fw * w, fh * h};
  }

  void CheckSetupAttachments() {
    for (size_t i = 0; i < data.slots.size(); ++i) {
      const SlotData& slot = data.slots[i];
      if (slot.attachment.empty()) continue;
      // One skin holding the name is enough. With another skin set, the slot may still come up
      // empty, which Skeleton shows as a null attachment.
      bool found = std::any_of(data.skins.begin(), data.skins.end(), [&](const Skin& skin) {
        return skin.Find(static_cast<int>(i), slot.attachment) != nullptr;
      });
      if (!found)
        Fail(Index("slots", i) + "/attachment",
             Quote(slot.attachment) + " is in no skin of slot " + Quote(slot.name));
    }
  }

  void ReadAnimations(const Element& animations) {
    for (const auto& [name, value] : animations.Members()) {
      Element element(*value, animations.PathOf(name));
      element.Only({"duration", "bones", "slots"});
      Animation animation;
      animation.name = name;
      if (const json* bones = element.Find("bones"))
        ReadBoneTimelines(Element(*bones, element.PathOf("bones")), animation);
      if (const json* slots = element.Find("slots"))
        ReadSlotTimelines(Element(*slots, element.PathOf("slots")), animation);
      // Taken after both kinds of timeline are read, as it needs their keys.
      float last = animation.LastKeyTime();
      animation.duration = element.Number("duration", last);
      // With the last key at 2.5 s, a duration of 2 faults and 3 is kept; leaving it out gives
      // 2.5.
      if (animation.duration < last)
        Fail(element.PathOf("duration"),
             "ends at " + Number(animation.duration) + " s, before the last key at " + Number(last) + " s");
      data.animations.push_back(std::move(animation));
    }
  }

  void ReadBoneTimelines(const Element& bones, Animation& animation) {
    for (const auto& [boneName, value] : bones.Members()) {
      Element element(*value, bones.PathOf(boneName));
      int bone = data.FindBone(boneName);
      if (bone < 0) Fail(element.Path(), Quote(boneName) + " names no bone");
      element.Only({"rotate", "translate", "scale"});
      if (const json* keys = element.Find("rotate")) {
        RotateTimeline timeline{bone, {}};
        ReadKeys(*keys, element.PathOf("rotate"), timeline.keys, true, [](const Element& key) {
          key.Only({"time", "angle", "curve"});
          return key.Number("angle", 0);
        });
        animation.rotations.push_back(std::move(timeline));
      }
      // Translate and scale keys have the same shape and differ in the value of a missing axis and
      // in the list they go to. A scale key with just "x": 2 becomes (2, 1), a translate key (2,
      // 0).
      for (auto [member, fallback, into] : {std::tuple{"translate", 0.0f, &animation.translations},
                                            std::tuple{"scale", 1.0f, &animation.scales}}) {
        const json* keys = element.Find(member);
        if (keys == nullptr) continue;
        Vec2Timeline timeline{bone, {}};
        // The capture copies `fallback` into a variable of its own, because C++17 lambdas cannot
        // capture a structured binding directly.
        ReadKeys(*keys, element.PathOf(member), timeline.keys, true,
                 [fallback = fallback](const Element& key) {
                   key.Only({"time", "x", "y", "curve"});
                   return engine::Vec2{key.Number("x", fallback), key.Number("y", fallback)};
                 });
        into->push_back(std::move(timeline));
      }
    }
  }

  void ReadSlotTimelines(const Element& slots, Animation& animation) {
    for (const auto& [slotName, value] : slots.Members()) {
      Element element(*value, slots.PathOf(slotName));
      int slot = data.FindSlot(slotName);
      if (slot < 0) Fail(element.Path(), Quote(slotName) + " names no slot");
      element.Only({"attachment", "color"});
      if (const json* keys = element.Find("attachment")) {
        AttachmentTimeline timeline{slot, {}};
        // Names cannot be blended, so these keys are read as not curved and a "curve" member
        // faults as unknown.
        ReadKeys(*keys, element.PathOf("attachment"), timeline.keys, false, [&](const Element& key) {
          key.Only({"time", "name"});
          // A missing or empty name is valid and means that the slot shows nothing from this key
          // on.
          std::string name = key.String("name");
          bool known =
              name.empty() || std::any_of(data.skins.begin(), data.skins.end(),
                                          [&](const Skin& skin) { return skin.Find(slot, name) != nullptr; });
          if (!known) Fail(key.PathOf("name"), Quote(name) + " is in no skin of slot " + Quote(slotName));
          return name;
        });
        animation.attachments.push_back(std::move(timeline));
      }
      if (const json* keys = element.Find("color")) {
        ColorTimeline timeline{slot, {}};
        ReadKeys(*keys, element.PathOf("color"), timeline.keys, true, [](const Element& key) {
          key.Only({"time", "color", "curve"});
          return key.Color("color", engine::Color::White());
        });
        animation.colors.push_back(std::move(timeline));
      }
    }
  }

  template <typename V, typename ReadValue>
  void ReadKeys(const json& value, const std::string& path, std::vector<Key<V>>& keys, bool curved,
                ReadValue readValue) {
    // Shared by the timelines above. `readValue` takes the key's value and also lists the members
    // a key of its kind may have; time, order and curve are handled here.
    const json& list = Element::AsArray(value, path);
    if (list.empty()) Fail(path, "needs at least one key");
    for (size_t i = 0; i < list.size(); ++i) {
      Element element(list[i], Index(path, i));
      Key<V> key;
      // Runs before the time is read, so a misspelt "time" is reported as an unknown member, not
      // as a missing one.
      key.value = readValue(element);
      key.time = element.RequiredNumber("time");
      if (key.time < 0) Fail(element.PathOf("time"), "must not be negative");
      // Keys are not sorted, so the document must list them in time order. Equal times pass: 0,
      // 0.5, 0.5 is accepted, 0, 0.5, 0.4 faults at the third key.
      if (!keys.empty() && key.time < keys.back().time)
        Fail(element.PathOf("time"),
             Number(key.time) + " s comes before the key ahead of it (" + Number(keys.back().time) + " s)");
      key.curve = curved ? ReadCurve(element) : Curve::Stepped();
      keys.push_back(std::move(key));
    }
  }

  // Another word, or an array of the wrong size or content, falls through to the one message at
  // the end.
  static Curve ReadCurve(const Element& key) {
    const json* curve = key.Find("curve");
    if (curve == nullptr) return Curve::Linear();
    std::string path = key.PathOf("curve");
    if (curve->is_string()) {
      if (*curve == "linear") return Curve::Linear();
      if (*curve == "stepped") return Curve::Stepped();
    } else if (curve->is_array() && curve->size() == 4) {
      bool numbers = std::all_of(curve->begin(), curve->end(), [](const json& v) { return v.is_number(); });
      if (numbers) {
        float x1 = (*curve)[0].get<float>(), y1 = (*curve)[1].get<float>();
        float x2 = (*curve)[2].get<float>(), y2 = (*curve)[3].get<float>();
        // Curve::SolveX needs x to grow along the curve, which this range ensures. The y values
        // are left free, so a curve may overshoot: y2 may be 1.5.
        if (x1 < 0 || x1 > 1 || x2 < 0 || x2 > 1) Fail(path, "the control points' x must lie from 0 to 1");
        return Curve::Bezier(x1, y1, x2, y2);
      }
    }
    Fail(path, "should be \"linear\", \"stepped\" or [x1, y1, x2, y2], found " + Shown(*curve));
  }

  static std::string Number(float value) {
    std::string text = std::to_string(value);
    // std::to_string writes six decimals, so 0.5 comes as 0.500000 and is cut to 0.5. The decimal
    // point stops the cut, so 10.000000 becomes 10. and then 10, not 1.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }

  const SkeletonJson::SpriteLoader& loadSprite;
  SkeletonData data;
  // Null means the document has no atlas, which is how ReadAttachment tells. The reader does not
  // own the sprite.
  engine::Sprite* atlasSprite = nullptr;
  std::map<std::string, engine::Rect> atlasRegions;  // pixels of the atlas picture
};

}  // namespace

Result<SkeletonData> SkeletonJson::Read(const json& json, std::string_view source,
                                        const SpriteLoader& loadSprite) {
  try {
    // The reader is a temporary: when a fault is thrown, it goes away with whatever it had filled
    // so far.
    return Reader(loadSprite).Read(json);
  } catch (const Fault& fault) {
    // Source hero.json, path bones[1] and message m give "hero.json: bones[1]: m"; an empty source
    // or path drops out along with its colon.
    std::string line = source.empty() ? "" : std::string(source) + ": ";
    line += fault.path.empty() ? fault.message : fault.path + ": " + fault.message;
    return Result<SkeletonData>::Failure(std::move(line));
  }
}

}  // namespace skeleton
