// Launches a program and watches the X screen until its start-up is drawn and settled.
//
//   screen_settle [--watch-ms N] [--quiet-ms N] [--idle-tail-ms N] [--interval-ms N]
//                 [--cpu-ms N] [--tap-when-drawn X,Y]
//                 [--shot FILE.ppm] [--timeline FILE] [--frames-every-ms N --frames-dir DIR]
//                 -- program args...
//
// Prints one line of key=value pairs:
//   first_ms    the first grab that differs from the screen before launch
//   drawn_ms    the first grab that is a picture rather than one flat colour
//   tap_ms      when the click asked for by --tap-when-drawn was sent (-1 without one)
//   settled_ms  the last change before the picture held still
//   idle_share  share of pixels an endless idle animation keeps changing (0 when none)
//   rss_kib     resident memory of the program and all its descendants once settled
//   pss_kib     their proportional share (shared pages divided among their users)
//   cpu_pct     CPU time of the program and its descendants over --cpu-ms after the watch,
//               in per cent of one core (the watch ends settled, so this is idle CPU)
// "Held still" is strict (no pixel changes for --quiet-ms once a picture is drawn) when the
// program allows it. A screen that never rests (twinkling stars, a bobbing mascot) is watched
// for --watch-ms; its idle level is the largest change in the last --idle-tail-ms, and the
// settled moment is the last grab that changed clearly more than that.
// The program's whole process group is killed afterwards.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int watchMs = 15000;
  int quietMs = 300;
  int idleTailMs = 3000;
  int intervalMs = 10;
  int framesEveryMs = 0;
  int cpuMs = 0;
  int tapX = -1;
  int tapY = -1;
  std::string framesDir;
  std::string shotPath;
  std::string timelinePath;
  std::vector<char*> command;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (i + 1 >= argc) return false;
    if (arg == "--watch-ms")
      options.watchMs = std::atoi(argv[++i]);
    else if (arg == "--quiet-ms")
      options.quietMs = std::atoi(argv[++i]);
    else if (arg == "--idle-tail-ms")
      options.idleTailMs = std::atoi(argv[++i]);
    else if (arg == "--interval-ms")
      options.intervalMs = std::atoi(argv[++i]);
    else if (arg == "--frames-every-ms")
      options.framesEveryMs = std::atoi(argv[++i]);
    else if (arg == "--cpu-ms")
      options.cpuMs = std::atoi(argv[++i]);
    else if (arg == "--tap-when-drawn") {
      if (std::sscanf(argv[++i], "%d,%d", &options.tapX, &options.tapY) != 2) return false;
    } else if (arg == "--frames-dir")
      options.framesDir = argv[++i];
    else if (arg == "--shot")
      options.shotPath = argv[++i];
    else if (arg == "--timeline")
      options.timelinePath = argv[++i];
    else
      return false;
  }
  for (; i < argc; ++i) options.command.push_back(argv[i]);
  options.command.push_back(nullptr);
  return options.command.size() > 1;
}

