/*
 * Reads the authored ad list and the animation data, checks them, and turns each ad into an icon,
 * a banner and a short video, plus one ads.json that names those files. Run drives it: Load must
 * succeed first, because the jobs look up clips and required keys without testing for them. The
 * jobs only read the state Load filled, and they hold references into the ads vector, which must
 * not change once jobs exist. With an SDK output folder set, a second runner draws the same art
 * under other file names, with the closing picture held longer.
 */
#include "tools/content_build/house_ads.h"

#include <cmath>
#include <fstream>

#include "platform/engine/core/log.h"
#include "tools/content_build/build_state.h"
#include "tools/content_build/child_process.h"
#include "tools/content_build/manifest_writer.h"
#include "tools/content_build/svg_renderer.h"

namespace content_build {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* kWalk = "PimboWalk";

// Parses without exceptions, so broken JSON arrives as a discarded value. Only an object passes,
// which lets Load ask for keys by name.
std::optional<ordered_json> ReadJson(const fs::path& file) {
  std::ifstream in(file);
  ordered_json value = in ? ordered_json::parse(in, nullptr, false) : ordered_json();
  if (!in || value.is_discarded() || !value.is_object()) {
    engine::Log::Error("house ads: " + file.string() + ": missing or not a JSON object");
    return std::nullopt;
  }
  return value;
}

std::string IconFile(const std::string& theme) {
  return theme + "_icon.png";
}
std::string BannerFile(const std::string& theme) {
  return theme + "_banner.png";
}
std::string VideoFile(const std::string& theme) {
  return theme + "_video.mp4";
}

std::string InterstitialFile(const std::string& theme) {
  return theme + "_interstitial.png";
}
std::string TrailerFile(const std::string& theme) {
  return theme + "_trailer.mp4";
}

// A wide layer rendered once, as tall as the frame, for the frames to slide across.
std::optional<Image> RenderLayer(const SvgDocument& layer, const std::string& source, int height) {
  std::optional<engine::Rect> box = layer.ViewBox();
  if (!box) return std::nullopt;
  double scale = height / box->height;
  return SvgRenderer::Render(layer.Text(), source, static_cast<int>(std::ceil(box->width * scale)), height);
}

// How fast a layer may slide so that it still covers the frame at the clip's end.
double SlideSpeed(const Image& layer, int frameWidth, double wanted, double seconds) {
  // The layer may move only by the width it has to spare: 1800 pixels over a 1280 frame in 6
  // seconds allow 520 / 6, about 86.7 pixels a second, even if 180 is wanted. A layer no wider
  // than the frame gets speed 0.
  return std::min(wanted, std::max(0.0, (layer.Width() - frameWidth) / seconds));
}

}  // namespace

HouseAds::HouseAds(HouseAdsOptions options_) : options(std::move(options_)) {}

std::optional<SvgDocument> HouseAds::ReadSvg(const fs::path& file) const {
  std::string error;
  std::optional<SvgDocument> document = SvgDocument::Load(file, &error);
  if (!document) engine::Log::Error("house ads: " + file.string() + ": " + error);
  return document;
}

fs::path HouseAds::ThemeArt(const Ad& ad, const std::string& stem) const {
  return options.source / "art/themes" / ad.theme / (stem + ".svg");
}

