#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "game/common/random_master.h"

namespace JVT::Common {

/// Draws the elements of a list in random order, each once per pass, then starts a new pass.
/// An empty source has nothing to draw: Random() then returns T's default.
template <typename T>
class RandomNoRepeat {
 public:
  explicit RandomNoRepeat(std::vector<T> listR) : listRandom(std::move(listR)), listTemp(listRandom) {}

  /// The elements not drawn yet in this pass.
  const std::vector<T>& ListTemp() const { return listTemp; }
  void SetListTemp(std::vector<T> list) { listTemp = std::move(list); }

  T Random() {
    if (listTemp.empty()) listTemp = listRandom;
    T picked = RandomMaster::RandomInList(listTemp);
    // Removing by value takes out one copy of a duplicate, so each copy comes once a pass.
    if (auto it = std::ranges::find(listTemp, picked); it != listTemp.end()) listTemp.erase(it);
    return picked;
  }

 private:
  std::vector<T> listRandom;
  std::vector<T> listTemp;
};

}  // namespace JVT::Common
