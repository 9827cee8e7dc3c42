/*
 * Keeps copies of texts in a slot array that grows by realloc, and can refuse a text that a linear
 * scan already finds. Slots from the count up to the capacity hold constructed null handles, so
 * adding assigns into a slot and clearing destroys slots up to the capacity.
 */
#include "common/strings/RefStringArray.h"

#include <cstdlib>
#include <new>

#include "common/text/TextCompare.h"
#include "common/text/WideText.h"

bool CRefStringArray::bContainsNoCase(const char16_t* pText, int32_t nLength) const noexcept {
  for (uint32_t i = 0; i < m_nCount; ++i) {
    const CRefString& item = m_pItems[i];
    if (nCompareWideFlags(item.pszGet(), int32_t(item.nWideLength()), pText, nLength,
                          kCmpIgnoreCase | kCmpIgnoreAccents) == 0)
      return true;
  }
  return false;
}

bool CRefStringArray::bAdd(const char16_t* pText, uint32_t nOptions) noexcept {
  const int32_t nLength = nWideLength(pText);
  if ((nOptions & kAddUnique) && bContainsNoCase(pText ? pText : u"", nLength)) return false;
  // The copy is made before the array grows, so a failure here leaves the slots and the count
  // unchanged.
  CRefString copy;
  if (copy.nAssignWide(pText, nLength) != 0) return false;
  if (m_nCount == m_nCapacity) {
    // A handle is a single pointer and a zeroed one is the empty string, so
    // the slots move with realloc and new slots start as zero bytes.
    const uint32_t nCapacity = m_nCapacity + kGrowthStep;
    void* pSlots = std::realloc(static_cast<void*>(m_pItems), size_t(nCapacity) * sizeof(CRefString));
    // A failed realloc leaves the old slots allocated and m_pItems still pointing to them.
    if (!pSlots) return false;
    m_pItems = static_cast<CRefString*>(pSlots);
    for (uint32_t i = m_nCapacity; i < nCapacity; ++i) new (&m_pItems[i]) CRefString();
    m_nCapacity = nCapacity;
  }
  m_pItems[m_nCount++] = copy;
  return true;
}

void CRefStringArray::RemoveAll() noexcept {
  for (uint32_t i = 0; i < m_nCapacity; ++i) m_pItems[i].~CRefString();
  std::free(static_cast<void*>(m_pItems));
  m_pItems = nullptr;
  m_nCapacity = m_nCount = 0;
}
