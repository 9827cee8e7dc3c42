#pragma once
// The classes that have an own form of one kind (binary or JSON), found
// for a class itself or for its nearest base that has one.
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "vm/types/classes/ClassDescription.h"

template <class TForm>
class COwnFormRegistry {
 public:
  // Gives the class the form (null takes it away).
  void Set(const CClassDescription* pClass, TForm* pForm) noexcept {
    std::lock_guard<std::mutex> guard(m_lock);
    try {
      if (pForm) m_byClass[pClass] = pForm;
      else m_byClass.erase(pClass);
    } catch (...) {
    }
  }

  TForm* pFind(const CClassDescription* pClass) noexcept {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_byClass.empty() ? nullptr : pFormOf(pClass, 0);
  }

 private:
  // Depth-first through the bases; the depth bound stops a cyclic chain.
  TForm* pFormOf(const CMemberScope* pScope, uint32_t nDepth) const {
    if (!pScope || nDepth > 64) return nullptr;
    if (const auto it = m_byClass.find(pScope); it != m_byClass.end()) return it->second;
    for (const SBaseLink& link : pScope->m_bases)
      if (TForm* pForm = pFormOf(link.pBase, nDepth + 1)) return pForm;
    return nullptr;
  }

  std::mutex m_lock;
  std::unordered_map<const CMemberScope*, TForm*> m_byClass;
};
