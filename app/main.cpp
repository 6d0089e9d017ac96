#include <CLI/CLI.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/ads_network.h"
#include "app/automation/script_runner.h"
#include "app/data_commands.h"
#include "app/program_options.h"
#include "app/record.h"
#include "game/analytics/analytics_service.h"
#include "game/core/content_catalogue.h"
#include "game/core/content_checker.h"
#include "game/scenes/developer_start.h"
#include "game/scenes/gameplay/gameplay_scene.h"
#include "game/scenes/main_menu/main_menu_scene.h"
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
#include "samples/tutorial/tutorial_demo_scenes.h"

namespace {

std::filesystem::path DefaultContentRoot(const char* argv0) {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
  if (error) exe = argv0;
  for (auto candidate : {exe.parent_path().parent_path() / "content", exe.parent_path() / "content"}) {
    if (std::filesystem::is_directory(candidate / "ThemesData") ||
        std::filesystem::is_directory(candidate / "Sprites")) {
      return candidate;
    }
  }
  return PIMBO_BUILT_CONTENT_DIR;
}

// The scenes --scene can start in, for its help.
std::string SceneNames() {
  std::string names = std::string(StartScene::kName) + ", " + MainMenuScene::kName + ", " +
                      GameplayScene::kName + ", " + DemoScene::kName;
  for (const char* demo : TutorialDemoScenes::kNames) names += ", '" + std::string(demo) + "'";
  return names;
}

// Where the gameplay scene scatters jigsaw pieces: the scene lays out this many places.
constexpr int kJigsawScatterPlaces = 6;

void UseContent(const ProgramOptions& options, const char* argv0) {
  engine::Resources::SetContentRoot(options.contentDir.empty() ? DefaultContentRoot(argv0)
                                                               : options.contentDir);
  if (!options.settingsDir.empty()) engine::Resources::SetSettingsOverride(options.settingsDir);
}

int CheckContent(const ProgramOptions& options, const char* argv0) {
  UseContent(options, argv0);
  ContentCatalogue catalogue = ContentCatalogue::Load();
  std::vector<ContentProblem> problems = ContentChecker::Check(catalogue, kJigsawScatterPlaces);
  for (const ContentProblem& problem : problems) std::cout << problem.Describe() << "\n";
  if (catalogue.themes.empty()) {
    std::cout << "no themes under " << engine::Resources::ContentRoot().string() << "/ThemesData\n";
    return 1;
  }
  std::cout << (problems.empty() ? "content ok: " : "content broken: ") << catalogue.themes.size()
            << " themes, " << catalogue.levels.size() << " levels, " << catalogue.stickers.size()
            << " stickers, " << catalogue.answers.size() << " answers, " << problems.size() << " problems\n";
  return problems.empty() ? 0 : 1;
}

int ListContent(const ProgramOptions& options, const char* argv0) {
  UseContent(options, argv0);
  std::cout << ContentCatalogue::ToJson(ContentCatalogue::Load().themes).dump(2) << "\n";
  return 0;
}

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

void OpenPersistentData(const ProgramOptions& options) {
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  engine::Prefs::Open(engine::Application::PersistentDataPath() / "prefs.sqlite");
}

int RunDataCommand(const ProgramOptions& options, const char* argv0, bool reset) {
  OpenPersistentData(options);
  UseContent(options, argv0);
  return reset ? DataCommands::ResetProgress(std::cout) : DataCommands::Show(std::cout);
}

bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

int Play(const ProgramOptions& options, const char* argv0) {
  OpenPersistentData(options);
  UseContent(options, argv0);
  if (!Record::Open(options.recordDir)) return 2;
  if (options.headless) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);

  engine::MainLoopOptions loop;
  loop.headless = options.headless;
  loop.width = options.width;
  loop.height = options.height;
  loop.seed = options.seed;
  if (!engine::MainLoop::Start(loop)) {
    std::cerr << "pimbo: cannot open the " << (options.headless ? "offscreen frame" : "window") << "\n";
    return 1;
  }
  // Nobody watches a headless run: only the frames its screenshots ask for are drawn.
  engine::Renderer::SetDrawOnRequestOnly(options.headless && !options.drawEveryFrame);
  engine::AudioSystem::Device().SetRecorder(
      [](const engine::AudioEvent& event) {
        Record::Sound(SoundEventName(event.kind), event.name, event.time);
      },
      [] { return engine::Time::UnscaledTime(); });
  AnalyticsService::Configure([](const services::AnalyticsEvent& event) { Record::Analytics(event); });
  AdsNetwork::Start(options.headless);
  DemoScene::Register();
  RegisterGameScenes();
  DeveloperStart::Set(options.theme, options.level);
  std::string scene = options.scene.empty() ? std::string(StartScene::kName) : options.scene;
  if (!engine::World::HasScene(scene)) {
    std::cerr << "pimbo: no scene named '" << scene << "'\n";
    return 2;
  }
  engine::World::LoadScene(scene);
  engine::MainLoop::Step(0);  // the load happens at the end of a frame

