#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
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

/// A multicast callback list. Listeners run synchronously, in the order they subscribed.
/// `Subscribe` hands back a `Subscription` that owns the listener: keep it as long as the
/// listener should hear the event. A component keeps its subscriptions with
/// `Component::Listen`, so that they go with it. Subscribing the same listener twice runs
/// it twice per raise.
///
/// A raise works on the list as it stood when the raise began: a listener may add or
/// remove listeners (itself included) while the event is raised, and the change takes
/// effect from the next raise.
template <typename... Args>
class Event {
 public:
  Event() : table_(std::make_shared<Table>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <typename F>
  Subscription Subscribe(F&& callable) {
    uint64_t id = table_->nextId++;
    table_->Mutable().push_back(Entry{id, std::function<void(Args...)>(std::forward<F>(callable))});
    return Subscription(table_, id);
  }
  template <typename R>
  Subscription Subscribe(std::type_identity_t<R>* receiver, void (R::*method)(Args...)) {
    return Subscribe([receiver, method](Args... args) { (receiver->*method)(std::forward<Args>(args)...); });
  }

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
  struct Entry {
    uint64_t id;
    std::function<void(Args...)> call;
  };
  using List = std::vector<Entry>;

  struct Table final : detail::ListenerTable {
    std::unique_ptr<List> listeners = std::make_unique<List>();
    std::vector<std::unique_ptr<List>> retired;
    int raising = 0;
    uint64_t nextId = 1;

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

    void RemoveListener(uint64_t id) override {
      for (size_t i = 0; i < listeners->size(); ++i) {
        if ((*listeners)[i].id == id) {
          List& list = Mutable();
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
          return;
        }
      }
    }
  };

  std::shared_ptr<Table> table_;
};

}  // namespace engine
