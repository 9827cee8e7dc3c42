/*
 * Keeps one table, shared by the whole process and guarded by a mutex, from classes to their
 * registered binary forms. SetOwnBinaryForm adds or replaces an entry, or removes it when given
 * null. pOwnBinaryForm looks up the class first and then its bases, depth first, so a derived
 * class takes the first form found among them.
 */
#include "vm/serialization/OwnBinaryForm.h"

#include <mutex>
#include <unordered_map>

#include "vm/classes/ClassDescription.h"

namespace {

struct SForms {
  std::mutex lock;
  std::unordered_map<const CMemberScope*, IOwnBinaryForm*> byClass;
};

SForms& Forms() {
  static SForms forms;
  return forms;
}

IOwnBinaryForm* pFormOf(const std::unordered_map<const CMemberScope*, IOwnBinaryForm*>& byClass,
                        const CMemberScope* pScope, uint32_t nDepth) {
  // Levels 0 to 64 are searched, which bounds the recursion.
  if (!pScope || nDepth > 64) return nullptr;
  if (const auto it = byClass.find(pScope); it != byClass.end()) return it->second;
  for (const SBaseLink& link : pScope->m_bases)
    if (IOwnBinaryForm* pForm = pFormOf(byClass, link.pBase, nDepth + 1)) return pForm;
  return nullptr;
}

}  // namespace

void SetOwnBinaryForm(const CClassDescription* pClass, IOwnBinaryForm* pForm) noexcept {
  SForms& forms = Forms();
  std::lock_guard<std::mutex> guard(forms.lock);
  try {
    if (pForm) forms.byClass[pClass] = pForm;
    else forms.byClass.erase(pClass);
  } catch (...) {
  }
}

IOwnBinaryForm* pOwnBinaryForm(const CClassDescription* pClass) noexcept {
  SForms& forms = Forms();
  std::lock_guard<std::mutex> guard(forms.lock);
  return forms.byClass.empty() ? nullptr : pFormOf(forms.byClass, pClass, 0);
}
