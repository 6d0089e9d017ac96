// Bad command lines are refused before anything starts: one line that says why, exit code 2,
// and no data or record folder made.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// The message may hold {dir}, which WithDir replaces with the test's folder, as that path is known
// only when the case runs.
struct RefusedCase {
  const char* name;
  std::string arguments;
  std::string message;  ///< the line after "pimbo: ", up to its end or (ending in "...") its start
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.arguments;
}

// Replaces the five characters of {dir} until none are left, so "'{dir}/a_file' is a file" names
// the full path. The loop ends because the folder's own path does not contain {dir}.
std::string WithDir(std::string text, const fs::path& dir) {
  for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir.string());
  return text;
}

class RefusedCommandLine : public testing::TestWithParam<RefusedCase> {};

// Sets up a folder holding a file, a subfolder and a valid script, which the cases name by
// relative path, then runs the program there through the shell.
TEST_P(RefusedCommandLine, SaysWhyInOneLineAndExitsWithTwo) {
  const RefusedCase& c = GetParam();
  const fs::path dir = test_support::FreshRunDir(std::string("pimbo_refused_") + c.name);
  std::ofstream(dir / "a_file") << "not a folder\n";
  fs::create_directory(dir / "a_folder");
  std::ofstream(dir / "ok.script") << "wait 0.1\n";
  std::string arguments = c.arguments;
  // Cases that do not set these folders get names inside the test folder, so the checks at the end
  // look where the program would have made them. A case that tests one of the options keeps its
  // own value.
  if (arguments.find("--record") == std::string::npos) arguments += " --record record";
  if (arguments.find("--data-dir") == std::string::npos) arguments += " --data-dir data";
  // The cd makes the relative names in the arguments resolve inside the test folder. Both output
  // streams go to one file, so a stray line on either breaks the comparison. The shell splits the
  // arguments, so a value with a space would need quotes.
  const std::string command =
      "cd " + dir.string() + " && " + PIMBO_EXECUTABLE + " " + arguments + " > out.txt 2>&1";
  const int status = std::system(command.c_str());

  // The exit code means something only if the program ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string output = test_support::ReadText(dir / "out.txt");
  std::string expected = "pimbo: " + WithDir(c.message, dir);
  // A message ending in three dots is compared as a beginning only, for texts whose tail depends
  // on the system or on a longer list. The others must match the whole output, newline included.
  if (expected.ends_with("...")) {
    expected.resize(expected.size() - 3);
    EXPECT_TRUE(output.starts_with(expected)) << output;
  } else {
    EXPECT_EQ(output, expected + "\n");
  }
  // Needed for the shortened messages above all: a matching beginning says nothing about further
  // lines after it.
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_FALSE(fs::exists(dir / "data")) << "a refused run made its data folder";
  EXPECT_FALSE(fs::exists(dir / "record")) << "a refused run made its record folder";
}

// Arguments that are valid by themselves, so that a refusal comes from what the case adds.
// ok.script is written by the test before the run.
const std::string kRun = "--headless --script ok.script";

// Several cases sit just past a limit: level 8 where the last is 7, and a seed one above
// 18446744073709551615, the largest 64-bit unsigned value. Others differ from a valid name only in
// case, such as gameplay and animals.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommandLine,
    testing::Values(
        RefusedCase{"DataDirIsAFile", kRun + " --data-dir a_file",
                    "--data-dir 'a_file' is a file, not a folder"},
        RefusedCase{"DataDirBelowAFile", kRun + " --data-dir a_file/data",
                    "--data-dir 'a_file/data' cannot be created: '{dir}/a_file' is a file"},
        RefusedCase{"DataDirCannotBeMade", kRun + " --data-dir /proc/pimbo/data",
                    "--data-dir '/proc/pimbo/data' cannot be created: ..."},
        RefusedCase{"RecordIsAFile", kRun + " --record a_file", "--record 'a_file' is a file, not a folder"},
        RefusedCase{"ContentMissing", kRun + " --content no_such_folder",
                    "--content 'no_such_folder' does not exist"},
        RefusedCase{"ContentIsAFile", kRun + " --content a_file", "--content 'a_file' is not a folder"},
        RefusedCase{"SettingsMissing", kRun + " --settings no_such_folder",
                    "--settings 'no_such_folder' does not exist"},
        RefusedCase{"SettingsIsAFile", kRun + " --settings a_file", "--settings 'a_file' is not a folder"},
        RefusedCase{"ScriptIsAFolder", "--headless --script a_folder",
                    "--script 'a_folder' is a folder, not a script"},
        RefusedCase{"ScriptMissing", "--headless --script no_such.script",
                    "--script 'no_such.script' does not exist"},
        RefusedCase{"HeadlessWithoutScript", "--headless", "a headless run needs a --script to play"},
        RefusedCase{"UnknownScene", kRun + " --scene gameplay",
                    "no scene named 'gameplay'; the scenes are Demo, 'Demo 1', ..."},
        RefusedCase{"ThemeInTheWrongCase", kRun + " --scene Gameplay --theme animals",
                    "no theme named 'animals'; the themes are Animals, Ocean (names are case-sensitive)"},
        RefusedCase{"LevelPastTheLast", kRun + " --scene Gameplay --theme Ocean --level 8",
                    "theme 'Ocean' has levels 0 to 7; there is no level 8"},
        RefusedCase{"LevelNegative", kRun + " --scene Gameplay --level -1",
                    "--level -1 is negative; levels count from 0"},
        RefusedCase{"LevelNotANumber", kRun + " --scene Gameplay --level two",
                    "Could not convert: --level = two"},
        RefusedCase{"ThemeWithoutGameplay", kRun + " --theme Ocean",
                    "--theme and --level choose what the Gameplay scene plays: add --scene Gameplay"},
        RefusedCase{"LevelInAnotherScene", kRun + " --scene MainMenu --level 2",
                    "--theme and --level choose what the Gameplay scene plays: add --scene Gameplay"},
        RefusedCase{"SeedNegative", kRun + " --seed -1",
                    "--seed: must be a whole number from 0 to 18446744073709551615, not '-1'"},
        RefusedCase{
            "SeedPastTheLargest", kRun + " --seed 18446744073709551616",
            "--seed: must be a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        RefusedCase{"SizeMalformed", kRun + " --size banana", "--size: size must look like 1280x720"},
        RefusedCase{"RendererUnknown", kRun + " --renderer opengl",
                    "--renderer: must be auto, gpu or software, not 'opengl'"},
        RefusedCase{"GpuWithoutAWindow", kRun + " --renderer gpu",
                    "--renderer gpu needs a window: a headless run always draws in software"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
