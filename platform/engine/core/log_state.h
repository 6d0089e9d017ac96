#pragma once

// The log's sinks, held by the engine context. Engine-internal.
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/core/log.h"

namespace engine {

struct LogState {
  // Worker threads log too (downloads, the token request), so sinks run under the lock.
  std::mutex mutex;
  std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
  Log::SinkId nextId = 1;
};

}  // namespace engine