  int status = 0;
  if (!options.script.empty()) {
    ScriptRunner runner;
    bool ok = false;
    if (options.script == "-") {
      ok = runner.Run(std::cin);
    } else {
      std::ifstream file(options.script);
      if (!file) {
        std::cerr << "pimbo: cannot read the script " << options.script << "\n";
        status = 2;
      } else {
        ok = runner.Run(file);
      }
    }
    if (status == 0) status = ok ? 0 : 1;
  } else {
    engine::MainLoop::RunWindowed();
  }
  AdsNetwork::Stop();
  engine::MainLoop::Shutdown();
  Record::Close();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Pimbo: a free educational game for young children"};
  ProgramOptions options;
  std::string size = "1280x720";
  app.add_flag("--headless", options.headless, "Run without a window, on a simulated clock");
  app.add_flag("--draw-every-frame", options.drawEveryFrame,
               "Headless: draw every frame, not only those a screenshot asks for (for profiling)");
  app.add_option("--script", options.script, "Automation script to play (- reads standard input)");
  app.add_option("--record", options.recordDir, "Folder for the record: log, sounds, analytics, screenshots");
  app.add_option("--seed", options.seed, "Seed of the random generator");
  app.add_option("--data-dir", options.dataDir, "Persistent data folder (default ~/.local/share/pimbo)");
  app.add_option("--settings", options.settingsDir,
                 "Folder of settings files that override the packaged ones");
  app.add_option("--content", options.contentDir,
                 "Content root (default: the built content next to the program)");
  app.add_option("--size", size, "Window or frame size, WxH")->check([](const std::string& s) {
    int w = 0, h = 0;
    char x = 0;
    return std::sscanf(s.c_str(), "%d%c%d", &w, &x, &h) == 3 && x == 'x' && w > 0 && h > 0
               ? std::string()
               : std::string("size must look like 1280x720");
  });
  app.add_option("--scene", options.scene, "Start in this scene (for development): " + SceneNames());
  app.add_option("--theme", options.theme,
                 "Theme a run started in the Gameplay scene plays (default Animals)");
  app.add_option("--level", options.level, "Level of that theme, from 0 (default 0)");
  // Options such as --content may follow the subcommand too.
  app.fallthrough();
  CLI::App* content = app.add_subcommand("content", "Look at the packaged content");
  CLI::App* check =
      content->add_subcommand("check", "Verify every rule the game relies on; fails naming the asset");
  CLI::App* list = content->add_subcommand("list", "Print the catalogue as JSON");
  content->require_subcommand(1);
  CLI::App* data = app.add_subcommand("data", "Look at or reset what the game keeps on this computer");
  CLI::App* show =
      data->add_subcommand("show", "Print the preference keys and the saved sticker boards as JSON");
  CLI::App* reset =
      data->add_subcommand("reset-progress", "Lock themes and levels again (stickers are kept)");
  data->require_subcommand(1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  std::sscanf(size.c_str(), "%dx%d", &options.width, &options.height);
  // The run's engine: it goes as main returns, the scene and assets before the devices, and
  // leaves nothing of itself to the program's static destruction.
  engine::EngineContext engine;
  if (check->parsed()) return CheckContent(options, argv[0]);
  if (list->parsed()) return ListContent(options, argv[0]);
  if (show->parsed()) return RunDataCommand(options, argv[0], false);
  if (reset->parsed()) return RunDataCommand(options, argv[0], true);
  if (!options.headless && !HasDisplay()) {
    std::cerr << "pimbo: no display found; run with --headless and a --script to play without one\n";
    return 2;
  }
  if (options.headless && options.script.empty()) {
    std::cerr << "pimbo: a headless run needs a --script to play\n";
    return 2;
  }
  return Play(options, argv[0]);
}