// Faults in single ads are logged and the loop goes on, so one run reports them together. A list
// of the wrong shape or an unusable walk clip ends the method at once, since the later steps build
// on both.
bool HouseAds::Load() {
  const fs::path listFile = options.data / "house_ads.json";
  std::optional<ordered_json> authored = ReadJson(listFile);
  std::optional<ordered_json> animations = ReadJson(options.data / "animations.json");
  if (!authored || !animations) return false;
  list = *authored;
  // Hashes the parsed list instead of the file's bytes, so changes in spacing do not count but the
  // order of keys does.
  dataHash = BuildState::HashText(list.dump());
  bool ok = true;
  auto fault = [&](const std::string& what) {
    engine::Log::Error("house ads: " + listFile.string() + ": " + what);
    ok = false;
  };
  if (!list.value("ad_count", json()).is_number_integer() || !list.value("ads", json()).is_array() ||
      !list.value("music", json()).is_string()) {
    fault("needs \"ad_count\", \"music\" and \"ads\"");
    return false;
  }
  std::string walkError;
  std::optional<RigClip> walk =
      RigClip::Parse(kWalk, (*animations)["sheets"].value(kWalk, json()), &walkError);
  if (!walk) {
    fault(std::string("animations.json has no usable sheet ") + kWalk + ": " + walkError);
    return false;
  }
  clips.emplace(kWalk, std::move(*walk));
  rigFile = options.source / "art" / (*animations)["rigs"]["pimbo"].value("source", "");
  for (const ordered_json& entry : list["ads"]) {
    if (!entry.is_object()) {
      fault("an ad is not an object");
      continue;
    }
    Ad ad{entry, entry.value("theme", ""), entry.value("pose", ""), entry.value("friend", "")};
    // ListJob later copies these keys, and the two number keys below, by name from a const entry,
    // where a missing key is not allowed.
    for (const char* key : {"title", "short", "website", "install_url"}) {
      if (!entry.value(key, json()).is_string()) fault("ad \"" + ad.theme + "\" needs \"" + key + "\"");
    }
    for (const char* key : {"id", "ad_game_store_id"}) {
      if (!entry.value(key, json()).is_number_integer())
        fault("ad \"" + ad.theme + "\" needs \"" + key + "\"");
    }
    if (!fs::is_directory(options.source / "art/themes" / ad.theme))
      fault("no theme art for \"" + ad.theme + "\"");
    if (!fs::exists(options.source / "art/levels" / ad.theme / (ad.friendLevel + ".svg")))
      fault("ad \"" + ad.theme + "\": no level drawing \"" + ad.friendLevel + "\"");
    std::string error;
    std::optional<RigClip> pose =
        RigClip::Parse(ad.pose, (*animations)["poses"].value(ad.pose, json()), &error);
    if (!pose)
      fault("ad \"" + ad.theme + "\": \"" + ad.pose + "\" is not a pose of animations.json");
    else
      clips.emplace(ad.pose, std::move(*pose));
    // A faulty ad is added as well, but ok is then false and Run stops before any job is made.
    ads.push_back(std::move(ad));
  }
  if (!fs::exists(options.sounds / list["music"].get<std::string>()))
    fault("the music " + (options.sounds / list["music"].get<std::string>()).string() + " is not built");
  return ok;
}

// Covers the square with the theme's thumbnail, then draws the first frame of the ad's pose on
// top. The figure's box leaves 44 pixels free on the left and right, 34 above and 54 below, so it
// sits slightly above the middle.
std::optional<Image> HouseAds::Icon(const Ad& ad, const SvgDocument& rig) {
  std::optional<SvgDocument> backdrop = ReadSvg(ThemeArt(ad, "thumbnail"));
  if (!backdrop) return std::nullopt;
  Image icon(kIconSize, kIconSize);
  cairo_t* cr = cairo_create(icon.Surface());
  bool ok =
      SvgRenderer::Draw(cr, backdrop->Text(), ThemeArt(ad, "thumbnail").string(), 0, 0, kIconSize, kIconSize);
  // Pimbo fills most of the icon: at the size of a finger it must still read as Pimbo.
  ok = ok && SvgRenderer::Draw(cr, clips.at(ad.pose).FrameSvg(rig, 0, nullptr), rigFile.string(), 44, 34,
                               kIconSize - 88, kIconSize - 88);
  cairo_destroy(cr);
  return ok ? std::optional<Image>(std::move(icon)) : std::nullopt;
}

