// One process of the program plays level after level headless, round every theme, and its
// resident memory is read after each level: what grows over a long run shows as the difference
// between an early level and the last.
//
//   soak_bench [--levels N] [--program PATH] [--content DIR] [--write-script FILE] [--seed N]
//
// The script is made from what the program itself says: its catalogue (`content list`: the
// themes, their levels and right answers) and, for each level, one short run that dumps its
// dots and its jigsaw pieces at home. The program then plays it with `--script`, as a child
// would through the automation driver: every theme after the first is opened by watching its
// trailer, levels follow by the next-level button and the last of a theme goes home to the
// next theme. After each level's win screen the script dumps a marker the soak reads off the
// program's output; at that moment it reads the program's VmRSS and RssAnon.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = "soak level ";
// The soak compares the last level against this one: by then every picture, sound and screen
// the run uses has been loaded at least once.
constexpr int kBaselineLevel = 20;
constexpr double kAllowedGrowth = 0.02;
constexpr int kMaxPieces = 10;
// The jigsaw board shrinks to three quarters about the screen's centre once shown; the headless
// frame is 1280 x 720, 72 pixels to a world unit.
constexpr double kBoardScale = 0.75, kPixelsPerUnit = 72, kCentreX = 640, kCentreY = 360;

struct Options {
  int levels = 200;
  std::string program = PIMBO_EXECUTABLE;
  std::string content;
  std::string seed = "1";
  fs::path scriptOut;
};

struct Piece {
  std::string name;
  int x = 0, y = 0;  // its home on screen
};

struct LevelPlay {
  std::string theme;
  int id = 0;
  std::string name;
  std::vector<std::string> answers;
  std::vector<std::string> points;
  std::vector<Piece> pieces;
  bool probed = false;
};

struct Theme {
  std::string name;
  std::vector<LevelPlay> levels;
};

struct Sample {
  int level = 0;
  double rssMiB = 0, anonMiB = 0;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--levels" && hasValue) {
      options.levels = std::atoi(argv[++i]);
    } else if (arg == "--program" && hasValue) {
      options.program = argv[++i];
    } else if (arg == "--content" && hasValue) {
      options.content = argv[++i];
    } else if (arg == "--write-script" && hasValue) {
      options.scriptOut = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      options.seed = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: soak_bench [--levels N] [--program PATH] [--content DIR] [--write-script FILE] "
                   "[--seed N]\n");
      return false;
    }
  }
  return options.levels > 0;
}

// Starts the program with `arguments`, its standard output on a pipe; -1 when it cannot start.
pid_t Start(const Options& options, std::vector<std::string> arguments, FILE*& output) {
  if (!options.content.empty()) arguments.insert(arguments.end(), {"--content", options.content});
  arguments.insert(arguments.begin(), options.program);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  output = fdopen(pipeEnds[0], "r");
  return pid;
}

