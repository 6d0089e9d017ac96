#pragma once

// Runs the pimbo program itself with an automation script, for the tests that check what a
// whole run recorded. The including test target defines PIMBO_EXECUTABLE and PIMBO_SOURCE_DIR.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace test_support {

/// What one run of the program left behind.
struct ProgramRun {
  int exitCode = -1;
  std::filesystem::path dir;     ///< the run's own folder
  std::filesystem::path record;  ///< screenshots, dumps, sounds and the log
  std::string output;            ///< what the program printed, errors included
};

/// An empty folder of the given name under the temp directory, cleared of an earlier run.
inline std::filesystem::path FreshRunDir(const std::string& name) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

/// tests/scripts/<name>.script in the source tree.
inline std::filesystem::path ScriptFile(const std::string& name) {
  return std::filesystem::path(PIMBO_SOURCE_DIR) / "tests" / "scripts" / (name + ".script");
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

/// A record's JSON-lines file (ads.jsonl, sounds.jsonl, dump.jsonl...), one value a line.
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

/// Plays `script` with `arguments` and waits for the program to end; returns its exit code,
/// or -1 when it did not exit by itself. Its output goes to `log`.
inline int RunProgram(const std::string& arguments, const std::filesystem::path& script,
                      const std::filesystem::path& record, const std::filesystem::path& dataDir,
                      const std::filesystem::path& log) {
  const std::string command = std::string(PIMBO_EXECUTABLE) + " " + arguments + " --script " +
                              script.string() + " --record " + record.string() + " --data-dir " +
                              dataDir.string() + " > " + log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Plays `script` in the folder `dir`: the record goes to dir/record, the saved data to
/// dir/data and the output to dir/out.txt.
inline ProgramRun PlayIn(const std::filesystem::path& dir, const std::string& arguments,
                         const std::filesystem::path& script) {
  ProgramRun run;
  run.dir = dir;
  run.record = dir / "record";
  run.exitCode = RunProgram(arguments, script, run.record, dir / "data", dir / "out.txt");
  run.output = ReadText(dir / "out.txt");
  return run;
}

/// How many times the run's record says `sound` was played.
inline int TimesPlayed(const std::filesystem::path& record, const std::string& sound) {
  int count = 0;
  std::ifstream file(record / "sounds.jsonl");
  for (std::string line; std::getline(file, line);) {
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("event", "") == "play" && j.value("sound", "") == sound) ++count;
  }
  return count;
}

}  // namespace test_support
