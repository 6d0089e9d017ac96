#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// What a subscription needs of its event, whatever the event's arguments.
class ListenerTable {
 public:
  virtual ~ListenerTable() = default;
  virtual void RemoveListener(uint64_t id) = 0;
};
}  // namespace detail

/// Owns one listener of an event: the listener is removed when the subscription is
/// destroyed or reset, so a listener can never outlive whoever holds it. Outliving the
/// event is harmless: the subscription then owns nothing.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::ListenerTable> table, uint64_t id) : table_(std::move(table)), id_(id) {}
  Subscription(Subscription&& other) noexcept
      : table_(std::move(other.table_)), id_(std::exchange(other.id_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      table_ = std::move(other.table_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto table = table_.lock()) table->RemoveListener(id_);
    table_.reset();
    id_ = 0;
  }
  /// True while the listener is still on its event.
  bool Active() const { return id_ != 0 && !table_.expired(); }

 private:
  std::weak_ptr<detail::ListenerTable> table_;
  uint64_t id_ = 0;
};

/// A multicast callback list. Listeners run synchronously, in the order they were
/// added. `Subscribe` hands back a `Subscription` that owns the listener: keep it as
/// long as the listener should hear the event (a component keeps it in a field, so it
/// goes with the component). The older forms remain for plain code: a (receiver,
/// member function) pair or a plain function is removed by that identity, any other
/// callable by the id that Add returned. Adding the same listener twice runs it twice;
/// removing it once leaves one.
///
/// A raise works on the list as it stood when the raise began: a listener may add or
/// remove listeners (itself included) while the event is raised, and the change takes
/// effect from the next raise.
template <typename... Args>
class Event {
 public:
  using ListenerId = uint64_t;

  Event() : table_(std::make_shared<Table>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <typename F>
  Subscription Subscribe(F&& callable) {
    ListenerId id = table_->NextId();
    table_->Mutable().push_back(
        Entry{Identity{}, id, std::function<void(Args...)>(std::forward<F>(callable))});
    return Subscription(table_, id);
  }
  template <typename R>
  Subscription Subscribe(R* receiver, void (R::*method)(Args...)) {
    return Subscribe([receiver, method](Args... args) { (receiver->*method)(std::forward<Args>(args)...); });
  }

  template <typename R>
  void Add(R* receiver, void (R::*method)(Args...)) {
    Entry entry{Identity{receiver, MethodBits(method)}, table_->NextId(),
                [receiver, method](Args... args) { (receiver->*method)(std::forward<Args>(args)...); }};
    table_->Mutable().push_back(std::move(entry));
  }

  template <typename R>
  void Remove(R* receiver, void (R::*method)(Args...)) {
    table_->RemoveFirst(Identity{receiver, MethodBits(method)});
  }

  void Add(void (*function)(Args...)) {
    table_->Mutable().push_back(
        Entry{Identity{reinterpret_cast<const void*>(function), {}}, table_->NextId(), function});
  }
  void Remove(void (*function)(Args...)) {
    table_->RemoveFirst(Identity{reinterpret_cast<const void*>(function), {}});
  }

  /// Adds any callable; keep the id to remove it.
  template <typename F>
  ListenerId Add(F&& callable) {
    ListenerId id = table_->NextId();
    table_->Mutable().push_back(
        Entry{Identity{}, id, std::function<void(Args...)>(std::forward<F>(callable))});
    return id;
  }
  void Remove(ListenerId id) { table_->RemoveListener(id); }

  void Raise(Args... args) {
    Table& table = *table_;
    if (table.listeners->empty()) return;
    // Hold the table: a listener may destroy whoever owns this event.
    std::shared_ptr<Table> keep = table_;
    List* list = table.listeners.get();
    ++table.raising;
    for (size_t i = 0; i < list->size(); ++i) (*list)[i].call(args...);
    if (--table.raising == 0) table.retired.clear();
  }

  void Clear() { table_->Mutable().clear(); }
  size_t Count() const { return table_->listeners->size(); }
  bool Empty() const { return table_->listeners->empty(); }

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

  struct Table final : detail::ListenerTable {
    std::unique_ptr<List> listeners = std::make_unique<List>();
    std::vector<std::unique_ptr<List>> retired;
    int raising = 0;
    ListenerId nextId = 1;

    ListenerId NextId() { return nextId++; }

    // While a raise runs over the current list, a change goes to a fresh copy; the old
    // list stays alive until the outermost raise is done with it.
    List& Mutable() {
      if (raising > 0) {
        auto copy = std::make_unique<List>(*listeners);
        retired.push_back(std::move(listeners));
        listeners = std::move(copy);
      }
      return *listeners;
    }

    void EraseAt(size_t index) {
      List& list = Mutable();
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void RemoveFirst(const Identity& identity) {
      for (size_t i = 0; i < listeners->size(); ++i) {
        if ((*listeners)[i].identity == identity && identity.receiver != nullptr) {
          EraseAt(i);
          return;
        }
      }
    }

    void RemoveListener(ListenerId id) override {
      for (size_t i = 0; i < listeners->size(); ++i) {
        if ((*listeners)[i].id == id) {
          EraseAt(i);
          return;
        }
      }
    }
  };

  std::shared_ptr<Table> table_;
};

}  // namespace engine
