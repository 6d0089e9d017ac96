/*
 * Turns the authored content folder into the game's built content by planning jobs and handing
 * them to a JobRunner. Run loads the catalogue and the JSON data into members, checks that what
 * the themes refer to exists, and only then plans. Each job names its input files, hashes of data
 * that lives elsewhere, and a function that does the work and reports the paths it writes. Those
 * functions keep references into the members, so the members must stay unchanged until the runner
 * has finished. Contact sheets form a second batch, because they read the pictures the first batch
 * makes.
 */
#include "tools/content_build/content_build.h"

#include <sched.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/engine/core/log.h"
#include "tools/content_build/contact_sheet.h"
#include "tools/content_build/content_paths.h"
#include "tools/content_build/intro_clip.h"
#include "tools/content_build/level_builder.h"
#include "tools/content_build/manifest_writer.h"
#include "tools/content_build/skeleton_builder.h"
#include "tools/content_build/sprite_file.h"
#include "tools/content_build/svg_document.h"
#include "tools/content_build/svg_renderer.h"

namespace content_build {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;
using P = ContentPaths;

// Also the height limit for the shared UI pictures, and the base for the intro layers' pixels per
// world unit in PlanArt.
constexpr int kBackgroundHeight = 1080;
// Backgrounds are drawn centred on a canvas 1080 high and at most 2520 wide (21:9):
// columns beyond the middle 2560 never show, so they are not worth keeping in memory.
constexpr int kBackgroundShownWidth = 2560;

// Pictures the theme manifest points at; a theme folder without one of them cannot be played.
const char* const kThemeArt[] = {
    "sky", "select_level_background", "intro_far", "intro_near", "point", "thumbnail", "sticker_board"};
// Shared pictures the game looks up by path.
// clang-format off
const char* const kUiArt[] = {
    "point_done", "lock_ads", "lock_pre", "correct_ring", "correct_check", "wrong_ring", "wrong_cross",
    "button_play", "button_home", "button_restart", "button_next", "button_back", "button_left", "button_right",
    "button_stickerbook", "button_close", "button_try_again", "gift_box", "sticker_book_icon", "tutorial_hand",
    "popup_frame", "panel_frame", "title_planet1", "title_planet2", "title_rocket", "title_background",
    "camera_frame", "flash", "answer_button", "header_back", "star", "sparkle", "smoke", "bubble", "apple",
    "confetti", "fader", "level_button_frame", "no_internet", "spin_arrow", "button_gear", "hold_ring",
    "digit_button", "switch_track", "switch_knob", "parents_button", "parents_frame"};
// clang-format on
// The sheets every theme manifest names, besides its vehicle's landing.
const char* const kMascotSheets[] = {"PimboJump", "PimboWalk", "PimboHappyJump", "PimboIdle"};

// A missing folder gives an empty list and no error, so an optional art folder simply yields no
// jobs. Only the folder itself is searched, not its subfolders.
std::vector<fs::path> SvgFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".svg") files.push_back(entry.path());
  }
  // Directory iteration has no guaranteed order, so sorting keeps the job order the same from one
  // run to the next.
  std::sort(files.begin(), files.end());
  return files;
}

// Reads a file whose top level must be an object, since callers go on to use value() and items()
// by key. Both failures are logged here, so a caller only has to test for an empty result.
std::optional<json> ReadJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) {
    engine::Log::Error("content build: " + file.string() + ": missing");
    return std::nullopt;
  }
  // The last argument turns parse exceptions off. Bad syntax then comes back as a discarded value,
  // which the next test catches.
  json value = json::parse(in, nullptr, false);
  if (value.is_discarded() || !value.is_object()) {
    engine::Log::Error("content build: " + file.string() + ": not a JSON object (syntax error?)");
    return std::nullopt;
  }
  return value;
}

// The landing sheet's name is derived only here. CheckThemeReferences proves that the sheet
// exists, and WriteThemeData and PlanContactSheets then look it up under the same name.
std::string VehicleClip(const ThemeSource& theme) {
  return Catalogue::AssetName(theme.vehicle) + "Landing";
}

}  // namespace

