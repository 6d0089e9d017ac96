/*
 * Answers whether the network can be reached: from the forced state when one is set, else from the
 * flags and addresses that getifaddrs lists. SetOverride keeps the forced state in one atomic and
 * tells the web requests whether they are offline. Without an override, IsReachable lists the
 * interfaces anew on each call.
 */
#include "platform/services/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "platform/engine/core/log.h"
#include "platform/engine/web/web_requests.h"

namespace services {
namespace {

// Read from the main loop and set by the automation driver, maybe on another thread.
enum : int { kNoOverride = -1, kForcedOff = 0, kForcedOn = 1 };
// One int carries "not set" as well as on and off, so a reader on another thread sees the whole
// state in a single load.
std::atomic<int> overrideState{kNoOverride};

}  // namespace

bool Reachability::IsReachable() {
  if (auto forced = Override()) return *forced;
  return AnyInterfaceReachable(ListInterfaces());
}

void Reachability::SetOverride(std::optional<bool> reachable) {
  overrideState = reachable ? (*reachable ? kForcedOn : kForcedOff) : kNoOverride;
  // A device said to be offline cannot fetch anything either.
  engine::WebRequests::SetOffline(reachable.has_value() && !*reachable);
}

std::optional<bool> Reachability::Override() {
  int state = overrideState.load();
  if (state == kNoOverride) return std::nullopt;
  return state == kForcedOn;
}

// One entry must meet all four conditions by itself. An empty list gives false, so a failed
// ListInterfaces counts as not reachable.
bool Reachability::AnyInterfaceReachable(std::span<const NetworkInterface> interfaces) {
  return std::ranges::any_of(interfaces, [](const NetworkInterface& interface) {
    return interface.up && interface.running && !interface.loopback && interface.hasAddress;
  });
}

std::vector<NetworkInterface> Reachability::ListInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    engine::Log::Warning(std::string("Reachability: cannot list network interfaces: ") +
                         std::generic_category().message(errno));
    return {};
  }
  std::vector<NetworkInterface> interfaces;
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // ifa_addr can be null; such an entry stays in the list with hasAddress false, as do those of
    // other address families.
    int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
    interfaces.push_back({
        .name = entry->ifa_name ? entry->ifa_name : "",
        .up = (entry->ifa_flags & IFF_UP) != 0,
        .running = (entry->ifa_flags & IFF_RUNNING) != 0,
        .loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0,
        .hasAddress = family == AF_INET || family == AF_INET6,
    });
  }
  freeifaddrs(list);
  return interfaces;
}

}  // namespace services
