#pragma once
// The map of a statement copy: each source object with its copy, so that an
// object reached twice is copied once and the copies share it as the
// originals do.
#include <unordered_map>

namespace sql {

class CSqlCopyMap {
 public:
  // The copy of source, or null when it has none yet.
  void* pFind(const void* source) const {
    const auto found = m_copies.find(source);
    return found == m_copies.end() ? nullptr : found->second;
  }
  // Registers copy as the copy of source unless source has one already.
  void Register(const void* source, void* copy) { m_copies.emplace(source, copy); }

 private:
  std::unordered_map<const void*, void*> m_copies;
};

}  // namespace sql
