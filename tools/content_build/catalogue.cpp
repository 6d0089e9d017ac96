/*
 * Turns the JSON manifests of the catalogue into theme, level and sticker records and checks them,
 * along with the art files they refer to. Load finds the theme folders and calls ParseTheme, which
 * calls ParseLevel for each listed level, which calls ParseSticker for each sticker; CheckNames
 * then compares names across the themes. One Checker travels through all of these and counts
 * faults. Parsing goes on after a fault so that one run reports as many as it can, and Load hands
 * out the records only if the count is still zero.
 */
#include "tools/content_build/catalogue.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/engine/core/log.h"

namespace content_build {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Used when a theme leaves out "pimboWin" or gives an empty list.
const std::vector<std::string> kDefaultWinPoses = {"PimboCheer", "PimboWave", "PimboLeap"};

// Reads typed values out of manifests and counts what is wrong with them. After a fault the value
// readers return something harmless, such as an empty string, so a result means nothing until Ok()
// has been asked.
class Checker {
 public:
  explicit Checker(fs::path root_) : root(std::move(root_)) {}

  bool Ok() const { return faults == 0; }

  void Fault(const fs::path& file, const std::string& what) {
    ++faults;
    engine::Log::Error("content build: " + Show(file) + ": " + what);
  }

  std::string Show(const fs::path& file) const { return Catalogue::SourceName(root, file); }

  std::optional<json> Read(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
      Fault(file, "missing");
      return std::nullopt;
    }
    json value = json::parse(in, nullptr, false);
    // The parser is told not to throw, so a syntax error arrives as a discarded value; an array or
    // a bare number at the top level is turned down as well.
    if (value.is_discarded() || !value.is_object()) {
      Fault(file, "not a JSON object (syntax error?)");
      return std::nullopt;
    }
    return value;
  }

  std::string String(const json& object, const char* key, const fs::path& file) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) {
      Fault(file, std::string("\"") + key + "\" must be a non-empty string");
      return {};
    }
    return it->get<std::string>();
  }

  // A missing key is a fault only when `required`, while a key of the wrong type is a fault either
  // way. An empty array passes, so callers that need entries must check for themselves.
  std::vector<std::string> Strings(const json& object, const char* key, const fs::path& file, bool required) {
    auto it = object.find(key);
    if (it == object.end() && !required) return {};
    if (it == object.end() || !it->is_array() ||
        !std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_string(); })) {
      Fault(file, std::string("\"") + key + "\" must be an array of strings");
      return {};
    }
    return it->get<std::vector<std::string>>();
  }

  int Int(const json& object, const char* key, int low, int high, const fs::path& file) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer() || it->get<int>() < low || it->get<int>() > high) {
      Fault(file, std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high));
      // The lower bound keeps the field within its range while parsing goes on; the counted fault
      // still makes Load fail.
      return low;
    }
    return it->get<int>();
  }

  // The fault is filed under `from`, the manifest that asks for the file, since that is where the
  // reference stands.
  void MustExist(const fs::path& file, const fs::path& from, const std::string& why) {
    if (!fs::exists(file)) Fault(from, why + " needs " + Show(file) + ", which does not exist");
  }

  // Public because the parsers build the paths of art files from it.
  const fs::path root;

 private:
  int faults = 0;
};

// Only an entry that is not an object gives no sticker. Other faults are counted and the sticker
// is still returned, so that its name takes part in CheckNames.
std::optional<StickerSource> ParseSticker(const json& entry, const fs::path& file, Checker& check) {
  if (!entry.is_object()) {
    check.Fault(file, "every entry of \"stickers\" must be an object");
    return std::nullopt;
  }
  StickerSource sticker;
  sticker.name = check.String(entry, "name", file);
  sticker.prop = check.String(entry, "prop", file);
  if (auto pose = entry.find("pose"); pose != entry.end()) {
    // The json defaults make value() return the raw element, so its type can be tested first;
    // asking for a double straight away would throw on a string. Either key may be left out.
    if (!pose->is_object() || !pose->value("rotate", json(0)).is_number() ||
        !pose->value("scale", json(1)).is_number()) {
      check.Fault(file,
                  "sticker " + sticker.name + ": \"pose\" must be {\"rotate\": degrees, \"scale\": factor}");
    } else {
      sticker.rotate = pose->value("rotate", 0.0);
      sticker.scale = pose->value("scale", 1.0);
    }
  }
  // Both ends are allowed, and the default of 1 passes when there is no pose.
  if (sticker.scale < 0.3 || sticker.scale > 1.5) {
    check.Fault(file, "sticker " + sticker.name + ": pose scale must lie between 0.3 and 1.5");
  }
  auto big = entry.find("isBigSticker");
  if (big != entry.end() && !big->is_boolean())
    check.Fault(file, "sticker " + sticker.name + ": \"isBigSticker\" must be true or false");
  sticker.isBigSticker = big != entry.end() && big->is_boolean() && big->get<bool>();
  // An empty prop was already reported by String, so a second fault about a file named only ".svg"
  // is avoided.
  if (!sticker.prop.empty()) {
    check.MustExist(check.root / "art/stickers" / (sticker.prop + ".svg"), file, "sticker " + sticker.name);
  }
  return sticker;
}

