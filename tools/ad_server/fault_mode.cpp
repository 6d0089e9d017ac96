/*
 * Translates faults to and from their command-line names and decides which replies the run's fault
 * touches. One table serves both directions as well as the option's help and check, so a new fault
 * needs a row there to be selectable.
 */
#include "tools/ad_server/fault_mode.h"

#include "tools/ad_server/data_post.h"

namespace ad_server {

const std::vector<std::pair<std::string, Fault>>& FaultMode::Names() {
  static const std::vector<std::pair<std::string, Fault>> names{
      {"none", Fault::None},
      {"not-json", Fault::NotJson},
      {"code-string", Fault::CodeString},
      {"code-401", Fault::Code401},
      {"http-500", Fault::Http500},
      {"stall", Fault::Stall},
      {"huge-body", Fault::HugeBody},
      {"truncated-png", Fault::TruncatedPng},
      {"truncated-mp4", Fault::TruncatedMp4},
      {"zero-ads", Fault::ZeroAds},
      {"icon-404", Fault::Icon404},
  };
  return names;
}

std::optional<Fault> FaultMode::Parse(std::string_view name) {
  for (const auto& [text, fault] : Names()) {
    if (text == name) return fault;
  }
  return std::nullopt;
}

std::string FaultMode::NameOf(Fault fault) {
  for (const auto& [text, each] : Names()) {
    if (each == fault) return text;
  }
  return "none";
}

const std::vector<std::string>& FaultMode::Targets() {
  static const std::vector<std::string> targets = [] {
    // A copy, so adding "geo" leaves the command list itself as it was.
    std::vector<std::string> all = CommandNames();
    all.push_back("geo");
    return all;
  }();
  return targets;
}

FaultMode::FaultMode(Fault fault_, std::set<std::string> targets_, std::chrono::milliseconds stall_,
                     size_t hugeBytes_)
    : fault(fault_), targets(std::move(targets_)), stall(stall_), hugeBytes(hugeBytes_) {}

bool FaultMode::HitsReply(const std::string& target) const {
  switch (fault) {
    case Fault::NotJson:
    case Fault::CodeString:
    case Fault::Code401:
    case Fault::Http500:
    case Fault::Stall:
    case Fault::HugeBody:
      // With no targets, "token" is hit and "geo" is not; with the single target "geo", the lookup
      // is hit and the commands are spared.
      return targets.empty() ? target != "geo" : targets.contains(target);
    // The ad list and creative faults are applied where those replies are built, so the targets do
    // not narrow them.
    default:
      return false;
  }
}

}  // namespace ad_server
