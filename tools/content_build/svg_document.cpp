/*
 * Scans an SVG as text, notes the byte offsets of its tags, and makes variants by splicing into
 * that text rather than rebuilding it. Parse fills the element list; the setters only record
 * wishes, which Render applies. Pivot and HiddenIds therefore keep answering from the authored
 * attributes, while ViewBox does follow its override. An element's index in the list is the key
 * used by both `byId` and `edits`, so the list must keep its order after Parse.
 */
#include "tools/content_build/svg_document.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace content_build {
namespace {

// The colon keeps prefixed names such as xlink:href in one piece. The cast is needed because
// isalnum is undefined for negative char values.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
}

// Skips markup that is not an element: comments, CDATA, declarations, processing instructions.
bool SkipSpecial(const std::string& text, size_t& pos) {
  // A missing terminator moves `pos` to the end of the text, which ends the scan in Parse.
  auto skipTo = [&](const char* end) {
    size_t found = text.find(end, pos);
    pos = found == std::string::npos ? text.size() : found + std::char_traits<char>::length(end);
    return true;
  };
  // Comments and CDATA must be tried before the plain "<!", which they also start with; otherwise
  // a '>' inside them would end the skip too early.
  if (text.compare(pos, 4, "<!--") == 0) return skipTo("-->");
  if (text.compare(pos, 9, "<![CDATA[") == 0) return skipTo("]]>");
  if (text.compare(pos, 2, "<?") == 0) return skipTo("?>");
  if (text.compare(pos, 2, "<!") == 0) return skipTo(">");
  return false;
}

// Keeps four significant digits: 0.33333 becomes 0.3333 and 123.456 becomes 123.5.
std::string FormatNumber(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", value);
  return buffer;
}

// Removes these two spellings wherever they occur and leaves the semicolons:
// "display:none;fill:red" becomes ";fill:red", which CSS reads as an empty declaration followed by
// the fill. HiddenIds also uses it as a test, by looking for a change.
std::string StripDisplayNone(std::string style) {
  for (const char* form : {"display:none", "display: none"}) {
    for (size_t at = style.find(form); at != std::string::npos; at = style.find(form)) {
      style.erase(at, std::char_traits<char>::length(form));
    }
  }
  return style;
}

}  // namespace

// Goes through the tags once with a stack of the elements still open; a closing tag must match the
// top of the stack. The text is moved into the document first, because the recorded offsets refer
// to that copy.
std::optional<SvgDocument> SvgDocument::Parse(std::string text, std::string* error) {
  SvgDocument document(std::move(text));
  const std::string& t = document.text;
  std::vector<size_t> open;
  size_t pos = 0;
  // Turns the byte offset into a line number, starting at 1, by counting the newlines before it.
  auto fail = [&](const std::string& why, size_t at) {
    if (error)
      *error = why + " (line " +
               std::to_string(1 + std::count(t.begin(),
                                             t.begin() + static_cast<std::ptrdiff_t>(std::min(at, t.size())),
                                             '\n')) +
               ")";
    return std::nullopt;
  };
  while ((pos = t.find('<', pos)) != std::string::npos) {
    if (SkipSpecial(t, pos)) continue;
    size_t begin = pos;
    bool closing = t.compare(pos, 2, "</") == 0;
    pos += closing ? 2 : 1;
    size_t nameBegin = pos;
    while (pos < t.size() && IsNameChar(t[pos])) ++pos;
    std::string name = t.substr(nameBegin, pos - nameBegin);
    if (name.empty()) return fail("stray '<'", begin);
    Element element{.name = name};
    char quote = 0;
    size_t attributeStart = pos;
    // A '>' inside a quoted value does not end the tag, so label="a>b" is read whole.
    while (pos < t.size() && (quote || t[pos] != '>')) {
      if (quote && t[pos] == quote)
        quote = 0;
      else if (!quote && (t[pos] == '"' || t[pos] == '\''))
        quote = t[pos];
      ++pos;
    }
    if (pos >= t.size()) return fail("unterminated <" + name + "> tag", begin);
    ++pos;
    if (closing) {
      if (open.empty() || document.elements[open.back()].name != name) {
        return fail("</" + name + "> does not close the open <" +
                        (open.empty() ? std::string("nothing") : document.elements[open.back()].name) + ">",
                    begin);
      }
      // Offsets are half-open: `closeBegin` is at the '<' and `closeEnd` just past the '>'.
      document.elements[open.back()].closeBegin = begin;
      document.elements[open.back()].closeEnd = pos;
      open.pop_back();
      continue;
    }
    std::string attributes = t.substr(attributeStart, pos - 1 - attributeStart);
    // The attribute text stops before the '>', so the slash of a self-closing tag is its last
    // character.
    bool selfClosing = !attributes.empty() && attributes.back() == '/';
    for (size_t a = 0; a < attributes.size();) {
      while (a < attributes.size() && !IsNameChar(attributes[a])) ++a;
      size_t keyBegin = a;
      while (a < attributes.size() && IsNameChar(attributes[a])) ++a;
      std::string key = attributes.substr(keyBegin, a - keyBegin);
      while (a < attributes.size() && std::isspace(static_cast<unsigned char>(attributes[a]))) ++a;
      // A name without '=' is dropped. The loop still moves on, since either a name was consumed
      // or the end was reached.
      if (key.empty() || a >= attributes.size() || attributes[a] != '=') continue;
      ++a;
      while (a < attributes.size() && std::isspace(static_cast<unsigned char>(attributes[a]))) ++a;
      if (a >= attributes.size()) break;
      char q = attributes[a];
      size_t valueEnd = attributes.find(q, a + 1);
      if (valueEnd == std::string::npos)
        return fail("unterminated attribute " + key + " in <" + name + ">", begin);
      // The value is stored as written, entities included, so OpeningTag can put it back without
      // escaping. A repeated attribute keeps its last value.
      element.attributes[key] = attributes.substr(a + 1, valueEnd - a - 1);
      a = valueEnd + 1;
    }
    element.tagBegin = begin;
    element.tagEnd = pos;
    // Every element starts out as if self-closing; its closing tag, if one follows, overwrites
    // these offsets.
    element.closeBegin = element.closeEnd = pos;
    if (auto id = element.attributes.find("id"); id != element.attributes.end()) {
      // The index is taken before the element is appended, so it is the element's own. When an id
      // occurs twice, the last element wins.
      document.byId[id->second] = document.elements.size();
    }
    document.elements.push_back(std::move(element));
    if (!selfClosing) open.push_back(document.elements.size() - 1);
  }
  // The top of the stack is the innermost unclosed element, and that is the one reported.
  if (!open.empty()) {
    return fail("<" + document.elements[open.back()].name + "> is never closed",
                document.elements[open.back()].tagBegin);
  }
  // ViewBox and Render use the first element without checking, and rely on this test.
  if (document.elements.empty() || document.elements.front().name != "svg")
    return fail("no <svg> root element", 0);
  return document;
}

