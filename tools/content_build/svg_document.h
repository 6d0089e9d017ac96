#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/math.h"

namespace content_build {

/// An SVG file as text, with just enough structure to find groups by id and to render
/// variants of it: groups shown or hidden, groups wrapped in extra transforms, another viewBox.
class SvgDocument {
 public:
  struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    size_t tagBegin = 0, tagEnd = 0;      // the opening tag, [begin, end)
    size_t closeBegin = 0, closeEnd = 0;  // the closing tag; equal to tagEnd when self-closing
  };

  /// Parses the text; absent (with the reason in *error) when the tags do not nest.
  static std::optional<SvgDocument> Parse(std::string text, std::string* error);
  /// Reads and parses a file; absent (with the reason in *error) when it cannot be read or parsed.
  static std::optional<SvgDocument> Load(const std::filesystem::path& file, std::string* error);

  const std::string& Text() const { return text; }
  bool Has(const std::string& id) const { return byId.contains(id); }
  const Element* Find(const std::string& id) const;
  /// The group's `data-pivot="x y"` joint, in viewBox units.
  std::optional<engine::Vec2> Pivot(const std::string& id) const;
  /// The root's viewBox as x, y, width, height.
  std::optional<engine::Rect> ViewBox() const;

  /// Ids of the elements hidden as authored (display none), in document order; "" for one without an id.
  std::vector<std::string> HiddenIds() const;

  void SetVisible(const std::string& id, bool visible);
  /// Wraps the element in a group with this transform (SVG syntax) and opacity.
  void Wrap(const std::string& id, const std::string& transform, double opacity = 1.0);
  /// Wraps everything inside the root in a group with this transform.
  void WrapContent(const std::string& transform);
  void SetViewBox(engine::Rect box);

  /// The text with every change applied.
  std::string Render() const;

 private:
  struct Edit {
    std::optional<bool> visible;
    std::string transform;
    double opacity = 1.0;
  };

  explicit SvgDocument(std::string text_) : text(std::move(text_)) {}
  std::string OpeningTag(const Element& element, bool forceVisible, bool isRoot) const;

  std::string text;
  std::vector<Element> elements;  // in document order; the first is the root
  std::map<std::string, size_t> byId;
  std::map<size_t, Edit> edits;
  std::string contentTransform;
  std::optional<engine::Rect> viewBoxOverride;
};

}  // namespace content_build
