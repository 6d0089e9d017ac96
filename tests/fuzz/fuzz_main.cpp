// The libFuzzer entry of one target; PIMBO_FUZZ_ENTRY names its function in fuzz_targets.h.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PIMBO_FUZZ_ENTRY(fuzz::Bytes(data, size));
  return 0;
}