// A positive thread count is taken as given; zero or less is replaced by a detected one.
ContentBuild::ContentBuild(BuildOptions options_) : options(std::move(options_)) {
  if (options.threads <= 0) {
    // Count the cores this process may use (taskset, containers), not the machine's.
    cpu_set_t cores;
    // If the affinity call fails, the count comes from the standard library, which may answer 0
    // when it cannot tell; max keeps at least one thread.
    options.threads = sched_getaffinity(0, sizeof cores, &cores) == 0
                          ? CPU_COUNT(&cores)
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  }
}

std::string ContentBuild::Show(const fs::path& file) const {
  return Catalogue::SourceName(options.source, file);
}

// Fills the members the planning steps read. Rigs are loaded before sheets, poses and the intro,
// because a clip is accepted only if its rig is already known. After the three files have been
// read, faults in animations.json are collected rather than stopping at the first, so one run can
// report several.
bool ContentBuild::LoadData() {
  std::optional<json> animations = ReadJson(options.data / "animations.json");
  std::optional<json> particleData = ReadJson(options.data / "particles.json");
  std::optional<json> propData = ReadJson(options.data / "props.json");
  if (!animations || !particleData || !propData) return false;
  particles = *particleData;
  // WriteThemeData falls back on the "default" set and PlanThemes walks "shared" without testing
  // again, so both must be there. The null defaults make an absent key fail these tests instead of
  // throwing.
  if (!particles.value("themes", json()).contains("default") ||
      !particles.value("shared", json()).is_object()) {
    engine::Log::Error("content build: particles.json needs \"themes\" (with \"default\") and \"shared\"");
    return false;
  }
  // Hashes the parsed data and not the file's text, so changes to spacing or key order alone do
  // not make the levels out of date.
  propsHash = BuildState::HashText(propData->dump());
  bool ok = true;
  for (const auto& [name, place] : propData->items()) {
    if (!place.is_object()) continue;
    // Fields left out take these defaults: an entry with only "size": 0.5 becomes x 0.71, y 0.70,
    // size 0.5, turned by -10 and not on top.
    props[name] = {place.value("x", 0.71), place.value("y", 0.70), place.value("size", 0.34),
                   place.value("rotate", -10.0), place.value("onTop", false)};
  }
  auto fault = [&](const std::string& what) {
    engine::Log::Error("content build: " + (options.data / "animations.json").string() + ": " + what);
    ok = false;
  };
  // value() returns a copy and items() merely refers to the object it is called on, so the copy
  // needs a name that lives as long as the loop. The clips in loadClips are held for the same
  // reason.
  const json rigData = animations->value("rigs", json::object());
  for (const auto& [name, rig] : rigData.items()) {
    if (!rig.is_object() || !rig.value("source", json()).is_string()) {
      fault("rig " + name + " needs a \"source\"");
      continue;
    }
    rigs[name] = {options.source / "art" / rig["source"].get<std::string>(),
                  rig.value("groups", std::vector<std::string>{})};
  }
  // Loads one group of clips into its map. A clip gets in only when it parses and its rig is
  // known, which is what lets PlanClips call rigs.at without a check.
  auto loadClips = [&](const char* key, std::map<std::string, RigClip>& into) {
    const json clips = animations->value(key, json::object());
    for (const auto& [name, data] : clips.items()) {
      std::string error;
      std::optional<RigClip> clip = RigClip::Parse(name, data, &error);
      if (!clip)
        fault(error);
      else if (!rigs.contains(clip->rig))
        fault("clip " + name + " uses the unknown rig " + clip->rig);
      else {
        // The hash covers this clip's own entry, so editing one clip in animations.json does not
        // change the hashes of the others.
        clipHashes[name] = BuildState::HashText(data.dump());
        into.emplace(name, std::move(*clip));
      }
    }
  };
  loadClips("sheets", sheets);
  loadClips("poses", poses);
  // The intro is optional: without this key the member stays empty and PlanClips plans no intro
  // job.
  if (animations->contains("intro")) {
    const json& data = (*animations)["intro"];
    std::string error;
    intro = RigClip::Parse("Intro", data, &error);
    introBackground = data.value("background", "");
    if (!intro)
      fault(error);
    else if (!rigs.contains(intro->rig))
      fault("the intro uses the unknown rig " + intro->rig);
    else
      clipHashes["Intro"] = BuildState::HashText(data.dump());
  }
  return ok;
}

