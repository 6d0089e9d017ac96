// The server replies' fuzz entry over its seed corpus, in the normal build: every seed runs
// through all three readers without a crash.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(ServerReplyFuzzCorpus, EverySeedIsReadWithoutACrash) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(PIMBO_SOURCE_DIR "/tests/fuzz/corpus/server_reply")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

}  // namespace
