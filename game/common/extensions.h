#pragma once

#include <ranges>
#include <utility>

namespace JVT::Common {

class Extensions {
 public:
  /// Calls action on each element of ie, first to last; an exception from action propagates.
  template <std::ranges::input_range Range, typename Action>
  static void ForEach(Range&& ie, Action&& action) {
    for (auto&& element : ie) action(std::forward<decltype(element)>(element));
  }
};

}  // namespace JVT::Common
