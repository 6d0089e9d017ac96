#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace JVT::Common {

/// The reason an operation gave no value; converts to any Expected.
struct Failure {
  std::string reason;
};

/// A value, or the reason there is none. Callers look before they take the value.
template <typename T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : state(std::in_place_index<0>, std::move(value)) {}
  Expected(Failure failure) : state(std::in_place_index<1>, std::move(failure)) {}

  bool HasValue() const { return state.index() == 0; }
  explicit operator bool() const { return HasValue(); }

  T& Value() & {
    assert(HasValue() && "Value() of a failed result");
    return std::get<0>(state);
  }
  const T& Value() const& {
    assert(HasValue() && "Value() of a failed result");
    return std::get<0>(state);
  }
  T&& Value() && {
    assert(HasValue() && "Value() of a failed result");
    return std::get<0>(std::move(state));
  }
  T& operator*() & { return Value(); }
  const T& operator*() const& { return Value(); }
  T&& operator*() && { return std::move(*this).Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }

  const std::string& Error() const {
    assert(!HasValue() && "Error() of a successful result");
    return std::get<1>(state).reason;
  }

 private:
  std::variant<T, Failure> state;
};

/// Success with nothing to hand back, or the reason of the failure.
template <>
class [[nodiscard]] Expected<void> {
 public:
  Expected() = default;
  Expected(Failure failure) : failure(std::move(failure.reason)), failed(true) {}

  bool HasValue() const { return !failed; }
  explicit operator bool() const { return HasValue(); }

  const std::string& Error() const {
    assert(failed && "Error() of a successful result");
    return failure;
  }

 private:
  std::string failure;
  bool failed = false;
};

}  // namespace JVT::Common
