/*
 * Keeps either a value or an error text in one variant and tells them apart by index, not by type,
 * so T may itself be std::string. A plain value converts to a success by itself; a failure has to
 * be made through Failure.
 */
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace skeleton {

/// A value, or the reason there is none. Callers look before they take the value.
template <typename T>
class [[nodiscard]] Result {
 public:
  static Result Failure(std::string reason) { return Result(std::in_place_index<1>, std::move(reason)); }
  Result(T value) : state(std::in_place_index<0>, std::move(value)) {}

  bool HasValue() const { return state.index() == 0; }
  explicit operator bool() const { return HasValue(); }

  T& Value() & {
    assert(HasValue() && "Value() of a failed result");
    return std::get<0>(state);
  }
  // Chosen on an rvalue, as in std::move(read).Value(): the value can be moved out, and HasValue()
  // stays true afterwards.
  T&& Value() && {
    assert(HasValue() && "Value() of a failed result");
    return std::get<0>(std::move(state));
  }
  const std::string& Error() const {
    assert(!HasValue() && "Error() of a successful result");
    return std::get<1>(state);
  }

 private:
  template <size_t I>
  Result(std::in_place_index_t<I> index, std::string reason) : state(index, std::move(reason)) {}

  std::variant<T, std::string> state;
};

}  // namespace skeleton