// Needs themes and the loaded data. It runs before planning so that a bad reference stops the
// build early, and so that later lookups such as sheets.at in WriteThemeData cannot miss. Faults
// add up, and the result is false if there was at least one.
bool ContentBuild::CheckThemeReferences() {
  bool ok = true;
  for (const ThemeSource& theme : themes) {
    auto fault = [&](const std::string& what) {
      engine::Log::Error("content build: " + Show(theme.manifest) + ": " + what);
      ok = false;
    };
    if (!sheets.contains(VehicleClip(theme))) {
      fault("vehicle \"" + theme.vehicle + "\" has no landing sheet " + VehicleClip(theme) +
            " in animations.json");
    }
    for (const std::string& pose : theme.pimboWin) {
      if (!poses.contains(pose)) fault("win pose \"" + pose + "\" is not a pose in animations.json");
    }
    for (const char* stem : kThemeArt) {
      fs::path file = options.source / "art/themes" / theme.id / (std::string(stem) + ".svg");
      if (!fs::exists(file)) fault("the theme needs " + Show(file));
    }
  }
  for (const char* sheet : kMascotSheets) {
    // Without themes there is no manifest to name these sheets, so their absence is no fault then.
    if (!themes.empty() && !sheets.contains(sheet)) {
      engine::Log::Error("content build: animations.json has no sheet " + std::string(sheet));
      ok = false;
    }
  }
  if (!themes.empty() && !poses.contains("PimboComeOut")) {
    engine::Log::Error("content build: animations.json has no pose PimboComeOut");
    ok = false;
  }
  // Missing shared pictures only give a warning and leave the result alone, so the build goes on
  // without them.
  for (const char* stem : kUiArt) {
    fs::path file = options.source / "art/ui" / (std::string(stem) + ".svg");
    if (!fs::exists(file))
      engine::Log::Warning("content build: " + Show(file) + " is missing; the game will lack it");
  }
  return ok;
}

// The picture is the job's only input. The size limits are not listed as extra data: they are
// constants compiled into this program, whose own hash Run gives to the runner. The function
// copies its arguments, because it runs long after this call has returned.
Job ContentBuild::RenderJob(const std::string& id, const fs::path& svg, const std::string& output,
                            int maxHeight, double pixelsPerUnit, int maxWidth) {
  return {id, {svg}, {}, [this, svg, output, maxHeight, pixelsPerUnit, maxWidth](std::vector<std::string>* written) {
            return RenderArt(svg, output, maxHeight, pixelsPerUnit, maxWidth, written);
          }};
}

bool ContentBuild::RenderArt(const fs::path& svg, const std::string& output, int maxHeight,
                             double pixelsPerUnit, int maxWidth, std::vector<std::string>* written) {
  std::optional<SvgDocument> document = ReadSvg(svg);
  if (!document) return false;
  std::optional<engine::Rect> box = document->ViewBox();
  if (!box) {
    engine::Log::Error("content build: " + Show(svg) + ": needs a viewBox");
    return false;
  }
  // Pictures are shrunk to fit but never enlarged. With a limit of 1080, a 3840 by 2160 viewBox
  // gets scale 0.5 and becomes 1920 by 1080, while one of 200 by 100 keeps its size. The max below
  // keeps a very thin picture at least one pixel wide and high.
  double scale = std::min(1.0, static_cast<double>(maxHeight) / box->height);
  int w = std::max(1, static_cast<int>(std::lround(box->width * scale)));
  int h = std::max(1, static_cast<int>(std::lround(box->height * scale)));
  std::optional<Image> image = SvgRenderer::Render(document->Text(), Show(svg), w, h);
  if (!image) return false;
  // Cuts equally from both sides: at 3200 wide with a limit of 2560, the crop starts at column 320
  // and drops 320 columns on the right too. A limit of 0 means no cropping.
  if (maxWidth > 0 && w > maxWidth) image = image->Crop({(w - maxWidth) / 2, 0, maxWidth, h});
  written->push_back(output);
  // Only pictures with a pixels-per-unit value get a sidecar file, and it is then reported next to
  // the picture.
  if (pixelsPerUnit <= 0) return SpriteFile::Write(options.out, output, *image);
  written->push_back(SpriteFile::SidecarOf(output));
  return SpriteFile::Write(options.out, output, *image, pixelsPerUnit);
}

