/*
 * Reads a jigsaw template from JSON, one piece at a time. Each piece resolves its sprite, then
 * takes home and size as plain number lists that ReadVec2Pair turns into vectors. The first
 * failure ends the whole read with false.
 */
#include "game/core/jigsaw_template.h"

#include <string>

#include "game/core/vec2_pair.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/asset_context.h"

namespace {

bool ReadPiece(const nlohmann::json& json, const std::string& where, JigsawPiece& piece,
               engine::AssetContext& context) {
  if (!json.is_object()) {
    context.Fail(where + " should be an object with sprite, home and size");
    return false;
  }
  // Held as lists first, so ReadVec2Pair can judge them and name the place, such as
  // pieces[2].home, in its report.
  std::vector<float> home, size;
  return context.Reference(json, "sprite", piece.sprite) && context.Field(json, "home", home) &&
         context.Field(json, "size", size) && ReadVec2Pair(home, where + ".home", piece.home, context) &&
         ReadVec2Pair(size, where + ".size", piece.size, context);
}

}  // namespace

bool engine::AssetTraits<JigsawTemplate>::Read(JigsawTemplate& jigsaw, const nlohmann::json& json,
                                               AssetContext& context) {
  // Needed before the lookup: find on a JSON array or number just reports nothing found, which
  // would pass as a template without pieces.
  if (!json.is_object()) {
    context.Fail("expected a JSON object holding 'pieces'");
    return false;
  }
  auto found = json.find("pieces");
  // An absent or null list is accepted and adds no pieces.
  if (found == json.end() || found->is_null()) return true;
  const nlohmann::json& pieces = *found;
  if (!pieces.is_array()) {
    context.Fail("'pieces' should be an array of pieces");
    return false;
  }
  // Sized up front so each piece is filled in place; after a failure at pieces[1] of 3, the entry
  // at index 2 still holds its defaults.
  jigsaw.pieces.resize(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!ReadPiece(pieces[i], "pieces[" + std::to_string(i) + "]", jigsaw.pieces[i], context)) return false;
  }
  return true;
}
