#pragma once

#include <unordered_map>

namespace JVT::Common {

/// A map from a first key to a map from a second key to a value. Indexing by a missing
/// first key stores and returns an empty inner map, so reading never fails.
template <typename Key1, typename Key2, typename Value>
class MultiKeyDictionary : public std::unordered_map<Key1, std::unordered_map<Key2, Value>> {
 public:
  /// True when key1 has an inner map holding key2; creates nothing.
  bool ContainsKey(const Key1& key1, const Key2& key2) const {
    auto inner = this->find(key1);
    return inner != this->end() && inner->second.contains(key2);
  }
};

}  // namespace JVT::Common