// The pose's box spans x 110 to 630 and the friend's 640 to 1180, which leaves 10 pixels between
// them. Video later paints this same image, unscaled, as its closing picture.
std::optional<Image> HouseAds::Banner(const Ad& ad, const SvgDocument& rig) {
  const fs::path backdropFile = ThemeArt(ad, "select_level_background");
  const fs::path friendFile = options.source / "art/levels" / ad.theme / (ad.friendLevel + ".svg");
  std::optional<SvgDocument> backdrop = ReadSvg(backdropFile);
  std::optional<SvgDocument> friendArt = ReadSvg(friendFile);
  if (!backdrop || !friendArt) return std::nullopt;
  Image banner(kBannerWidth, kBannerHeight);
  cairo_t* cr = cairo_create(banner.Surface());
  bool ok = SvgRenderer::Draw(cr, backdrop->Text(), backdropFile.string(), 0, 0, kBannerWidth, kBannerHeight);
  ok = ok && SvgRenderer::Draw(cr, friendArt->Text(), friendFile.string(), 640, 130, 540, 540);
  ok = ok && SvgRenderer::Draw(cr, clips.at(ad.pose).FrameSvg(rig, 0, nullptr), rigFile.string(), 110, 150,
                               520, 520);
  cairo_destroy(cr);
  return ok ? std::optional<Image>(std::move(banner)) : std::nullopt;
}

// Renders the two landscape layers and the walk's frames once, then composes each video frame from
// them and pipes the raw pixels to ffmpeg, which adds the music. Returns true only when every
// write worked and ffmpeg exited with status 0.
bool HouseAds::Video(const Ad& ad, const SvgDocument& rig, const Image& banner, const fs::path& output,
                     VideoCut cut) {
  std::optional<SvgDocument> farArt = ReadSvg(ThemeArt(ad, "intro_far"));
  std::optional<SvgDocument> nearArt = ReadSvg(ThemeArt(ad, "intro_near"));
  if (!farArt || !nearArt) return false;
  std::optional<Image> far = RenderLayer(*farArt, ThemeArt(ad, "intro_far").string(), kVideoHeight);
  std::optional<Image> near = RenderLayer(*nearArt, ThemeArt(ad, "intro_near").string(), kVideoHeight);
  if (!far || !near) return false;
  const double farSpeed = SlideSpeed(*far, kVideoWidth, 60, cut.seconds);
  const double nearSpeed = SlideSpeed(*near, kVideoWidth, 180, cut.seconds);
  const RigClip& walk = clips.at(kWalk);
  const int walkSize = 420;
  std::vector<Image> steps;
  for (int k = 0; k < walk.frames; ++k) {
    std::optional<Image> step =
        SvgRenderer::Render(walk.FrameSvg(rig, k, nullptr), rigFile.string(), walkSize, walkSize);
    if (!step) return false;
    steps.push_back(std::move(*step));
  }
  const fs::path music = options.sounds / list["music"].get<std::string>();
  char size[32], rate[16], seconds[16], fade[64];
  std::snprintf(size, sizeof size, "%dx%d", kVideoWidth, kVideoHeight);
  std::snprintf(rate, sizeof rate, "%d", kVideoFps);
  std::snprintf(seconds, sizeof seconds, "%g", cut.seconds);
  std::snprintf(fade, sizeof fade, "afade=t=out:st=%g:d=0.7", cut.seconds - 0.7);
  // Raw frames on standard input carry no header, so pixel format, size and rate must stand before
  // the first -i. The bgra order is how cairo's 32-bit ARGB lies in memory on a little-endian
  // machine. The -t option ends the output with the clip even when the music is longer.
  std::optional<ChildProcess> encoder = ChildProcess::Start(
      {options.ffmpeg, "-y",           "-loglevel", "error", "-f",        "rawvideo",   "-pix_fmt",
       "bgra",         "-s",           size,        "-r",    rate,        "-i",         "-",
       "-i",           music.string(), "-t",        seconds, "-af",       fade,         "-c:v",
       "libx264",      "-preset",      "veryfast",  "-crf",  "23",        "-pix_fmt",   "yuv420p",
       "-c:a",         "aac",          "-b:a",      "96k",   "-movflags", "+faststart", output.string()});
  if (!encoder) return false;
  const int frames = static_cast<int>(cut.seconds * kVideoFps);
  // The landscape scrolls past Pimbo walking on the spot; then the banner fades in over the walk.
  const double fadeFrom = cut.pictureFrom * kVideoFps;
  bool ok = true;
  for (int frame = 0; frame < frames && ok; ++frame) {
    double t = static_cast<double>(frame) / kVideoFps;
    Image picture(kVideoWidth, kVideoHeight);
    cairo_t* cr = cairo_create(picture.Surface());
    cairo_set_source_surface(cr, far->Surface(), -farSpeed * t, 0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, near->Surface(), -nearSpeed * t, 0);
    cairo_paint(cr);
    // Turns time into a walk step and wraps round: at 12 steps a second with 8 steps, t = 1 gives
    // 12 % 8, step 4.
    const Image& step = steps[static_cast<size_t>(std::floor(t * walk.fps)) % steps.size()];
    cairo_set_source_surface(cr, step.Surface(), 380, kVideoHeight - walkSize - 40);
    cairo_paint(cr);
    if (frame >= fadeFrom) {
      cairo_set_source_surface(cr, banner.Surface(), 0, 0);
      // Adding one makes the banner faintly visible in its first frame already. At 30 frames a
      // second the fade takes 18 frames, from 1/18 up to full, and min holds it there.
      cairo_paint_with_alpha(cr, std::min(1.0, (frame - fadeFrom + 1) / (kVideoFps * 0.6)));
    }
    cairo_destroy(cr);
    // Pending drawing must be finished before the pixels are read directly.
    cairo_surface_flush(picture.Surface());
    // Sends exactly width * 4 bytes for each row, so any padding at the end of a row in memory
    // stays out of the stream.
    for (int y = 0; y < kVideoHeight && ok; ++y)
      ok = encoder->Write(picture.Row(y), static_cast<size_t>(kVideoWidth) * 4);
  }
  int status = encoder->Finish();
  if (status != 0)
    engine::Log::Error("house ads: ffmpeg (" + options.ffmpeg + ") failed making " + output.string() +
                       ", exit status " + std::to_string(status));
  std::error_code ignored;
  // Removes a partial video, so that a failed run does not leave a file that looks finished.
  if (!ok || status != 0) fs::remove(output, ignored);
  return ok && status == 0;
}

