#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace services {

/// One network interface address as the operating system lists it.
struct NetworkInterface {
  std::string name;
  bool up = false;
  /// The link has a carrier (a cable, an associated radio), not just an administrative "up".
  bool running = false;
  bool loopback = false;
  /// An IPv4 or IPv6 address is set on it.
  bool hasAddress = false;
};

/// Whether the device may reach the network now, as the operating system sees it. No
/// server is contacted: a network without a route out (a captive portal) still counts.
class Reachability {
 public:
  /// The override when one is set, else what the interfaces say.
  static bool IsReachable();
  /// Forces the answer (the automation driver's "network on|off"); nothing clears it.
  /// Forced off, every web request fails at once as having no connection.
  static void SetOverride(std::optional<bool> reachable);
  static std::optional<bool> Override();

  /// The rule: any interface other than loopback that is up, running and has an address.
  static bool AnyInterfaceReachable(std::span<const NetworkInterface> interfaces);
  /// The interfaces of this machine, one entry per address; empty when they cannot be read.
  static std::vector<NetworkInterface> ListInterfaces();
};

}  // namespace services