// Runs the program to its end, handing each line it prints to `line`; its exit code, or -1.
int Run(const Options& options, const std::vector<std::string>& arguments,
        const std::function<void(pid_t, const std::string&)>& line) {
  FILE* output = nullptr;
  pid_t pid = Start(options, arguments, output);
  if (pid < 0) {
    std::fprintf(stderr, "soak_bench: cannot start %s\n", options.program.c_str());
    if (output) fclose(output);
    return -1;
  }
  char* buffer = nullptr;
  size_t size = 0;
  for (ssize_t n; (n = getline(&buffer, &size, output)) > 0;) line(pid, std::string(buffer, n));
  std::free(buffer);
  fclose(output);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path FreshFolder(const std::string& stem) {
  std::string pattern = (fs::temp_directory_path() / (stem + "_XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

std::vector<Theme> Catalogue(const Options& options) {
  std::string json;
  if (Run(options, {"content", "list"}, [&json](pid_t, const std::string& l) { json += l; }) != 0) return {};
  std::vector<Theme> themes;
  nlohmann::json catalogue = nlohmann::json::parse(json, nullptr, false);
  if (!catalogue.is_object()) return {};
  for (const nlohmann::json& t : catalogue["themes"]) {
    Theme theme{t["name"], {}};
    for (const nlohmann::json& l : t["levels"]) {
      theme.levels.push_back({theme.name, l["id"], l["name"], l["correctAnswer"], {}, {}, false});
    }
    if (!theme.levels.empty()) themes.push_back(theme);
  }
  return themes;
}

// Its dots, and where its pieces sit at home, from a short run of the level alone.
bool Probe(const Options& options, const fs::path& folder, LevelPlay& level) {
  fs::path script = folder / "probe.script";
  {
    std::ofstream out(script);
    out << "wait 0.2\ndump pointsGroup\n";
    for (int i = 0; i < kMaxPieces; ++i) out << "dump Piece" << i << "\n";
  }
  auto dumped = [&level](pid_t, const std::string& line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.value("found", false)) return;
    std::string path = j["path"];
    if (path.ends_with("pointsGroup")) {
      for (const nlohmann::json& point : j["children"]) level.points.push_back(point);
      return;
    }
    int x = static_cast<int>(kCentreX + j["position"][0].get<double>() * kBoardScale * kPixelsPerUnit);
    int y = static_cast<int>(kCentreY - j["position"][1].get<double>() * kBoardScale * kPixelsPerUnit);
    level.pieces.push_back({path.substr(path.rfind('/') + 1), x, y});
  };
  int status = Run(options,
                   {"--headless", "--data-dir", (folder / "probe-data").string(), "--scene", "Gameplay",
                    "--theme", level.theme, "--level", std::to_string(level.id), "--script", script.string()},
                   dumped);
  level.probed = status == 0 && !level.points.empty() && !level.pieces.empty();
  if (!level.probed) {
    std::fprintf(stderr, "soak_bench: the probe of %s ended with %d, with %zu dots and %zu pieces\n",
                 level.name.c_str(), status, level.points.size(), level.pieces.size());
  }
  return level.probed;
}

// From the moment the level's screen fades in to its win screen, and the marker after it.
void PlayLevel(std::ostream& out, const LevelPlay& level, bool fullIntro, int number) {
  out << "# " << number << ": " << level.theme << " level " << level.id << " (" << level.name << ")\n";
  // The card becomes tappable with the mascot's happy jump; the short intro has no vehicle.
  out << "wait " << (fullIntro ? "7" : "3") << "\ntap introPuzzleImage\nwait 1.2\n";
  for (const std::string& point : level.points) out << "tap " << point << "\nwait 0.55\n";
  out << "wait-until scratchCard 5\nwait 0.5\nrub scratchCard 3\nwait-until Piece0 5\nwait 2.5\n";
  for (const Piece& piece : level.pieces)
    out << "drag " << piece.name << " " << piece.x << "," << piece.y << " 0.5\nwait 0.5\n";
  // Every right answer; where the question is drawn at random the first may be the wrong one,
  // and the quiz ends there.
  out << "wait-until " << level.answers.front() << " 12\nwait 1\n";
  for (size_t i = 0; i < level.answers.size(); ++i) {
    out << "tap " << level.answers[i] << "\nwait 2\n";
  }
  out << "wait-until winScreenDialog 15\nwait 4\ndump " << kMarker << number << "\n";
}

// The themes open at the first launch's title screen; every one after the first is locked
// and opened by watching its trailer to the end.
void Opening(std::ostream& out, const std::vector<Theme>& themes) {
  out << "# No interstitial comes between the levels: the soak is about the levels.\n"
         "ads fill interstitial off\nads fill rewarded on\nwait 6.5\ntap playButton\nwait 0.5\n";
  for (size_t t = 1; t < themes.size(); ++t) {
    out << "tap " << themes[t].name << "\nwait 12.5\nexpect-pref " << themes[t].name
        << " 1\ntap sdkAdCloseButton\nwait 0.5\ntap selectLevelPanel/backButton\nwait 0.5\n";
  }
}

bool WriteScript(const Options& options, std::vector<Theme>& themes, const fs::path& folder,
                 std::ostream& out) {
  Opening(out, themes);
  size_t theme = 0, level = 0;
  for (int number = 1; number <= options.levels; ++number) {
    LevelPlay& play = themes[theme].levels[level];
    if (!play.probed && !Probe(options, folder, play)) return false;
    if (level == 0) out << "tap " << themes[theme].name << "\nwait 0.5\ntap " << play.name << "\nwait 1\n";
    PlayLevel(out, play, level == 0, number);
    if (++level < themes[theme].levels.size()) {
      out << "tap nextButton\nwait 1.5\n";
    } else {
      out << "tap homeButton\nwait 1.5\ntap selectLevelPanel/backButton\nwait 0.5\n";
      level = 0;
      theme = (theme + 1) % themes.size();
    }
  }
  out << "quit\n";
  return true;
}

double StatusMiB(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string word; status >> word;) {
    if (word == key) {
      double kib = 0;
      status >> kib;
      return kib / 1024.0;
    }
  }
  return 0;
}

void Report(const Options& options, const std::vector<Sample>& samples, double seconds) {
  std::printf("%d levels in one headless run (seed %s): %.0f s of wall time\n\n", options.levels,
              options.seed.c_str(), seconds);
  std::printf("  level   VmRSS MiB   RssAnon MiB\n");
  for (const Sample& s : samples) {
    bool shown = s.level <= 3 || s.level % 10 == 0 || s.level == kBaselineLevel || &s == &samples.back();
    if (shown) std::printf("  %5d   %9.1f   %11.1f\n", s.level, s.rssMiB, s.anonMiB);
  }
  if (static_cast<int>(samples.size()) <= kBaselineLevel) return;
  const Sample& base = samples[kBaselineLevel - 1];
  const Sample& last = samples.back();
  double growth = last.rssMiB / base.rssMiB - 1;
  std::printf(
      "\nresident memory after level %d against level %d: %+.2f %% (%+.1f MiB; anonymous %+.1f MiB): %s\n",
      last.level, base.level, growth * 100, last.rssMiB - base.rssMiB, last.anonMiB - base.anonMiB,
      growth <= kAllowedGrowth ? "within 2 %" : "MORE THAN 2 %");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  // A fresh data folder, so the run starts as a first launch; TMPDIR picks its disk.
  const fs::path folder = FreshFolder("soak_bench");
  std::vector<Theme> themes = Catalogue(options);
  if (folder.empty() || themes.empty()) {
    std::fprintf(stderr, "soak_bench: no catalogue from %s content list\n", options.program.c_str());
    return 1;
  }
  const fs::path script = options.scriptOut.empty() ? folder / "soak.script" : options.scriptOut;
  {
    std::ofstream out(script);
    if (!WriteScript(options, themes, folder, out)) return 1;
  }
  std::vector<Sample> samples;
  auto marker = [&samples](pid_t pid, const std::string& line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.value("path", "").starts_with(kMarker)) return;
    int level = std::atoi(j["path"].get<std::string>().substr(std::string(kMarker).size()).c_str());
    samples.push_back({level, StatusMiB(pid, "VmRSS:"), StatusMiB(pid, "RssAnon:")});
  };
  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  int status = Run(options,
                   {"--headless", "--seed", options.seed, "--data-dir", (folder / "data").string(),
                    "--script", script.string()},
                   marker);
  clock_gettime(CLOCK_MONOTONIC, &end);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  if (status != 0 || static_cast<int>(samples.size()) != options.levels) {
    std::fprintf(stderr, "soak_bench: the run ended with %d after %zu of %d levels\n", status, samples.size(),
                 options.levels);
    return 1;
  }
  Report(options, samples,
         static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9);
  return 0;
}