bool HouseAds::MakeAd(const Ad& ad, std::vector<std::string>* written) {
  std::optional<SvgDocument> rig = ReadSvg(rigFile);
  if (!rig) return false;
  std::optional<Image> icon = Icon(ad, *rig);
  std::optional<Image> banner = Banner(ad, *rig);
  *written = {IconFile(ad.theme), BannerFile(ad.theme), VideoFile(ad.theme)};
  // Saving runs from left to right and stops at the first failure. The banner starts to fade in
  // one second before the end and, after 0.6 seconds of fading, stands complete for about 0.4.
  return icon && banner && icon->Save((options.out / IconFile(ad.theme)).string()) &&
         banner->Save((options.out / BannerFile(ad.theme)).string()) &&
         Video(ad, *rig, *banner, options.out / VideoFile(ad.theme), {kVideoSeconds, kVideoSeconds - 1});
}

bool HouseAds::MakeSdkAd(const Ad& ad, std::vector<std::string>* written) {
  std::optional<SvgDocument> rig = ReadSvg(rigFile);
  if (!rig) return false;
  std::optional<Image> icon = Icon(ad, *rig);
  std::optional<Image> picture = Banner(ad, *rig);
  *written = {IconFile(ad.theme), InterstitialFile(ad.theme), TrailerFile(ad.theme)};
  // The trailer walks for most of its length; its picture then stays long enough to be seen.
  return icon && picture && icon->Save((options.sdkOut / IconFile(ad.theme)).string()) &&
         picture->Save((options.sdkOut / InterstitialFile(ad.theme)).string()) &&
         Video(ad, *rig, *picture, options.sdkOut / TrailerFile(ad.theme),
               {kTrailerSeconds, kTrailerSeconds - 2.5});
}