// Absent only when the manifest can't be read as an object. The id must match the file stem in
// both the catalogue and the art folder of the theme.
std::optional<LevelSource> ParseLevel(const std::string& themeId, const std::string& id, Checker& check) {
  LevelSource level;
  level.id = id;
  level.manifest = check.root / "catalogue" / themeId / (id + ".json");
  level.drawing = check.root / "art/levels" / themeId / (id + ".svg");
  std::optional<json> data = check.Read(level.manifest);
  if (!data) return std::nullopt;
  const fs::path& file = level.manifest;
  level.name = check.String(*data, "name", file);
  // The key may be left out, which leaves the name empty without a fault; only a value that is not
  // a string is reported.
  if (auto spoken = data->find("spokenName"); spoken != data->end()) {
    if (spoken->is_string()) {
      level.spokenName = spoken->get<std::string>();
    } else {
      check.Fault(file, "\"spokenName\" must be the words that name the creature");
    }
  }
  level.points = check.Int(*data, "points", 6, 12, file);
  level.pieces = check.Int(*data, "pieces", 4, 6, file);
  std::vector<std::string> correct = check.Strings(*data, "correctAnswer", file, true);
  std::vector<std::string> wrong = check.Strings(*data, "wrongAnswer", file, true);
  // Only the total counts: one right and one wrong passes, and so does two right and none wrong.
  if (correct.size() + wrong.size() != 2) {
    check.Fault(file, "a level has exactly two answers in all (correctAnswer + wrongAnswer), not " +
                          std::to_string(correct.size() + wrong.size()));
  }
  // Turns an authored answer into its asset name and notes on the level where its picture comes
  // from. For a level named Cat, "big" gives "CatBig" and sets usesOwnCreature, while "fish" gives
  // "Fish" and adds "fish" to the foods.
  auto answerName = [&](const std::string& answer) {
    if (answer == "big" || answer == "small") {
      level.usesOwnCreature = true;
      return level.name + Catalogue::AssetName(answer);
    }
    check.MustExist(check.root / "art/answers" / (answer + ".svg"), file, "answer \"" + answer + "\"");
    level.foods.push_back(answer);
    return Catalogue::AssetName(answer);
  };
  for (const std::string& a : correct) level.correctAnswer.push_back(answerName(a));
  for (const std::string& a : wrong) level.wrongAnswer.push_back(answerName(a));
  auto stickers = data->find("stickers");
  if (stickers == data->end() || !stickers->is_array() || stickers->empty()) {
    check.Fault(file, "\"stickers\" must be a non-empty array");
  } else {
    for (const json& entry : *stickers) {
      if (auto sticker = ParseSticker(entry, file, check)) level.stickers.push_back(*sticker);
    }
  }
  check.MustExist(level.drawing, file, "level " + id);
  return level;
}