std::vector<Job> ContentBuild::PlanArt() {
  std::vector<Job> jobs;
  for (const fs::path& svg : SvgFiles(options.source / "art/ui")) {
    std::string stem = svg.stem().string();
    jobs.push_back(RenderJob("ui:" + stem, svg, P::UiSprite(stem), kBackgroundHeight, 0, kBackgroundShownWidth));
  }
  for (const fs::path& svg : SvgFiles(options.source / "art/answers")) {
    std::string name = Catalogue::AssetName(svg.stem().string());
    jobs.push_back(RenderJob("answer:" + name, svg, P::FoodSprite(name), LevelBuilder::kAnswer));
  }
  for (const ThemeSource& theme : themes) {
    // Takes whatever SVG files the theme's folder holds, not just those in kThemeArt; that list
    // only says which ones must exist.
    for (const fs::path& svg : SvgFiles(options.source / "art/themes" / theme.id)) {
      std::string stem = svg.stem().string();
      // The intro layers scroll in world units (1080 pixels are the camera's 10 units),
      // so all of their width shows in turn.
      bool scrolls = stem.starts_with("intro_");
      // This gives 1080 / 10 = 108 pixels per unit, so a layer 5400 pixels wide spans 50 units.
      // Other theme art passes 0 and gets no sidecar.
      double ppu = scrolls ? kBackgroundHeight / 10.0 : 0;
      jobs.push_back(RenderJob("theme-art:" + theme.name + ":" + stem, svg, P::ThemeSprite(theme.name, stem),
                               kBackgroundHeight, ppu, scrolls ? 0 : kBackgroundShownWidth));
    }
  }
  std::vector<fs::path> settings;
  if (fs::is_directory(options.source / "settings")) {
    for (const auto& entry : fs::directory_iterator(options.source / "settings")) {
      if (entry.path().extension() == ".json") settings.push_back(entry.path());
    }
  }
  std::sort(settings.begin(), settings.end());
  // One job copies all the settings files, with the whole list as its inputs. It is planned even
  // when there are none, and then succeeds without writing anything.
  jobs.push_back(
      {"settings", settings, {}, [this, settings](std::vector<std::string>* written) {
         bool ok = true;
         for (const fs::path& file : settings) {
           std::string relative = "Settings/" + file.filename().string();
           std::error_code error;
           fs::create_directories(options.out / "Settings", error);
           // Overwriting must be allowed, or the copy would fail as soon as an earlier build had
           // left the file there. A folder that could not be created shows up here as a failed
           // copy, and the loop still tries the remaining files.
           fs::copy_file(file, options.out / relative, fs::copy_options::overwrite_existing, error);
           if (error) engine::Log::Error("content build: cannot copy " + Show(file) + ": " + error.message());
           ok = ok && !error;
           written->push_back(relative);
         }
         return ok;
       }});
  return jobs;
}

// A builder made here only supplies the list of inputs; the job makes its own when it runs. The
// job refers to entries of themes, so that vector must not be changed or moved before the jobs are
// done.
std::vector<Job> ContentBuild::PlanLevels() {
  std::vector<Job> jobs;
  for (const ThemeSource& theme : themes) {
    for (const LevelSource& level : theme.levels) {
      LevelBuilder builder(options.source, options.out, theme, level, props);
      // The theme's name and the prop placements affect a level but are not among the files the
      // builder lists here, so they are added as hashes.
      jobs.push_back({"level:" + theme.name + ":" + level.name,
                      builder.Inputs(),
                      {{"theme", BuildState::HashText(theme.name)}, {"props", propsHash}},
                      [this, &theme, &level](std::vector<std::string>* written) {
                        return LevelBuilder(options.source, options.out, theme, level, props).Build(written);
                      }});
    }
  }
  return jobs;
}

