// Binders of the built-in container functions.
#include "vm/types/sequences/SequenceBinder.h"

#include "vm/types/sequences/ListContainer.h"

// Two choices meet here: the container's kind selects the bind operation, and the purpose fixed at
// construction selects the interface within it. Successful paths end in bKeep, which takes the
// reference and records the interface; a refused bind leaves whatever was kept before in place.
// The declared type is consulted for splicing only.
CSequenceBinder::CSequenceBinder(EPurpose ePurpose, const CValueType* pDeclaredType) noexcept : m_ePurpose(ePurpose) {
  if (pDeclaredType) m_declaredType.Assign(*pDeclaredType);
}

CSequenceBinder::~CSequenceBinder() {
  if (m_pContainer) m_pContainer->Release();
  m_declaredType.Release();
}

bool CSequenceBinder::bKeep(CSequenceContainer& container, ESequenceInterface eInterface) noexcept {
  // The new reference is taken before the old one is released. If the same container is bound
  // again while its count is 1, it goes to 2 and back; the other order would reach 0 and destroy
  // it.
  container.AddRef();
  if (m_pContainer) m_pContainer->Release();
  m_pContainer = &container;
  m_eInterface = eInterface;
  return true;
}

bool CSequenceBinder::BindValueArrayItf(CSequenceContainer& container) noexcept {
  return bKeep(container, ESequenceInterface::kValueArray);
}

bool CSequenceBinder::BindSequenceItf(CSequenceContainer& container) noexcept {
  // Lists answer push and pop with kSequenceNotSupported, so they get the clearing interface.
  const bool bList = container.nKind() == kSequenceList;
  return bKeep(container, bList ? ESequenceInterface::kClear : ESequenceInterface::kPushPop);
}

bool CSequenceBinder::BindClearItf(CSequenceContainer& container) noexcept {
  return bKeep(container, ESequenceInterface::kClear);
}

bool CSequenceBinder::BindListEditItf(CListContainer& list) noexcept {
  return bKeep(list, ESequenceInterface::kListEdit);
}

bool CSequenceBinder::bBindListSpliceItf(CListContainer& list) noexcept {
  // The type is compared first, so a mismatch never reaches bKeep.
  return bMatchesDeclared(list) && bKeep(list, ESequenceInterface::kListSplice);
}

bool CSequenceBinder::bBindQueue(CSequenceContainer& queue) noexcept { return bBindStack(queue); }

bool CSequenceBinder::bBindStack(CSequenceContainer& stack) noexcept {
  switch (m_ePurpose) {
    case kBindValueArray: return BindValueArrayItf(stack);
    case kBindSequence: return BindSequenceItf(stack);
    case kBindClear: return BindClearItf(stack);
    default: return false;
  }
}

bool CSequenceBinder::bBindList(CListContainer& list) noexcept {
  switch (m_ePurpose) {
    case kBindValueArray: return BindValueArrayItf(list);
    case kBindSequence: return BindSequenceItf(list);
    case kBindListEdit: return BindListEditItf(list);
    case kBindListSplice: return bBindListSpliceItf(list);
    default: return false;
  }
}

// The declared type names a list whose description accepts this list's.
bool CSequenceBinder::bMatchesDeclared(const CSequenceContainer& list) const noexcept {
  IValueTypeDescription* pDeclared = m_declaredType.pDescription();
  if (!pDeclared || int32_t(pDeclared->nKind()) != list.nKind()) return false;
  IValueTypeDescription* pOwn = list.ValueType().pDescription();
  // A list without a description of its own is judged by its element type alone.
  if (pOwn) return pOwn == pDeclared || pDeclared->bEqual(pOwn);
  const CValueType* pElement = pDeclared->pElementType();
  return pElement && pElement->bEqual(list.ElementType());
}