std::optional<ThemeSource> ParseTheme(const fs::path& folder, Checker& check) {
  ThemeSource theme;
  theme.id = folder.filename().string();
  theme.manifest = folder / "theme.json";
  std::optional<json> data = check.Read(theme.manifest);
  if (!data) return std::nullopt;
  const fs::path& file = theme.manifest;
  theme.name = check.String(*data, "name", file);
  theme.vehicle = check.String(*data, "vehicle", file);
  if (!theme.vehicle.empty())
    check.MustExist(check.root / "art/vehicles" / (theme.vehicle + ".svg"), file, "the vehicle");
  theme.pimboWin = check.Strings(*data, "pimboWin", file, false);
  if (theme.pimboWin.empty()) theme.pimboWin = kDefaultWinPoses;
  std::vector<std::string> levels = check.Strings(*data, "levels", file, true);
  theme.lockedLevels = check.Strings(*data, "lockedLevels", file, false);
  // A locked level must also be listed in "levels", because only that list is parsed below.
  for (const std::string& locked : theme.lockedLevels) {
    if (std::find(levels.begin(), levels.end(), locked) == levels.end()) {
      check.Fault(file, "locked level \"" + locked + "\" is not in \"levels\"");
    }
  }
  // A level whose manifest can't be read is left out, and the others keep the order of the list.
  for (const std::string& id : levels) {
    if (auto level = ParseLevel(theme.id, id, check)) theme.levels.push_back(std::move(*level));
  }
  // The set drops foods that several levels share and sorts the rest, so the theme's list does not
  // depend on level order.
  std::set<std::string> foods;
  for (const LevelSource& level : theme.levels) foods.insert(level.foods.begin(), level.foods.end());
  theme.foods.assign(foods.begin(), foods.end());
  return theme;
}

// Asset names are identities: unique per type, and no theme may share a level's name.
void CheckNames(const std::vector<ThemeSource>& themes, Checker& check) {
  // One map per type, each from a name to the manifest that claimed it first; the same name may
  // therefore serve a sticker and an answer.
  std::map<std::string, fs::path> levels, stickers, themesByName, answers;
  auto claim = [&](std::map<std::string, fs::path>& names, const std::string& name, const fs::path& file,
                   const char* type) {
    if (name.empty()) return;
    // emplace leaves an existing entry alone, so the message can name the first claimant and the
    // fault lands on the later one.
    auto [it, fresh] = names.emplace(name, file);
    if (!fresh)
      check.Fault(file,
                  std::string(type) + " name \"" + name + "\" is also used by " + check.Show(it->second));
  };
  for (const ThemeSource& theme : themes) {
    claim(themesByName, theme.name, theme.manifest, "theme");
    // Foods are already unique within a theme, so a clash here means that two themes use the same
    // stem, or that two stems give one asset name, as ice_cream and ice-cream do.
    for (const std::string& food : theme.foods)
      claim(answers, Catalogue::AssetName(food), theme.manifest, "answer");
    for (const LevelSource& level : theme.levels) {
      claim(levels, level.name, level.manifest, "level");
      // Both names are claimed even if the level's answers use only one of them.
      if (level.usesOwnCreature) {
        claim(answers, level.name + "Big", level.manifest, "answer");
        claim(answers, level.name + "Small", level.manifest, "answer");
      }
      for (const StickerSource& sticker : level.stickers)
        claim(stickers, sticker.name, level.manifest, "sticker");
    }
  }
  // Levels and themes live in separate maps, so a name used by both needs this extra pass once the
  // maps are full.
  for (const auto& [name, file] : themesByName) {
    if (levels.contains(name))
      check.Fault(levels[name], "a level may not be named like the theme \"" + name + "\"");
  }
}

}  // namespace

std::string Catalogue::SourceName(const fs::path& contentRoot, const fs::path& file) {
  return "content/" + fs::relative(file, contentRoot).generic_string();
}

// Separators vanish and the next letter becomes a capital; other characters stay as they are, so
// "polar-bear" gives "PolarBear" and "iceCream" gives "IceCream".
std::string Catalogue::AssetName(const std::string& stem) {
  std::string name;
  bool upper = true;
  for (char c : stem) {
    if (c == '_' || c == '-' || c == ' ') {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

// A content root without a catalogue folder gives an empty list, not an absent one, because
// nothing counts as a fault.
std::optional<std::vector<ThemeSource>> Catalogue::Load(const fs::path& contentRoot) {
  Checker check(contentRoot);
  std::vector<ThemeSource> themes;
  fs::path catalogue = contentRoot / "catalogue";
  std::vector<fs::path> folders;
  if (fs::is_directory(catalogue)) {
    for (const auto& entry : fs::directory_iterator(catalogue)) {
      if (entry.is_directory() && fs::exists(entry.path() / "theme.json")) folders.push_back(entry.path());
    }
  }
  // directory_iterator promises no order; sorting keeps the themes, and which of two equal names
  // gets the blame, the same on each run.
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    if (auto theme = ParseTheme(folder, check)) themes.push_back(std::move(*theme));
  }
  CheckNames(themes, check);
  if (!check.Ok()) return std::nullopt;
  return themes;
}

}  // namespace content_build
