#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ad_server {

/// The five commands, in the order a client first sends them.
const std::vector<std::string>& CommandNames();

/// The device record every command carries as its body: fifteen string members.
struct DataPost {
  /// The members in the order the client writes them.
  static const std::vector<std::string>& MemberNames();

  /// Reads a request body; absent with the reason in *error when it is not a JSON object holding
  /// every member as a string. *inOrder tells whether the members came in the client's order.
  static std::optional<DataPost> Parse(const std::string& body, std::string* error, bool* inOrder);

  /// The member's value ("" for a name that is not a member).
  const std::string& Get(const std::string& name) const;

  std::vector<std::pair<std::string, std::string>> members;  ///< in MemberNames() order
};

}  // namespace ad_server
