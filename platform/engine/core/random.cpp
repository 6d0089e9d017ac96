#include "platform/engine/core/random.h"

#include "platform/engine/core/random_state.h"
#include "platform/engine/runtime/engine_context.h"

namespace engine {

std::mt19937_64& Random::Generator() {
  return EngineContext::Current().random->generator;
}

void Random::Seed(uint64_t seed) {
  Generator().seed(seed);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Closed interval: draw on a fine integer grid so both ends can come up.
  constexpr uint32_t kSteps = 1u << 24;
  uint32_t step = std::uniform_int_distribution<uint32_t>(0, kSteps)(Generator());
  return min + (max - min) * (static_cast<float>(step) / static_cast<float>(kSteps));
}

float Random::Value() {
  return Range(0.0f, 1.0f);
}

}  // namespace engine
