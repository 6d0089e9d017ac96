// The libFuzzer entry of one target; PIMBO_FUZZ_ENTRY names its function in fuzz_targets.h.
#include <cstddef>
#include <cstdint>

#include "platform/engine/runtime/engine_context.h"
#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One for the whole run: what an input loads stays cached for the next, as in the game.
  static engine::EngineContext engine;
  fuzz::PIMBO_FUZZ_ENTRY(fuzz::Bytes(data, size));
  return 0;
}
