#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "platform/engine/render/renderer.h"

/// The command line's values, checked before anything starts: a run that cannot work is
/// refused with one line that says why, instead of starting and failing later or quietly
/// playing something else. Each check answers the problem, or nothing when there is none.
class OptionChecks {
 public:
  /// Names as a person reads a list of them: "Demo, 'Demo 1', Gameplay".
  static std::string Listed(const std::vector<std::string>& names);
  /// Why `text` is no seed (to follow "--seed: "); empty when it is a whole number from 0 to
  /// 18446744073709551615.
  static std::string SeedProblem(const std::string& text);
  /// Why `text` names no renderer (to follow "--renderer: "); empty for auto, gpu or software,
  /// which `choice` is then set to.
  static std::string RendererProblem(const std::string& text, engine::RendererChoice& choice);
  /// The folders and files named (a data or record folder that is a file or stands below one,
  /// a content or settings folder or a script that is missing or of the wrong kind), the scene
  /// among `scenes`, and --theme and --level asked for with the Gameplay scene only. No file is
  /// made or changed.
  static std::optional<std::string> Problem(const ProgramOptions& options,
                                            const std::vector<std::string>& scenes);
  /// What a run that plays needs: a display unless headless, a script when headless, and the
  /// GPU asked for only in a window (a headless run always draws in software).
  static std::optional<std::string> RunProblem(const ProgramOptions& options, bool hasDisplay);
  /// The --theme among the themes of the content root already set, the --level among its levels.
  static std::optional<std::string> ChoiceProblem(const ProgramOptions& options);
  /// Makes the folder a run keeps its data in, as it must exist before the run writes there.
  static std::optional<std::string> MakeDataFolder(const std::filesystem::path& folder);
};
