/*
 * Gives slots of the three container codes their life cycle and grows the containers on demand.
 * Static initialisation registers one kind, with a release and a copy handler, for all three
 * codes, so clearing or duplicating such a slot reaches the container it owns. Elements and
 * presence marks lie in separate vectors, which pElementAt grows together.
 */
#include "vm/code/conversions/PresenceArray.h"

#include <new>

#include "vm/types/state/StackEntry.h"

namespace {

// Null is accepted because a failed copy leaves a null container in the slot; nulling the pointer
// afterwards makes a repeated release harmless.
void ReleaseArraySlot(CStackEntry* pEntry, CExecContext*) noexcept {
  if (auto* pArray = pEntry->Get<CPresenceArray*>()) pArray->Delete();
  pEntry->Put<CPresenceArray*>(nullptr);
}
// A duplicated slot gets its own copy (null when no memory is left).
void CopyArraySlot(CStackEntry* pEntry) noexcept {
  if (auto* pArray = pEntry->Get<CPresenceArray*>()) pEntry->Put(pArray->pCopy());
}
const SStackObjectKind kArraySlotKind = {ReleaseArraySlot, CopyArraySlot, nullptr};

[[maybe_unused]] const bool gbRegistered = (RegisterStackObjectKind(kSlotTexts, &kArraySlotKind),
                                            RegisterStackObjectKind(kSlotIntegers, &kArraySlotKind),
                                            RegisterStackObjectKind(kSlotTypedValues, &kArraySlotKind), true);

template <class T>
void* pGrownTo(std::vector<T>& elements, uint32_t nIndex) {
  // Index 5 on two elements resizes to 6; elements 2 to 4 get default values and stay unmarked.
  if (elements.size() <= nIndex) elements.resize(size_t(nIndex) + 1);
  return &elements[nIndex];
}

}  // namespace

CPresenceArray* CPresenceArray::pNew(uint16_t nCode) noexcept { return new (std::nothrow) CPresenceArray(nCode); }

CPresenceArray* CPresenceArray::pCopy() const noexcept {
  try {
    return new CPresenceArray(*this);
  } catch (...) {
    return nullptr;
  }
}

void* CPresenceArray::pElementAt(uint32_t nIndex) noexcept {
  try {
    void* pElement = m_nCode == kSlotTexts      ? pGrownTo(m_texts, nIndex)
                     : m_nCode == kSlotIntegers ? pGrownTo(m_integers, nIndex)
                                                : pGrownTo(m_values, nIndex);
    // The marks grow after the elements, so when the elements cannot grow, nCount() is unchanged.
    if (m_present.size() <= nIndex) m_present.resize(size_t(nIndex) + 1);
    m_present[nIndex] = true;
    return pElement;
  } catch (...) {
    return nullptr;
  }
}

void SetPresenceArraySlot(CStackEntry* pSlot, CPresenceArray* pArray) noexcept {
  pSlot->SetRaw(pArray->nCode(), &pArray, sizeof pArray, 1);
}
