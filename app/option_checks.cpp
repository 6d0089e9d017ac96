/*
 * Judges the command line's options and words each refusal so that the user can act on it. The
 * checks answer with nothing, or an empty text, when all is well, and otherwise with the first
 * problem they meet, so later steps can rely on earlier ones. Problem and RunProblem need no
 * content loaded; ChoiceProblem reads the themes and so needs the content root to be set.
 * MakeDataFolder is the one that changes the disk, and belongs after the others.
 */
#include "app/option_checks.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "game/core/theme.h"
#include "game/scenes/developer_start.h"
#include "game/scenes/gameplay/gameplay_scene.h"
#include "platform/engine/resources/resources.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// A folder the program reads: it must be there and be a folder.
std::optional<std::string> FolderProblem(const char* option, const fs::path& folder) {
  std::error_code error;
  // An empty path means the option was not given, which is no problem here.
  if (folder.empty() || fs::is_directory(folder, error)) return std::nullopt;
  if (fs::exists(folder, error)) return std::string(option) + " " + Quoted(folder) + " is not a folder";
  return std::string(option) + " " + Quoted(folder) + " does not exist";
}

// A folder the program writes may be missing, but then what stands nearest above it must be a
// folder.
std::optional<std::string> WrittenFolderProblem(const char* option, const fs::path& folder) {
  std::error_code error;
  if (folder.empty() || fs::is_directory(folder, error)) return std::nullopt;
  const std::string named = std::string(option) + " " + Quoted(folder);
  if (fs::exists(folder, error)) return named + " is a file, not a folder";
  // The path is made absolute first, because a bare name such as "data" has an empty parent and
  // the walk would end at once. For /home/a/b/c where only /home/a exists, /home/a/b is passed
  // over and /home/a settles it: a folder is accepted, a file is refused by name.
  for (fs::path above = fs::absolute(folder, error).parent_path(); !above.empty();
       above = above.parent_path()) {
    if (fs::is_directory(above, error)) return std::nullopt;
    if (fs::exists(above, error)) return named + " cannot be created: " + Quoted(above) + " is a file";
    // The parent of the root is the root itself, so without this the walk would never end.
    if (above == above.root_path()) break;
  }
  return std::nullopt;
}

std::optional<std::string> ScriptProblem(const std::string& script) {
  // "-" is standard input, so there is no file to look for.
  if (script.empty() || script == "-") return std::nullopt;
  std::error_code error;
  // Folders are sorted out first, because on Linux opening one for reading can succeed, and the
  // test below would let it through.
  if (fs::is_directory(script, error)) return "--script " + Quoted(script) + " is a folder, not a script";
  if (!fs::exists(script, error)) return "--script " + Quoted(script) + " does not exist";
  // Existing is not enough: opening the file shows whether this user may read it.
  if (!std::ifstream(script)) return "--script " + Quoted(script) + " cannot be read";
  return std::nullopt;
}

std::optional<std::string> SceneProblem(const ProgramOptions& options,
                                        const std::vector<std::string>& scenes) {
  if (!options.scene.empty() && std::find(scenes.begin(), scenes.end(), options.scene) == scenes.end())
    return "no scene named '" + options.scene + "'; the scenes are " + OptionChecks::Listed(scenes);
  // Asks whether a level was given, not what it is, so --level 0 counts as a choice.
  const bool choosing = !options.theme.empty() || options.level.has_value();
  // Leaving --scene out is refused as well, because the run would then begin in the start scene
  // and the choice would have no effect there.
  if (choosing && options.scene != GameplayScene::kName)
    return std::string("--theme and --level choose what the ") + GameplayScene::kName +
           " scene plays: add --scene " + GameplayScene::kName;
  // Only the lower bound can be judged here; the upper one depends on the theme and is left to
  // ChoiceProblem.
  if (options.level && *options.level < 0)
    return "--level " + std::to_string(*options.level) + " is negative; levels count from 0";
  return std::nullopt;
}

}  // namespace

std::string OptionChecks::Listed(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += ", ";
    // Names with a space are quoted so that the list stays readable and can be copied: Demo and
    // Main Menu give "Demo, 'Main Menu'".
    list += name.find(' ') == std::string::npos ? name : "'" + name + "'";
  }
  return list;
}