// Grabs the root window through shared memory: a 1280x720 grab costs about a millisecond,
// far below the polling interval, so the watch itself barely slows the program watched.
class ScreenGrabber {
 public:
  bool Open() {
    display = XOpenDisplay(nullptr);
    if (!display) return false;
    int screen = DefaultScreen(display);
    root = RootWindow(display, screen);
    width = DisplayWidth(display, screen);
    height = DisplayHeight(display, screen);
    if (!XShmQueryExtension(display)) return false;
    image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                            nullptr, &shm, width, height);
    if (!image) return false;
    shm.shmid = shmget(IPC_PRIVATE, image->bytes_per_line * image->height, IPC_CREAT | 0600);
    if (shm.shmid < 0) return false;
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    bool attached = XShmAttach(display, &shm);
    XSync(display, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);  // freed once both sides detach
    return attached;
  }

  ~ScreenGrabber() {
    if (image) {
      XShmDetach(display, &shm);
      shmdt(shm.shmaddr);
      image->data = nullptr;
      XDestroyImage(image);
    }
    if (display) XCloseDisplay(display);
  }

  bool Grab() { return XShmGetImage(display, root, image, 0, 0, AllPlanes); }

  /// A left click at (x, y), as a mouse would send it.
  bool Click(int x, int y) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) return false;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    return true;
  }

  /// Share of the pixels that differ from the previous grab handed to this call.
  double ChangedShare() {
    const auto* pixels = reinterpret_cast<const uint32_t*>(image->data);
    size_t count = static_cast<size_t>(image->bytes_per_line) * image->height / 4;
    if (previous.size() != count) previous.assign(count, 0);
    size_t changed = 0;
    for (size_t i = 0; i < count; ++i) changed += pixels[i] != previous[i];
    std::memcpy(previous.data(), pixels, count * 4);
    return static_cast<double>(changed) / static_cast<double>(count);
  }

  /// True while the screen is one colour: a window cleared but not yet painted.
  bool IsFlat() const {
    const auto* pixels = reinterpret_cast<const uint32_t*>(image->data);
    size_t count = static_cast<size_t>(image->bytes_per_line) * image->height / 4;
    for (size_t i = 1; i < count; ++i) {
      if ((pixels[i] ^ pixels[0]) & 0xffffff) return false;
    }
    return true;
  }

  bool SavePpm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out << "P6\n" << width << " " << height << "\n255\n";
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        unsigned long pixel = XGetPixel(image, x, y);
        row[x * 3] = (pixel >> 16) & 0xff;
        row[x * 3 + 1] = (pixel >> 8) & 0xff;
        row[x * 3 + 2] = pixel & 0xff;
      }
      out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
    }
    return static_cast<bool>(out);
  }

 private:
  Display* display = nullptr;
  Window root = 0;
  int width = 0;
  int height = 0;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  std::vector<uint32_t> previous;
};

// Parent pid of every process, read from /proc/<pid>/stat.
std::map<pid_t, pid_t> ParentsOfAll() {
  std::map<pid_t, pid_t> parents;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    pid_t pid = std::atoi(entry.path().filename().c_str());
    if (pid <= 0) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');  // the command name may hold spaces and brackets
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    parents[pid] = parent;
  }
  return parents;
}

// The value of the first line of a /proc file that starts with key, in kiB.
long ProcKib(const std::string& file, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  }
  return 0;
}

// User plus system CPU time of one process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  long ticks = 0;
  // Fields 14 and 15 of the stat line; the rest stream starts at field 3.
  for (int index = 3; index <= 15 && rest >> field; ++index) {
    if (index >= 14) ticks += std::atol(field.c_str());
  }
  return ticks;
}

// Programs that hand work to helper processes (a launcher script, a sound server) count
// as the sum over the whole tree.
std::vector<pid_t> Tree(pid_t top) {
  std::map<pid_t, pid_t> parents = ParentsOfAll();
  std::vector<pid_t> tree;
  for (const auto& [pid, parent] : parents) {
    for (pid_t walk = pid; walk > 1; walk = parents.count(walk) ? parents[walk] : 0) {
      if (walk == top) {
        tree.push_back(pid);
        break;
      }
    }
  }
  return tree;
}

struct Memory {
  long rssKib = 0;
  long pssKib = 0;
};

Memory TreeMemory(pid_t top) {
  Memory memory;
  for (pid_t pid : Tree(top)) {
    const std::string proc = "/proc/" + std::to_string(pid);
    memory.rssKib += ProcKib(proc + "/status", "VmRSS:");
    memory.pssKib += ProcKib(proc + "/smaps_rollup", "Pss:");
  }
  return memory;
}

// Per cent of one core the tree used over the next ms milliseconds; -1 when not asked.
double TreeCpuPercent(pid_t top, int ms) {
  if (ms <= 0) return -1;
  auto sum = [top] {
    std::map<pid_t, long> ticks;
    for (pid_t pid : Tree(top)) ticks[pid] = CpuTicks(pid);
    return ticks;
  };
  std::map<pid_t, long> before = sum();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  long used = 0;
  // A process that came or went during the window counts from what is known of it.
  for (const auto& [pid, ticks] : sum()) used += ticks - (before.count(pid) ? before[pid] : 0);
  return 100.0 * static_cast<double>(used) / static_cast<double>(sysconf(_SC_CLK_TCK)) / (ms / 1000.0);
}

struct Change {
  double ms;
  double share;
};

double IdleShare(const std::vector<Change>& changes, double tailFromMs) {
  double idle = 0;
  for (const Change& change : changes) {
    if (change.ms >= tailFromMs) idle = std::max(idle, change.share);
  }
  return idle;
}

// Half as much again as the idle level, so that the loop's own ups and downs never count.
double SettledMs(const std::vector<Change>& changes, double idleShare) {
  for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
    if (it->share > idleShare * 1.5) return it->ms;
  }
  return -1;
}

