/*
 * Checks the rule that decides from a list of network interfaces whether the network is reachable,
 * the override that replaces this answer, and the listing of the real interfaces. The rule is
 * tested on made-up interfaces, so those results do not depend on the machine; the other tests
 * also read the machine's own list.
 */
#include "platform/services/reachability.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/runtime/engine_context.h"

namespace services {
namespace {

// Has every property of a working interface, so being loopback is the one reason left to reject
// it.
NetworkInterface Loopback() {
  return {.name = "lo", .up = true, .running = true, .loopback = true, .hasAddress = true};
}
NetworkInterface Ethernet() {
  return {.name = "eth0", .up = true, .running = true, .hasAddress = true};
}

struct InterfaceCase {
  const char* what;
  std::vector<NetworkInterface> interfaces;
  bool reachable;
};

TEST(Reachability, InterfaceRule) {
  // Each bad interface is a good one with a single flag cleared, so a false result can be traced
  // to that flag.
  NetworkInterface down = Ethernet();
  down.up = false;
  NetworkInterface noCarrier = Ethernet();
  noCarrier.running = false;
  NetworkInterface linkOnly = Ethernet();  // the per-interface entry without an IP address
  linkOnly.hasAddress = false;

  const InterfaceCase cases[] = {
      {"no interfaces", {}, false},
      {"loopback only", {Loopback()}, false},
      {"loopback and ethernet", {Loopback(), Ethernet()}, true},
      {"interface down", {Loopback(), down}, false},
      {"cable unplugged", {Loopback(), noCarrier}, false},
      {"no address", {Loopback(), linkOnly}, false},
      {"one good among bad ones", {down, linkOnly, Ethernet()}, true},
  };
  for (const auto& c : cases) {
    // The description is printed on failure, since the cases share this one line.
    EXPECT_EQ(Reachability::AnyInterfaceReachable(c.interfaces), c.reachable) << c.what;
  }
}

TEST(Reachability, OverrideWinsUntilCleared) {
  engine::EngineContext engine;  // the override also takes the engine's web requests offline
  // Both values are forced in turn. Whatever the real network state is, one of them differs from
  // it, so the override must be what answers.
  Reachability::SetOverride(false);
  EXPECT_FALSE(Reachability::IsReachable());
  Reachability::SetOverride(true);
  EXPECT_TRUE(Reachability::IsReachable());
  EXPECT_EQ(Reachability::Override(), true);

  Reachability::SetOverride(std::nullopt);
  EXPECT_EQ(Reachability::Override(), std::nullopt);
  // With no override the answer has to equal the rule applied to the live list, whichever way that
  // turns out.
  EXPECT_EQ(Reachability::IsReachable(), Reachability::AnyInterfaceReachable(Reachability::ListInterfaces()));
}

TEST(Reachability, ThisMachineListsItsLoopback) {
  auto interfaces = Reachability::ListInterfaces();
  EXPECT_TRUE(std::any_of(interfaces.begin(), interfaces.end(),
                          [](const NetworkInterface& i) { return i.loopback && i.hasAddress; }));
}

}  // namespace
}  // namespace services
