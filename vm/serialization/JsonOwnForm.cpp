/*
 * Maps classes to their JSON forms in one process-wide table, with a mutex held for each change
 * and lookup. The table stores plain pointers and does not own the forms, so whoever registers one
 * keeps it alive while it can be used.
 */
#include "vm/serialization/JsonOwnForm.h"

#include <mutex>
#include <unordered_map>

#include "vm/classes/ClassDescription.h"

namespace {

struct SForms {
  std::mutex lock;
  std::unordered_map<const CMemberScope*, IOwnJsonForm*> byClass;
};

SForms& Forms() {
  static SForms forms;
  return forms;
}

IOwnJsonForm* pFormOf(const SForms& forms, const CMemberScope* pScope, uint32_t nDepth) {
  // Bounds the recursion through the bases.
  if (!pScope || nDepth > 64) return nullptr;
  // An entry for the class itself wins over one of its bases.
  if (const auto it = forms.byClass.find(pScope); it != forms.byClass.end()) return it->second;
  for (const SBaseLink& link : pScope->m_bases)
    if (IOwnJsonForm* pForm = pFormOf(forms, link.pBase, nDepth + 1)) return pForm;
  return nullptr;
}

}  // namespace

void SetOwnJsonForm(const CClassDescription* pClass, IOwnJsonForm* pForm) noexcept {
  SForms& forms = Forms();
  std::lock_guard<std::mutex> guard(forms.lock);
  try {
    // A second form for a class replaces the first; null removes the entry.
    if (pForm) forms.byClass[pClass] = pForm;
    else forms.byClass.erase(pClass);
  } catch (...) {
  }
}

IOwnJsonForm* pOwnJsonForm(const CClassDescription* pClass) noexcept {
  SForms& forms = Forms();
  std::lock_guard<std::mutex> guard(forms.lock);
  return forms.byClass.empty() ? nullptr : pFormOf(forms, pClass, 0);
}