std::vector<Job> ContentBuild::PlanClips() {
  std::vector<Job> jobs;
  // The clip and rig captured by reference are elements of std::map members, which keep their
  // address, so the jobs stay valid after this helper returns. The single flag chooses between one
  // pose path and numbered frame paths.
  auto plan = [&](const RigClip& clip, bool single) {
    const Rig& rig = rigs.at(clip.rig);
    jobs.push_back({"clip:" + clip.name,
                    {rig.source},
                    {{"clip", clipHashes[clip.name]}},
                    [this, &clip, &rig, single](std::vector<std::string>* written) {
                      return RenderClip(clip, rig, single, written);
                    }});
  };
  for (const auto& [name, clip] : sheets) plan(clip, false);
  for (const auto& [name, clip] : poses) plan(clip, true);
  if (intro) {
    const Rig& rig = rigs.at(intro->rig);
    fs::path background = options.source / "art" / introBackground;
    jobs.push_back({"intro",
                    {rig.source, background},
                    {{"clip", clipHashes["Intro"]}},
                    [this, &rig, background](std::vector<std::string>* written) {
                      return RenderIntro(rig, background, written);
                    }});
  }
  return jobs;
}

std::vector<Job> ContentBuild::PlanThemes() {
  std::vector<Job> jobs;
  for (const ThemeSource& theme : themes) {
    std::vector<fs::path> inputs{theme.manifest};
    for (const LevelSource& level : theme.levels) inputs.push_back(level.manifest);
    std::string frames;
    // The theme data lists one path per frame, so it must be rewritten when a frame count changes.
    // The text looks like "A:12;B:8;" and covers all sheets, so a new count in one of them affects
    // the manifest job of every theme. A change in how a clip moves does not.
    for (const auto& [name, clip] : sheets) frames += name + ":" + std::to_string(clip.frames) + ";";
    BuildState::Inputs extra{{"sheets", BuildState::HashText(frames)},
                             {"particles", BuildState::HashText(particles.dump())}};
    jobs.push_back(
        {"manifests:" + theme.name, inputs, extra,
         [this, &theme](std::vector<std::string>* written) { return WriteThemeData(theme, written); }});
  }
  // Effects that belong to no theme: the sticker book's drops, the quiz's sparkle.
  jobs.push_back({"particles:shared",
                  {},
                  {{"particles", BuildState::HashText(particles.dump())}},
                  [this](std::vector<std::string>* written) {
                    bool ok = true;
                    for (const auto& [name, data] : particles["shared"].items()) {
                      // The write stands before "&& ok" so that one failed effect does not keep
                      // the rest from being written.
                      ok = WriteParticle(P::SharedParticle(name), data, written) && ok;
                    }
                    return ok;
                  }});
  return jobs;
}

// The skeletons folder is optional; each JSON file directly inside it becomes a job. As with
// levels, one builder lists the inputs and another does the work.
std::vector<Job> ContentBuild::PlanSkeletons() {
  std::vector<Job> jobs;
  const fs::path folder = options.source / "skeletons";
  if (!fs::is_directory(folder)) return jobs;
  std::vector<fs::path> descriptions;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") descriptions.push_back(entry.path());
  }
  std::sort(descriptions.begin(), descriptions.end());
  for (const fs::path& file : descriptions) {
    SkeletonBuilder builder(options.source, options.out, file);
    jobs.push_back({"skeleton:" + file.stem().string(),
                    builder.Inputs(),
                    {},
                    [this, file](std::vector<std::string>* written) {
                      return SkeletonBuilder(options.source, options.out, file).Build(written);
                    }});
  }
  return jobs;
}