std::string OptionChecks::SeedProblem(const std::string& text) {
  uint64_t seed = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, seed);
  // The number must fit 64 bits and use up the whole text. from_chars skips no spaces and takes no
  // sign here, so " 5" and "-1" fail, "12x" stops before the end, and 18446744073709551616 is out
  // of range.
  if (!text.empty() && error == std::errc() && stop == end) return {};
  return "must be a whole number from 0 to 18446744073709551615, not '" + text + "'";
}

// Writes the choice only for a known word; otherwise choice keeps its value and the reason is
// returned.
std::string OptionChecks::RendererProblem(const std::string& text, engine::RendererChoice& choice) {
  if (text == "auto") {
    choice = engine::RendererChoice::Auto;
  } else if (text == "gpu") {
    choice = engine::RendererChoice::Gpu;
  } else if (text == "software") {
    choice = engine::RendererChoice::Software;
  } else {
    return "must be auto, gpu or software, not '" + text + "'";
  }
  return {};
}

std::optional<std::string> OptionChecks::Problem(const ProgramOptions& options,
                                                 const std::vector<std::string>& scenes) {
  if (auto problem = WrittenFolderProblem("--data-dir", options.dataDir)) return problem;
  if (auto problem = WrittenFolderProblem("--record", options.recordDir)) return problem;
  // The caller has already searched beside the program, so an empty path here means that neither
  // the user nor the search named a folder.
  if (options.contentDir.empty())
    return "no content found beside the program; name its folder with --content DIR";
  if (auto problem = FolderProblem("--content", options.contentDir)) return problem;
  if (auto problem = FolderProblem("--settings", options.settingsDir)) return problem;
  if (auto problem = ScriptProblem(options.script)) return problem;
  return SceneProblem(options, scenes);
}

std::optional<std::string> OptionChecks::RunProblem(const ProgramOptions& options, bool hasDisplay) {
  // A script alone does not do away with the display: without --headless it plays in a window.
  if (!options.headless && !hasDisplay)
    return "no display found; run with --headless and a --script to play without one";
  if (options.headless && options.script.empty()) return "a headless run needs a --script to play";
  // Only an explicit gpu is refused; auto passes, as it leaves the choice open.
  if (options.headless && options.renderer == engine::RendererChoice::Gpu)
    return "--renderer gpu needs a window: a headless run always draws in software";
  return std::nullopt;
}

std::optional<std::string> OptionChecks::ChoiceProblem(const ProgramOptions& options) {
  // With nothing chosen the themes are not loaded at all.
  if (options.theme.empty() && !options.level) return std::nullopt;
  std::vector<Theme*> themes = engine::Resources::LoadAll<Theme>("ThemesData");
  std::vector<std::string> names;
  const Theme* chosen = nullptr;
  // A level given alone is judged against the default theme, the one it would be played in.
  const std::string wanted = options.theme.empty() ? DeveloperStart::kDefaultTheme : options.theme;
  for (const Theme* theme : themes) {
    if (theme == nullptr) continue;
    names.push_back(theme->name);
    if (theme->name == wanted) chosen = theme;
  }
  if (!chosen)
    return "no theme named '" + wanted + "'; the themes are " + OptionChecks::Listed(names) +
           " (names are case-sensitive)";
  // Levels count from 0, so with 3 levels, level 2 passes and level 3 is refused with "levels 0 to
  // 2". The count is made an int to compare with the signed option.
  const int count = static_cast<int>(chosen->levels.size());
  if (options.level && *options.level >= count)
    return "theme '" + chosen->name + "' has levels 0 to " + std::to_string(count - 1) +
           "; there is no level " + std::to_string(*options.level);
  return std::nullopt;
}

std::optional<std::string> OptionChecks::MakeDataFolder(const fs::path& folder) {
  std::error_code error;
  // An empty path stands for the default folder, which is not made here.
  if (folder.empty() || fs::is_directory(folder, error)) return std::nullopt;
  // Makes the missing folders above it as well, which is why WrittenFolderProblem accepts a path
  // with several of them missing.
  fs::create_directories(folder, error);
  if (error) return "--data-dir " + Quoted(folder) + " cannot be created: " + error.message();
  return std::nullopt;
}
