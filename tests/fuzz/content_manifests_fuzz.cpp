/*
 * Offers one parsed JSON value to each content reader in turn, whatever kind of asset it was meant
 * for, and gathers what they accept in a catalogue for the checker and the listing. Input that is
 * not JSON ends the run early, and a refused asset is left out. The catalogue holds plain
 * pointers, while a separate list owns the assets that were read.
 */
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/animation/sprite_sheet_so.h"
#include "game/core/answer.h"
#include "game/core/content_catalogue.h"
#include "game/core/content_checker.h"
#include "game/core/jigsaw_template.h"
#include "game/core/level.h"
#include "game/core/points_template.h"
#include "game/core/sticker.h"
#include "game/core/theme.h"
#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/particles/particle_effect.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/file_reader.h"
#include "platform/engine/resources/resources.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {
namespace {

// References in the input reach the sound fixture tree; what they load stays cached for as
// long as the engine context lasts.
void UseFixtureContent() {
  // Set only while no root is set, so later inputs under the same engine context keep the root and
  // what was cached from it.
  if (engine::Resources::ContentRoot().empty())
    engine::Resources::SetContentRoot(PIMBO_SOURCE_DIR "/tests/fixtures/catalogue/good");
}

/// The input read as a T, or null when its reader refuses it.
template <class T>
T* Read(const nlohmann::json& json, std::vector<std::unique_ptr<engine::Asset>>& owned) {
  auto asset = std::make_unique<T>();
  // No file stands behind the input, so the asset gets a made-up name and path; the context takes
  // its location from that path.
  asset->name = "Fuzzed";
  asset->path = "Fuzzed" + std::string(engine::AssetTraits<T>::kExtension);
  engine::AssetContext context(engine::Resources::ContentRoot() / asset->path);
  // A reader can refuse by its return value or by a failure noted in the context, and either one
  // drops the asset.
  if (!engine::AssetTraits<T>::Read(*asset, json, context) || context.Failed()) return nullptr;
  owned.push_back(std::move(asset));
  // The pointer stays good when the vector grows, because only the unique_ptrs move and not the
  // assets they own.
  return static_cast<T*>(owned.back().get());
}

template <class T>
void ReadInto(const nlohmann::json& json, std::vector<std::unique_ptr<engine::Asset>>& owned,
              std::vector<T*>& list) {
  if (T* asset = Read<T>(json, owned)) list.push_back(asset);
}

}  // namespace

void ReadContentManifests(Bytes bytes) {
  UseFixtureContent();
  std::string error;
  std::optional<nlohmann::json> json = engine::FileReader::ParseJson(Text(bytes), error);
  if (!json) return;

  std::vector<std::unique_ptr<engine::Asset>> owned;
  ContentCatalogue catalogue;
  ReadInto(*json, owned, catalogue.themes);
  ReadInto(*json, owned, catalogue.levels);
  ReadInto(*json, owned, catalogue.stickers);
  ReadInto(*json, owned, catalogue.answers);
  ReadInto(*json, owned, catalogue.sheets);
  // The templates reach the checker through a level of their own.
  Level templates;
  // This level lives on the stack, outside owned. Either prefab may be null when its reader
  // refuses the input, so the checker also meets levels without templates.
  templates.name = "FuzzedTemplates";
  templates.pointLevelPrefab = Read<PointsTemplate>(*json, owned);
  templates.jigsawLevelPrefab = Read<JigsawTemplate>(*json, owned);
  catalogue.levels.push_back(&templates);
  if (json->is_array()) catalogue.sounds = *json;
  // Nothing is kept in the catalogue from here on: these calls only exercise the readers.
  Read<engine::ParticleEffect>(*json, owned);
  Read<engine::AnimationClip>(*json, owned);
  engine::Sprite sprite;
  engine::AssetTraits<engine::Sprite>::ReadSidecar(sprite, *json, error);

  const std::vector<ContentProblem> problems = ContentChecker::Check(catalogue, 6);
  for (const ContentProblem& problem : problems)
    Require(!problem.Describe().empty(), "a problem says what it is");
  Require(ContentCatalogue::ToJson(catalogue.themes).is_object(), "the listing is a JSON object");
}

}  // namespace fuzz
