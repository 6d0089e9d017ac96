#pragma once

// The preference store's connection, held by the engine context. Engine-internal.
#include "platform/engine/storage/backend/database.h"

namespace engine {

struct PrefsState {
  Database db;
  Statement get, set, has, remove, removeAll, list;

  ~PrefsState() { Reset(); }
  // Statements first: a connection with live statements cannot close.
  void Reset() {
    get = {};
    set = {};
    has = {};
    remove = {};
    removeAll = {};
    list = {};
    db.Close();
  }
};

}  // namespace engine
