/*
 * Turns the command line into one action: play the game, check or list the content, or show,
 * forget or reset the kept data. main parses into ProgramOptions, Refusal judges them and sets the
 * content root, and then the chosen subcommand runs, or Play when there is none. Play opens the
 * preferences and the record, starts the main loop, loads a scene, and follows a script or runs
 * the window until it ends. The exit status is 2 when the command is refused, 1 when its work
 * fails and 0 otherwise.
 */
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/ads_network.h"
#include "app/automation/script_runner.h"
#include "app/data_commands.h"
#include "app/install_layout.h"
#include "app/option_checks.h"
#include "app/program_options.h"
#include "app/record.h"
#include "game/analytics/analytics_service.h"
#include "game/core/content_catalogue.h"
#include "game/core/content_checker.h"
#include "game/scenes/developer_start.h"
#include "game/scenes/scene_registry.h"
#include "game/scenes/start/start_scene.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/world.h"
#include "platform/engine/device/application.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/runtime/engine_context.h"
#include "platform/engine/runtime/main_loop.h"
#include "platform/engine/storage/prefs.h"
#include "samples/demo_scene.h"

namespace {

// Where the gameplay scene scatters jigsaw pieces: the scene lays out this many places.
constexpr int kJigsawScatterPlaces = 6;

// Without a settings folder no override is set, and the packaged settings apply.
void UseContent(const ProgramOptions& options) {
  engine::Resources::SetContentRoot(options.contentDir);
  if (!options.settingsDir.empty()) engine::Resources::SetSettingsOverride(options.settingsDir);
}

// Prints every problem before the summary line, so one run shows all there is to mend.
int CheckContent() {
  ContentCatalogue catalogue = ContentCatalogue::Load();
  std::vector<ContentProblem> problems = ContentChecker::Check(catalogue, kJigsawScatterPlaces);
  for (const ContentProblem& problem : problems) std::cout << problem.Describe() << "\n";
  // An empty catalogue is a failure of its own: with nothing to check there may be no problems
  // either, and a wrong folder would pass as "content ok: 0 themes".
  if (catalogue.themes.empty()) {
    std::cout << "no themes under " << engine::Resources::ContentRoot().string() << "/ThemesData\n";
    return 1;
  }
  std::cout << (problems.empty() ? "content ok: " : "content broken: ") << catalogue.themes.size()
            << " themes, " << catalogue.levels.size() << " levels, " << catalogue.stickers.size()
            << " stickers, " << catalogue.answers.size() << " answers, " << problems.size() << " problems\n";
  return problems.empty() ? 0 : 1;
}

int ListContent() {
  std::cout << ContentCatalogue::ToJson(ContentCatalogue::Load().themes).dump(2) << "\n";
  return 0;
}

// There is no default case, so a compiler can warn when a kind is added; the last return answers
// for a value without a case.
const char* SoundEventName(engine::AudioEventKind kind) {
  switch (kind) {
    case engine::AudioEventKind::Play:
      return "play";
    case engine::AudioEventKind::Stop:
      return "stop";
    case engine::AudioEventKind::Pause:
      return "pause";
    case engine::AudioEventKind::Resume:
      return "resume";
  }
  return "play";
}

// The folder must be set before the store is opened, because the store's path is built from it.
void OpenPersistentData(const ProgramOptions& options) {
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  engine::Prefs::Open(engine::Application::PersistentDataPath() / DataCommands::kPrefsFileName);
}

// Unlike show and forget, this works through the open preference store, so the store is opened
// first.
int ResetProgress(const ProgramOptions& options) {
  OpenPersistentData(options);
  return DataCommands::ResetProgress(std::cout);
}

// Show and forget name the folder without making it.
std::filesystem::path DataFolder(const ProgramOptions& options) {
  // A named folder is made absolute and tidied for the messages: "./a/../b" given in /home becomes
  // /home/b.
  return options.dataDir.empty() ? engine::Application::DefaultPersistentDataPath()
                                 : std::filesystem::absolute(options.dataDir).lexically_normal();
}

// Tells only that a variable is set, not that the display answers; MainLoop::Start finds that out.
bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Why the command cannot work, judged before anything starts; the content root is set on the way.
std::optional<std::string> Refusal(ProgramOptions& options, bool playing, bool writesData) {
  // A folder given with --content wins. The search may also come back empty, which Problem then
  // refuses.
  if (options.contentDir.empty()) options.contentDir = InstallLayout::ContentRoot();
  std::optional<std::string> problem = OptionChecks::Problem(options, engine::World::SceneNames());
  // Content and data commands need neither a display nor a script, so only a run is held to these
  // rules.
  if (!problem && playing) problem = OptionChecks::RunProblem(options, HasDisplay());
  if (problem) return problem;
  UseContent(options);
  // This check loads the themes, so it must come after UseContent, and after Problem has made sure
  // that the content folder exists.
  problem = OptionChecks::ChoiceProblem(options);
  // The folder is made last, so that a command refused for another reason leaves no new folder
  // behind.
  if (!problem && writesData) problem = OptionChecks::MakeDataFolder(options.dataDir);
  return problem;
}

int Play(const ProgramOptions& options) {
  OpenPersistentData(options);
  // Opened before the main loop starts, so a record that cannot be opened ends the run before any
  // window appears.
  if (!Record::Open(options.recordDir)) return 2;

  engine::MainLoopOptions loop;
  loop.headless = options.headless;
  loop.width = options.width;
  loop.height = options.height;
  loop.seed = options.seed;
  loop.renderer = options.renderer;
  if (!engine::MainLoop::Start(loop)) {
    std::cerr << "pimbo: cannot open the " << (options.headless ? "offscreen frame" : "window") << "\n";
    return 1;
  }
  // Nobody watches a headless run: only the frames its screenshots ask for are drawn.
  engine::Renderer::SetDrawOnRequestOnly(options.headless && !options.drawEveryFrame);
  // The second function is the clock that stamps the events. It is the unscaled one, so slowing or
  // pausing game time does not shift the recorded times.
  engine::AudioSystem::Device().SetRecorder(
      [](const engine::AudioEvent& event) {
        Record::Sound(SoundEventName(event.kind), event.name, event.time);
      },
      [] { return engine::Time::UnscaledTime(); });
  // Set before the scene loads, so that events sent during the load are recorded too.
  AnalyticsService::Configure([](const services::AnalyticsEvent& event) { Record::Analytics(event); });
  AdsNetwork::Start(options.headless);
  // Must precede LoadScene, so that the choice is there when the scene starts. -1 stands for no
  // level given, since 0 is a real level.
  DeveloperStart::Set(options.theme, options.level.value_or(-1));
  engine::World::LoadScene(options.scene.empty() ? std::string(StartScene::kName) : options.scene);
  // Without this step the first script command would run before the scene is there.
  engine::MainLoop::Step(0);  // the load happens at the end of a frame

  int status = 0;
  if (!options.script.empty()) {
    ScriptRunner runner;
    bool ok = false;
    if (options.script == "-") {
      ok = runner.Run(std::cin);
    } else {
      std::ifstream file(options.script);
      ok = runner.Run(file);
    }
    status = ok ? 0 : 1;
  } else {
    // RunProblem has refused a headless run without a script, so a run that gets here has a
    // window. Its status stays 0.
    engine::MainLoop::RunWindowed();
  }
  // The record closes last, because the sound and analytics functions set above write to it and
  // may still be called while the engine shuts down.
  AdsNetwork::Stop();
  engine::MainLoop::Shutdown();
  Record::Close();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The run's engine: it goes as main returns, the scene and assets before the devices, and
  // leaves nothing of itself to the program's static destruction.
  engine::EngineContext engine;
  // Scenes are registered before the options are declared: the help of --scene lists their names,
  // and Refusal checks the chosen one against them.
  DemoScene::Register();
  RegisterGameScenes();
  CLI::App app{"Pimbo: a free educational game for young children"};
  ProgramOptions options;
  std::string size = "1280x720";
  std::string renderer = "auto";
  app.add_flag("--headless", options.headless, "Run without a window, on a simulated clock");
  app.add_flag("--draw-every-frame", options.drawEveryFrame,
               "Headless: draw every frame, not only those a screenshot asks for (for profiling)");
  app.add_option("--script", options.script, "Automation script to play (- reads standard input)");
  app.add_option("--record", options.recordDir, "Folder for the record: log, sounds, analytics, screenshots");
  // A check answers with an empty text when the value is good, otherwise with the reason that the
  // parser reports.
  app.add_option("--seed", options.seed, "Seed of the random generator")->check(OptionChecks::SeedProblem);
  app.add_option("--data-dir", options.dataDir, "Persistent data folder (default ~/.local/share/pimbo)");
  app.add_option("--settings", options.settingsDir,
                 "Folder of settings files that override the packaged ones");
  app.add_option("--content", options.contentDir, "Content root (default: the content beside the program)");
  // The check also does the converting: it writes options.renderer, and the local text is not used
  // after parsing. When the option is not given, no check runs and the default in ProgramOptions
  // stands.
  app.add_option("--renderer", renderer,
                 "How a window is drawn: auto (the GPU when the machine has one), gpu or software")
      ->check([&options](const std::string& text) {
        return OptionChecks::RendererProblem(text, options.renderer);
      });
  // All three parts must be read and the middle one must be an x: "1280x720" gives 1280, x and
  // 720, while "1280*720" and "0x720" are refused.
  app.add_option("--size", size, "Window or frame size, WxH")->check([](const std::string& s) {
    int w = 0, h = 0;
    char x = 0;
    return std::sscanf(s.c_str(), "%d%c%d", &w, &x, &h) == 3 && x == 'x' && w > 0 && h > 0
               ? std::string()
               : std::string("size must look like 1280x720");
  });
  app.add_option(
      "--scene", options.scene,
      "Start in this scene (for development): " + OptionChecks::Listed(engine::World::SceneNames()));
  app.add_option("--theme", options.theme,
                 "Theme a run started in the Gameplay scene plays (default Animals)");
  app.add_option("--level", options.level, "Level of that theme, from 0 (default 0)");
  app.add_flag("--verbose", options.verbose,
               "Print the debug lines too (the record's log.txt keeps them anyway)");
  // Options such as --content may follow the subcommand too.
  app.fallthrough();
  CLI::App* content = app.add_subcommand("content", "Look at the packaged content");
  CLI::App* check =
      content->add_subcommand("check", "Verify every rule the game relies on; fails naming the asset");
  CLI::App* list = content->add_subcommand("list", "Print the catalogue as JSON");
  // A bare "pimbo content" is an error, as is a bare "pimbo data" below; the program itself has no
  // such demand, because no subcommand means play.
  content->require_subcommand(1);
  CLI::App* data = app.add_subcommand("data", "Look at or reset what the game keeps on this computer");
  CLI::App* show = data->add_subcommand(
      "show",
      "Print the data folder, what each file in it is for, the preference keys and the sticker boards");
  CLI::App* forget = data->add_subcommand(
      "forget", "Delete the analytics store and the push token (progress and boards stay)");
  CLI::App* reset =
      data->add_subcommand("reset-progress", "Lock themes and levels again (stickers are kept)");
  data->require_subcommand(1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // A request for help is also a ParseError, so it has to be caught first; otherwise it would be
    // reported as a mistake with status 2.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "pimbo: " << e.what() << "\n";
    return 2;
  }
  // The text is either the default or has passed the check of --size, so both numbers are there to
  // read.
  std::sscanf(size.c_str(), "%dx%d", &options.width, &options.height);
  engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
  const bool playing = app.get_subcommands().empty();
  // Only playing and reset-progress may create the data folder; show and forget must leave a
  // missing one missing.
  if (std::optional<std::string> problem = Refusal(options, playing, playing || reset->parsed())) {
    std::cerr << "pimbo: " << *problem << "\n";
    return 2;
  }
  if (check->parsed()) return CheckContent();
  if (list->parsed()) return ListContent();
  if (show->parsed()) return DataCommands::Show(DataFolder(options), std::cout, std::cerr);
  if (forget->parsed()) return DataCommands::Forget(DataFolder(options), std::cout, std::cerr);
  if (reset->parsed()) return ResetProgress(options);
  return Play(options);
}