std::optional<SvgDocument> SvgDocument::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  std::optional<SvgDocument> document = Parse(text.str(), &why);
  if (!document && error) *error = "broken SVG: " + why;
  return document;
}

const SvgDocument::Element* SvgDocument::Find(const std::string& id) const {
  auto found = byId.find(id);
  return found == byId.end() ? nullptr : &elements[found->second];
}

// Commas become spaces before reading, so "12,34" and "12 34" give the same point. Fewer than two
// numbers count as no pivot.
std::optional<engine::Vec2> SvgDocument::Pivot(const std::string& id) const {
  const Element* element = Find(id);
  if (!element) return std::nullopt;
  auto pivot = element->attributes.find("data-pivot");
  if (pivot == element->attributes.end()) return std::nullopt;
  std::string value = pivot->second;
  for (char& c : value) {
    if (c == ',') c = ' ';
  }
  std::istringstream in(value);
  engine::Vec2 point;
  if (!(in >> point.x >> point.y)) return std::nullopt;
  return point;
}

std::optional<engine::Rect> SvgDocument::ViewBox() const {
  if (viewBoxOverride) return viewBoxOverride;
  auto box = elements.front().attributes.find("viewBox");
  if (box == elements.front().attributes.end()) return std::nullopt;
  std::string value = box->second;
  for (char& c : value) {
    if (c == ',') c = ' ';
  }
  std::istringstream in(value);
  engine::Rect rect;
  // A box without a positive width and height is treated like a missing one.
  if (!(in >> rect.x >> rect.y >> rect.width >> rect.height) || rect.width <= 0 || rect.height <= 0) {
    return std::nullopt;
  }
  return rect;
}

std::vector<std::string> SvgDocument::HiddenIds() const {
  std::vector<std::string> hidden;
  for (const Element& element : elements) {
    auto style = element.attributes.find("style");
    auto display = element.attributes.find("display");
    // Only the element's own attributes count; children of a hidden group are not listed for that
    // reason alone.
    bool none = (style != element.attributes.end() && StripDisplayNone(style->second) != style->second) ||
                (display != element.attributes.end() && display->second == "none");
    if (!none) continue;
    auto id = element.attributes.find("id");
    hidden.push_back(id == element.attributes.end() ? "" : id->second);
  }
  return hidden;
}

void SvgDocument::SetVisible(const std::string& id, bool visible) {
  // An unknown id is ignored without a report, so callers that care ask Has first. A later call
  // for the same element replaces the earlier one.
  if (auto found = byId.find(id); found != byId.end()) edits[found->second].visible = visible;
}

