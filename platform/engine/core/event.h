#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// A multicast callback list. Listeners run synchronously, in the order they were
/// added. A (receiver, member function) pair or a plain function is removed by that
/// identity; any other callable by the id that Add returned. Adding the same listener
/// twice runs it twice; removing it once leaves one.
///
/// A raise works on the list as it stood when the raise began: a listener may add or
/// remove listeners (itself included) while the event is raised, and the change takes
/// effect from the next raise.
template <typename... Args>
class Event {
 public:
  using ListenerId = uint64_t;

  Event() : listeners_(std::make_unique<List>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <typename R>
  void Add(R* receiver, void (R::*method)(Args...)) {
    Entry entry{Identity{receiver, MethodBits(method)}, NextId(),
                [receiver, method](Args... args) { (receiver->*method)(std::forward<Args>(args)...); }};
    Mutable().push_back(std::move(entry));
  }

  template <typename R>
  void Remove(R* receiver, void (R::*method)(Args...)) {
    RemoveFirst(Identity{receiver, MethodBits(method)});
  }

  void Add(void (*function)(Args...)) {
    Mutable().push_back(Entry{Identity{reinterpret_cast<const void*>(function), {}}, NextId(), function});
  }
  void Remove(void (*function)(Args...)) {
    RemoveFirst(Identity{reinterpret_cast<const void*>(function), {}});
  }

  /// Adds any callable; keep the id to remove it.
  template <typename F>
  ListenerId Add(F&& callable) {
    ListenerId id = NextId();
    Mutable().push_back(Entry{Identity{}, id, std::function<void(Args...)>(std::forward<F>(callable))});
    return id;
  }
  void Remove(ListenerId id) {
    auto& list = *listeners_;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].id == id) {
        EraseAt(i);
        return;
      }
    }
  }

  void Raise(Args... args) {
    if (listeners_->empty()) return;
    List* list = listeners_.get();
    ++raising_;
    for (size_t i = 0; i < list->size(); ++i) (*list)[i].call(args...);
    if (--raising_ == 0) retired_.clear();
  }

  void Clear() { Mutable().clear(); }
  size_t Count() const { return listeners_->size(); }
  bool Empty() const { return listeners_->empty(); }

 private:
  struct MethodKey {
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool operator==(const MethodKey&) const = default;
  };
  struct Identity {
    const void* receiver = nullptr;
    MethodKey method;
    bool operator==(const Identity&) const = default;
  };
  struct Entry {
    Identity identity;
    ListenerId id;
    std::function<void(Args...)> call;
  };
  using List = std::vector<Entry>;

  template <typename M>
  static MethodKey MethodBits(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey::bytes));
    MethodKey key;
    std::memcpy(key.bytes, &method, sizeof(M));
    return key;
  }

  ListenerId NextId() { return nextId_++; }

  // While a raise runs over the current list, a change goes to a fresh copy; the old
  // list stays alive until the outermost raise is done with it.
  List& Mutable() {
    if (raising_ > 0) {
      auto copy = std::make_unique<List>(*listeners_);
      retired_.push_back(std::move(listeners_));
      listeners_ = std::move(copy);
    }
    return *listeners_;
  }

  void EraseAt(size_t index) {
    List& list = Mutable();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  }

  void RemoveFirst(const Identity& identity) {
    auto& list = *listeners_;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].identity == identity && identity.receiver != nullptr) {
        EraseAt(i);
        return;
      }
    }
  }

  std::unique_ptr<List> listeners_;
  std::vector<std::unique_ptr<List>> retired_;
  int raising_ = 0;
  ListenerId nextId_ = 1;
};

}  // namespace engine
