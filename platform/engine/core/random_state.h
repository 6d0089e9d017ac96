#pragma once

// The random generator, held by the engine context. Engine-internal.
#include <random>

namespace engine {

struct RandomState {
  std::mt19937_64 generator{0x5eed};
};

}  // namespace engine