// What one watch saw, in milliseconds since the launch.
struct Watch {
  std::vector<Change> changes;
  double drawnMs = -1;
  double tapMs = -1;
  double endMs = 0;
  bool quiet = false;
  bool exited = false;
};

pid_t Launch(const Options& options) {
  pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);  // its own group, so that its helpers end with it
    execvp(options.command[0], options.command.data());
    std::perror("screen_settle: exec");
    _exit(127);
  }
  setpgid(child, child);
  return child;
}

Watch WatchScreen(ScreenGrabber& grabber, pid_t child, Clock::time_point start, const Options& options) {
  auto elapsedMs = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
  Watch watch;
  double nextFrameMs = 0;
  while (elapsedMs() < options.watchMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(options.intervalMs));
    if (waitpid(child, nullptr, WNOHANG) == child) {
      watch.exited = true;
      break;
    }
    if (!grabber.Grab()) break;
    double now = elapsedMs();
    double share = grabber.ChangedShare();
    if (share > 0) {
      watch.changes.push_back({now, share});
      if (watch.drawnMs < 0 && !grabber.IsFlat()) {
        watch.drawnMs = now;
        if (options.tapX >= 0 && grabber.Click(options.tapX, options.tapY)) watch.tapMs = elapsedMs();
      }
      if (options.framesEveryMs > 0 && now >= nextFrameMs) {
        grabber.SavePpm(options.framesDir + "/" + std::to_string(static_cast<long>(now)) + ".ppm");
        nextFrameMs = now + options.framesEveryMs;
      }
    } else if (watch.drawnMs >= 0 && now - watch.changes.back().ms >= options.quietMs) {
      watch.quiet = true;
      break;
    }
  }
  watch.endMs = elapsedMs();
  return watch;
}

void Report(const Watch& watch, const Memory& memory, double cpuPercent, const Options& options) {
  if (!options.timelinePath.empty()) {
    std::ofstream timeline(options.timelinePath);
    for (const Change& change : watch.changes) {
      timeline << static_cast<long>(change.ms) << " " << change.share << "\n";
    }
  }
  double idle = watch.quiet ? 0 : IdleShare(watch.changes, watch.endMs - options.idleTailMs);
  double firstMs = watch.changes.empty() ? -1 : watch.changes.front().ms;
  std::printf(
      "first_ms=%.0f drawn_ms=%.0f tap_ms=%.0f settled_ms=%.0f idle_share=%.4f rss_kib=%ld pss_kib=%ld "
      "cpu_pct=%.2f quiet=%d exited=%d\n",
      firstMs, watch.drawnMs, watch.tapMs, SettledMs(watch.changes, idle), idle, memory.rssKib, memory.pssKib,
      cpuPercent, watch.quiet ? 1 : 0, watch.exited ? 1 : 0);
  std::fflush(stdout);
}

void Stop(pid_t child) {
  kill(-child, SIGTERM);
  for (int i = 0; i < 50 && waitpid(child, nullptr, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(-child, SIGKILL);
  waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: screen_settle [--watch-ms N] [--quiet-ms N] [--idle-tail-ms N] "
                 "[--interval-ms N] [--cpu-ms N] [--tap-when-drawn X,Y] [--shot FILE.ppm] "
                 "[--timeline FILE] [--frames-every-ms N --frames-dir DIR] -- program args...\n");
    return 2;
  }
  ScreenGrabber grabber;
  if (!grabber.Open() || !grabber.Grab()) {
    std::fprintf(stderr, "screen_settle: cannot grab the X screen (is DISPLAY set?)\n");
    return 2;
  }
  grabber.ChangedShare();  // the screen before the launch is what a change differs from

  Clock::time_point start = Clock::now();
  pid_t child = Launch(options);
  Watch watch = WatchScreen(grabber, child, start, options);
  Memory memory = watch.exited ? Memory{} : TreeMemory(child);
  if (!options.shotPath.empty() && !grabber.SavePpm(options.shotPath)) {
    std::fprintf(stderr, "screen_settle: cannot write %s\n", options.shotPath.c_str());
  }
  double cpuPercent = watch.exited ? -1 : TreeCpuPercent(child, options.cpuMs);
  Report(watch, memory, cpuPercent, options);
  Stop(child);
  return watch.exited || watch.drawnMs < 0 ? 1 : 0;
}
