#pragma once

#include <array>

/// The quiz's questions as the game ships them. Each is also the name of the voice line that
/// reads it out, which the content check looks for among the sounds.
struct QuizQuestions {
  static constexpr const char* kAnimals = "Which food do they love?";
  static constexpr const char* kOceanBigger = "Which one is bigger?";
  static constexpr const char* kOceanSmaller = "Which one is smaller?";
  static constexpr std::array<const char*, 3> kAll{kAnimals, kOceanBigger, kOceanSmaller};
};
