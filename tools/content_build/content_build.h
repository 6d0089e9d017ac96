#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/content_build/catalogue.h"
#include "tools/content_build/job_runner.h"
#include "tools/content_build/level_builder.h"
#include "tools/content_build/rig_animation.h"
#include "tools/content_build/svg_document.h"

namespace content_build {

struct BuildOptions {
  std::filesystem::path source;  ///< the authored content/ folder
  std::filesystem::path out;     ///< the built content root
  std::filesystem::path data;    ///< folder of animations.json and particles.json
  std::string ffmpeg = "ffmpeg";
  int threads = 0;  ///< 0: one per core
};

/// The whole content build: reads the catalogue and the art, plans one job per independent
/// output group, and runs what is out of date.
class ContentBuild {
 public:
  explicit ContentBuild(BuildOptions options);
  /// The process exit status: 0 when every job succeeded.
  int Run();

 private:
  struct Rig {
    std::filesystem::path source;
    std::vector<std::string> groups;  ///< groups every clip of this rig may rely on
  };

  bool LoadData();
  std::vector<Job> PlanArt();
  std::vector<Job> PlanLevels();
  std::vector<Job> PlanClips();
  std::vector<Job> PlanThemes();
  std::vector<Job> PlanContactSheets();
  std::vector<Job> PlanSkeletons();
  Job RenderJob(const std::string& id, const std::filesystem::path& svg, const std::string& output,
                int maxHeight, double pixelsPerUnit = 0, int maxWidth = 0);
  bool CheckThemeReferences();
  std::optional<SvgDocument> ReadSvg(const std::filesystem::path& file) const;
  /// Renders a picture at most maxHeight high; one wider than maxWidth (when set) keeps its middle columns.
  bool RenderArt(const std::filesystem::path& svg, const std::string& output, int maxHeight,
                 double pixelsPerUnit, int maxWidth, std::vector<std::string>* written);
  bool RenderClip(const RigClip& clip, const Rig& rig, bool single, std::vector<std::string>* written);
  bool RenderIntro(const Rig& rig, const std::filesystem::path& background,
                   std::vector<std::string>* written);
  bool WriteThemeData(const ThemeSource& theme, std::vector<std::string>* written);
  bool WriteParticle(const std::string& path, const nlohmann::json& data, std::vector<std::string>* written);
  std::string Show(const std::filesystem::path& file) const;

  BuildOptions options;
  std::vector<ThemeSource> themes;
  std::map<std::string, Rig> rigs;
  std::map<std::string, RigClip> sheets;
  std::map<std::string, RigClip> poses;
  std::map<std::string, std::string> clipHashes;
  std::optional<RigClip> intro;
  std::string introBackground;
  nlohmann::json particles;
  PropPlacements props;
  std::string propsHash;
};

}  // namespace content_build
