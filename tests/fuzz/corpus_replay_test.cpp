/*
 * Runs the kept inputs of each fuzz target through that target as ordinary gtest cases, one case
 * per target. A broken rule aborts the whole process through Require, while an escaping exception
 * fails only its own file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/resources/file_reader.h"
#include "platform/engine/runtime/engine_context.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

// gtest finds this by the namespace of Target, so it has to stay in fuzz; failures then print the
// target's name.
void PrintTo(const Target& target, std::ostream* out) {
  *out << target.name;
}

}  // namespace fuzz

namespace {

class CorpusReplayTest : public ::testing::TestWithParam<fuzz::Target> {};

// Every input a fuzzer kept, the findings among them, goes through its target again.
TEST_P(CorpusReplayTest, EveryFileGoesThroughWithoutAnExceptionEscaping) {
  engine::EngineContext engine;
  const std::filesystem::path folder =
      std::filesystem::path(PIMBO_SOURCE_DIR) / "tests/fuzz/corpora" / GetParam().name;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  // Directory order is unspecified, and the files share one engine context, so sorting keeps runs
  // repeatable.
  std::sort(files.begin(), files.end());
  EXPECT_FALSE(files.empty()) << folder;
  for (const std::filesystem::path& file : files) {
    std::string error;
    const std::optional<std::string> text = engine::FileReader::ReadText(file, error);
    ASSERT_TRUE(text) << file << ": " << error;
    const fuzz::Bytes bytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
    EXPECT_NO_THROW(GetParam().run(bytes)) << file;
  }
}

// gtest allows only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplayTest, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
