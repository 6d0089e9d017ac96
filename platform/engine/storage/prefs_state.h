#pragma once

// The preference store's connection, held by the engine context. Engine-internal.
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct ConnectionCloser {
  void operator()(sqlite3* db) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct PrefsState {
  Connection db;
  Statement get, set, has, remove, removeAll, list;

  ~PrefsState() { Reset(); }
  // Statements first: a connection with live statements cannot close.
  void Reset() {
    get.reset();
    set.reset();
    has.reset();
    remove.reset();
    removeAll.reset();
    list.reset();
    db.reset();
  }
};

}  // namespace engine