// Names the files the drawing methods open for this ad, plus the music. A step that starts to read
// another file needs it added here, or the job's inputs no longer cover what it uses.
std::vector<fs::path> HouseAds::AdInputs(const Ad& ad) const {
  std::vector<fs::path> inputs{rigFile, options.sounds / list["music"].get<std::string>(),
                               options.source / "art/levels" / ad.theme / (ad.friendLevel + ".svg")};
  for (const char* stem : {"thumbnail", "select_level_background", "intro_far", "intro_near"})
    inputs.push_back(ThemeArt(ad, stem));
  return inputs;
}

// The job id and the file names depend on the theme alone, so each theme can have only one ad.
Job HouseAds::AdJob(const Ad& ad) {
  BuildState::Inputs extra{
      {"ad", BuildState::HashText(ad.entry.dump())},
      {"clips", BuildState::HashText(std::to_string(clips.at(ad.pose).frames) + ad.pose)}};
  return {"house-ad:" + ad.theme, AdInputs(ad), extra,
          [this, &ad](std::vector<std::string>* written) { return MakeAd(ad, written); }};
}

Job HouseAds::SdkAdJob(const Ad& ad) {
  BuildState::Inputs extra{
      {"ad", BuildState::HashText(ad.entry.dump())},
      {"clips", BuildState::HashText(std::to_string(clips.at(ad.pose).frames) + ad.pose)}};
  return {"sdk-ad:" + ad.theme, AdInputs(ad), extra,
          [this, &ad](std::vector<std::string>* written) { return MakeSdkAd(ad, written); }};
}

// Publishes the listed fields and the file names; pose and friend stay out. The job has no input
// files, as the hash of the parsed list takes their place. The ad count is copied as authored, not
// counted.
Job HouseAds::ListJob() {
  return {"house-ads:list", {}, {{"list", dataHash}}, [this](std::vector<std::string>* written) {
            ordered_json entries = ordered_json::array();
            for (const Ad& ad : ads) {
              ordered_json entry;
              for (const char* key : {"id", "ad_game_store_id", "title", "short", "website", "install_url"})
                entry[key] = ad.entry[key];
              entry["icon"] = IconFile(ad.theme);
              entry["banner"] = BannerFile(ad.theme);
              entry["video"] = VideoFile(ad.theme);
              entries.push_back(entry);
            }
            written->push_back("ads.json");
            return ManifestWriter::WriteJson(options.out / "ads.json",
                                             {{"ad_count", list["ad_count"]}, {"ads", entries}});
          }};
}

int HouseAds::Run() {
  if (!Load()) return 1;
  std::error_code error;
  fs::create_directories(options.out, error);
  // On Linux this path is the running program itself, so the hash changes when the tool is rebuilt
  // with different code.
  JobRunner runner(options.out, BuildState::HashFile("/proc/self/exe"), options.threads);
  std::vector<Job> jobs{ListJob()};
  for (const Ad& ad : ads) jobs.push_back(AdJob(ad));
  std::vector<std::string> planned;
  for (const Job& job : jobs) planned.push_back(job.id);
  JobRunner::Summary summary = runner.Run(jobs);
  bool saved = runner.Finish(planned);
  if (!options.sdkOut.empty()) {
    fs::create_directories(options.sdkOut, error);
    JobRunner sdkRunner(options.sdkOut, BuildState::HashFile("/proc/self/exe"), options.threads);
    std::vector<Job> sdkJobs;
    std::vector<std::string> sdkPlanned;
    for (const Ad& ad : ads) {
      sdkJobs.push_back(SdkAdJob(ad));
      sdkPlanned.push_back(sdkJobs.back().id);
    }
    JobRunner::Summary sdkSummary = sdkRunner.Run(sdkJobs);
    // Finish stands before the && so that it still runs when the first runner could not save.
    saved = sdkRunner.Finish(sdkPlanned) && saved;
    summary.ran += sdkSummary.ran;
    summary.skipped += sdkSummary.skipped;
    summary.failed += sdkSummary.failed;
  }
  std::printf("house ads: %d jobs ran, %d up to date, %d failed\n", summary.ran, summary.skipped,
              summary.failed);
  return summary.failed == 0 && saved ? 0 : 1;
}

}  // namespace content_build
