#pragma once
// CCloneMap: the map of a deep copy of an object graph: each source object
// is cloned once, and later references to it reach the same clone.
#include <unordered_map>

class CCloneMap {
 public:
  // False when the source has no clone yet.
  bool bFind(const void* source, void** clone) const {
    const auto at = m_clones.find(source);
    if (at == m_clones.end()) return false;
    *clone = at->second;
    return true;
  }
  void Add(const void* source, void* clone) { m_clones[source] = clone; }

 private:
  std::unordered_map<const void*, void*> m_clones;
};
