#pragma once

#include <vector>

#include "platform/tween/random_source.h"

namespace tween {

/// How a shake moves: vibrato is the number of swings per second, randomness (degrees,
/// 0..180) how far each swing may turn away from straight back, snapping rounds the
/// shaken value to whole units, and a fading shake calms down to nothing by its end.
struct ShakeSettings {
  int vibrato = 10;
  float randomness = 90.0f;
  bool snapping = false;
  bool fadeOut = true;
};

/// One offset from the shaken value's start, per axis.
struct ShakeOffset {
  float x = 0, y = 0, z = 0;
};

/// The swing points of a shake: the first and last are zero, so a shake starts and ends
/// exactly at its start value; the points between lie at strength (per axis) in turning directions.
std::vector<ShakeOffset> MakeShakePattern(RandomSource& random, double duration, ShakeOffset strength,
                                          const ShakeSettings& settings);

}  // namespace tween
