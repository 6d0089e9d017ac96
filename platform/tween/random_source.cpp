#include "platform/tween/random_source.h"

namespace tween {

// splitmix64: tiny state, good spread, and the same numbers on every platform.
uint64_t RandomSource::Next() {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

float RandomSource::Value() {
  return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace tween
