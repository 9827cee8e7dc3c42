/*
 * Deletes accessors at their last count and resolves a promoted accessor's name through its inner
 * ones.
 */
#include "vm/types/classes/MemberAccessor.h"

#include "vm/types/classes/MemberEntries.h"

int32_t CMemberAccessor::Release() noexcept {
  // The count is kept locally because the object may be gone afterwards.
  const int32_t left = m_nRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

const char16_t* CMemberAccessor::pszName() const noexcept {
  if (m_pInner) return m_pInner->pszName();
  return m_pEntry ? m_pEntry->lookupName.c_str() : u"";
}