// These jobs are planned before any picture is built, so their inputs are the authored files
// behind the pictures and not the built sprites. A changed level or rig source thus counts as a
// change for the sheet as well.
std::vector<Job> ContentBuild::PlanContactSheets() {
  std::vector<Job> jobs;
  for (const ThemeSource& theme : themes) {
    std::vector<fs::path> inputs{theme.manifest};
    for (const LevelSource& level : theme.levels) {
      std::vector<fs::path> more = LevelBuilder(options.source, options.out, theme, level, props).Inputs();
      inputs.insert(inputs.end(), more.begin(), more.end());
    }
    std::vector<const RigClip*> clips;
    std::string hashes;
    // Win poses add only their hashes here; the clips handed to ContactSheet are the mascot's
    // sheets and the vehicle's landing.
    for (const std::string& pose : theme.pimboWin) hashes += clipHashes[pose];
    std::vector<std::string> names(std::begin(kMascotSheets), std::end(kMascotSheets));
    names.push_back(VehicleClip(theme));
    for (const std::string& name : names) {
      if (auto clip = sheets.find(name); clip != sheets.end()) {
        clips.push_back(&clip->second);
        hashes += clipHashes[name];
        inputs.push_back(rigs.at(clip->second.rig).source);
      }
    }
    jobs.push_back({"contact:" + theme.name,
                    inputs,
                    {{"clips", BuildState::HashText(hashes)}},
                    [this, &theme, clips](std::vector<std::string>* written) {
                      written->push_back(P::ContactSheet(theme.name));
                      return ContactSheet::Build(options.out, theme, clips, P::ContactSheet(theme.name));
                    }});
  }
  return jobs;
}

std::optional<SvgDocument> ContentBuild::ReadSvg(const fs::path& file) const {
  std::string error;
  std::optional<SvgDocument> document = SvgDocument::Load(file, &error);
  if (!document) engine::Log::Error("content build: " + Show(file) + ": " + error);
  return document;
}

// Goes through the frames twice. The first pass draws nothing and only gathers missing groups, so
// an incomplete rig is reported in one message before any frame is written.
bool ContentBuild::RenderClip(const RigClip& clip, const Rig& rig, bool single,
                              std::vector<std::string>* written) {
  std::optional<SvgDocument> document = ReadSvg(rig.source);
  if (!document) return false;
  std::vector<std::string> lacking;
  for (const std::string& group : rig.groups) {
    if (!document->Pivot(group)) lacking.push_back(group);
  }
  for (int frame = 0; frame < clip.frames; ++frame) clip.FrameSvg(*document, frame, &lacking);
  if (!lacking.empty()) {
    std::string list;
    for (const std::string& group : lacking) list += (list.empty() ? "" : ", ") + group;
    engine::Log::Error("content build: " + Show(rig.source) + ": clip " + clip.name +
                       " needs groups with an id and a data-pivot: " + list);
    return false;
  }
  for (int frame = 0; frame < clip.frames; ++frame) {
    // The first pass has already checked this frame's groups, so no list of missing ones is
    // passed.
    std::optional<Image> image = SvgRenderer::Render(clip.FrameSvg(*document, frame, nullptr),
                                                     Show(rig.source), clip.width, clip.height);
    std::string output = single ? P::Pose(clip.name) : P::ClipFrame(clip.name, frame);
    // The path is reported before the write, so a frame that fails is still in the list.
    written->push_back(output);
    if (!image || !SpriteFile::Write(options.out, output, *image)) return false;
  }
  return true;
}

bool ContentBuild::RenderIntro(const Rig& rig, const fs::path& background,
                               std::vector<std::string>* written) {
  // Both drawings are read before either is tested, so faults in both are logged in one run. The
  // intro member must be set; PlanClips plans this job only when it is.
  std::optional<SvgDocument> document = ReadSvg(rig.source);
  std::optional<SvgDocument> sky = ReadSvg(background);
  if (!document || !sky) return false;
  written->push_back(P::IntroVideo());
  return IntroClip::Render(*intro, *document, Show(rig.source), *sky, Show(background),
                           options.out / P::IntroVideo(), options.ffmpeg);
}