// A second call replaces the transform and opacity instead of nesting another group; visibility is
// kept apart and is not touched.
void SvgDocument::Wrap(const std::string& id, const std::string& transform, double opacity) {
  if (auto found = byId.find(id); found != byId.end()) {
    edits[found->second].transform = transform;
    edits[found->second].opacity = opacity;
  }
}

void SvgDocument::WrapContent(const std::string& transform) {
  contentTransform = transform;
}

void SvgDocument::SetViewBox(engine::Rect box) {
  viewBoxOverride = box;
}

// Writes the tag anew from the attribute map, so the attributes come out sorted by name rather
// than in authored order.
std::string SvgDocument::OpeningTag(const Element& element, bool forceVisible, bool isRoot) const {
  std::string tag = "<" + element.name;
  bool selfClosing = element.closeEnd == element.tagEnd && text[element.tagEnd - 2] == '/';
  for (const auto& [key, value] : element.attributes) {
    std::string v = value;
    // The authored size belongs to the old viewBox and would impose its proportions on the new
    // one.
    if (isRoot && viewBoxOverride && (key == "width" || key == "height")) continue;
    if (isRoot && viewBoxOverride && key == "viewBox") {
      const engine::Rect& b = *viewBoxOverride;
      v = FormatNumber(b.x) + " " + FormatNumber(b.y) + " " + FormatNumber(b.width) + " " +
          FormatNumber(b.height);
    }
    if (forceVisible && key == "style") v = StripDisplayNone(v);
    if (forceVisible && key == "display" && v == "none") continue;
    // A value holding double quotes was itself written in single quotes, so single quotes can
    // enclose it again.
    char quote = v.find('"') == std::string::npos ? '"' : '\'';
    tag += " " + key + "=" + quote + v + quote;
  }
  tag += selfClosing ? "/>" : ">";
  return tag;
}

// Copies the text from stop to stop and inserts or swaps tags at each. Hiding "a" in <svg><g
// id="a"/></svg> gives <svg><g style="display:none"><g id="a"/></g></svg>.
std::string SvgDocument::Render() const {
  if (edits.empty() && contentTransform.empty() && !viewBoxOverride) return text;
  // Insertions keyed by byte offset; wrappers close after the element and open before it.
  std::map<size_t, std::string> replacedTags;
  std::map<size_t, std::string> closers;
  std::map<size_t, std::string> openers;
  const Element& root = elements.front();
  // This map is keyed by element index, 0 being the root, while the other two are keyed by text
  // offset.
  replacedTags[0] = OpeningTag(root, false, true);
  // Added before the edits, so that the wrapper of a first child starting right at this offset
  // opens inside the content group.
  if (!contentTransform.empty()) {
    openers[root.tagEnd] += "<g transform=\"" + contentTransform + "\">";
    closers[root.closeBegin] += "</g>";
  }
  for (const auto& [index, edit] : edits) {
    const Element& element = elements[index];
    std::string open, close;
    if (!edit.transform.empty() || edit.opacity < 1.0) {
      open += "<g";
      if (!edit.transform.empty()) open += " transform=\"" + edit.transform + "\"";
      if (edit.opacity < 1.0) open += " opacity=\"" + FormatNumber(edit.opacity) + "\"";
      open += ">";
      close = "</g>";
    }
    // An unset optional equals neither true nor false, so an element that was only wrapped keeps
    // its authored visibility.
    if (edit.visible == false) {
      open = "<g style=\"display:none\">" + open;
      close += "</g>";
    }
    openers[element.tagBegin] += open;
    // Put in front, so that a last child ending right at the root's closing tag is closed before
    // the content group is.
    closers[element.closeEnd] = close + closers[element.closeEnd];
    if (edit.visible == true) replacedTags[index] = OpeningTag(element, true, false);
  }
  std::string out;
  out.reserve(text.size() + 1024);
  size_t cursor = 0;
  auto copyTo = [&](size_t end) {
    out.append(text, cursor, end - cursor);
    cursor = end;
  };
  // Walk the offsets where something happens, in order.
  std::set<size_t> stops;
  for (const auto& entry : openers) stops.insert(entry.first);
  for (const auto& entry : closers) stops.insert(entry.first);
  for (const auto& entry : replacedTags) stops.insert(elements[entry.first].tagBegin);
  for (size_t at : stops) {
    copyTo(at);
    // Where one element ends exactly at the start of the next, the first one's wrapper must close
    // before the next one's opens.
    if (auto c = closers.find(at); c != closers.end()) out += c->second;
    if (auto o = openers.find(at); o != openers.end()) out += o->second;
    for (const auto& [index, tag] : replacedTags) {
      if (elements[index].tagBegin != at) continue;
      out += tag;
      // Moves past the authored tag, which the new one replaces; the next copy starts after it.
      cursor = elements[index].tagEnd;
    }
  }
  copyTo(text.size());
  return out;
}

}  // namespace content_build