// Writes the theme's manifest, one frame list per sheet and the theme's particle effects. A
// failure is remembered while the remaining files are still written.
bool ContentBuild::WriteThemeData(const ThemeSource& theme, std::vector<std::string>* written) {
  bool ok = ManifestWriter::WriteTheme(options.out, theme, written);
  std::vector<std::string> clips(std::begin(kMascotSheets), std::end(kMascotSheets));
  clips.push_back(VehicleClip(theme));
  for (const std::string& name : clips) {
    ordered_json list = ordered_json::array();
    // Uses the same path function as RenderClip, so the list matches the files that the clip jobs
    // write.
    for (int k = 0; k < sheets.at(name).frames; ++k) list.push_back(P::ClipFrame(name, k));
    std::string sheet = P::Sheet(theme.name, name);
    ok = ManifestWriter::WriteJson(options.out / sheet, {{"listSprites", list}}) && ok;
    written->push_back(sheet);
  }
  // Themes without their own effects use the default ones.
  const json& themed = particles["themes"];
  // The sets are not merged: a theme with its own entry gets only the effects listed there.
  // LoadData has made sure that "default" exists.
  const json& effects = themed.contains(theme.name) ? themed[theme.name] : themed["default"];
  for (const auto& [kind, data] : effects.items()) {
    ok = WriteParticle(P::Particle(theme.name, kind), data, written) && ok;
  }
  return ok;
}

bool ContentBuild::WriteParticle(const std::string& path, const json& data,
                                 std::vector<std::string>* written) {
  std::string stem = data.value("sprite", "");
  // Works on a copy, because the default set is written again for each theme without its own
  // effects and must keep its original sprite names.
  ordered_json effect = data;
  effect["sprite"] = P::UiSprite(stem);
  written->push_back(path);
  bool ok = ManifestWriter::WriteJson(options.out / path, effect);
  // Here the effect file has already been written, but the job still fails if the sprite has no
  // SVG under art/ui.
  if (!fs::exists(options.source / "art/ui" / (stem + ".svg"))) {
    engine::Log::Error("content build: particles.json: " + path + " uses sprite \"" + stem +
                       "\", but content/art/ui/" + stem + ".svg does not exist");
    return false;
  }
  return ok;
}

// The order matters: LoadData and the catalogue feed the reference check, and planning relies on
// what that check has established.
int ContentBuild::Run() {
  auto started = std::chrono::steady_clock::now();
  std::optional<std::vector<ThemeSource>> catalogue = Catalogue::Load(options.source);
  if (!catalogue || !LoadData()) return 1;
  themes = std::move(*catalogue);
  if (!CheckThemeReferences()) return 1;

  // On Linux this path is the running program itself, so the runner receives a hash that changes
  // when the tool is rebuilt with different code.
  JobRunner runner(options.out, BuildState::HashFile("/proc/self/exe"), options.threads);
  std::vector<Job> jobs = PlanArt();
  for (std::vector<Job> more : {PlanLevels(), PlanClips(), PlanThemes(), PlanSkeletons()}) {
    std::move(more.begin(), more.end(), std::back_inserter(jobs));
  }
  // The contact sheets read the pictures the first batch wrote.
  std::vector<Job> sheetsJobs = PlanContactSheets();
  // Holds the ids of both batches, so Finish hears of the contact sheets even when they were not
  // run.
  std::vector<std::string> planned;
  for (const auto* batch : {&jobs, &sheetsJobs}) {
    for (const Job& job : *batch) planned.push_back(job.id);
  }
  JobRunner::Summary first = runner.Run(jobs);
  // If anything in the first batch failed, pictures may be missing, so the contact sheets are left
  // out and an empty summary stands in for them.
  JobRunner::Summary second = first.failed == 0 ? runner.Run(sheetsJobs) : JobRunner::Summary{};
  bool saved = runner.Finish(planned);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  int failed = first.failed + second.failed;
  char line[160];
  std::snprintf(line, sizeof line,
                "content build: %d jobs ran, %d up to date, %d failed, in %.1f s on %d threads",
                first.ran + second.ran, first.skipped + second.skipped, failed, seconds, options.threads);
  if (failed)
    engine::Log::Error(line);
  else
    std::printf("%s\n", line);
  // Success also needs Finish to have worked; if it did not, the status is 1 even though no job
  // failed.
  return failed == 0 && saved ? 0 : 1;
}

}  // namespace content_build
