/*
 * Maps the classes of two instances once, then serves the pair list whose first side belongs to
 * the instance asked for.
 */
#include "vm/types/memberaccess/InstanceMemberMap.h"

#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"

CInstanceMemberMap::CInstanceMemberMap(CInstance* pFirst, CInstance* pSecond, IMappingRequest& request) noexcept
    : m_pFirst(pFirst), m_pSecond(pSecond) {
  CClassDescription* pFirstClass = pFirst ? pFirst->pDescription() : nullptr;
  CClassDescription* pSecondClass = pSecond ? pSecond->pDescription() : nullptr;
  // A failed mapping is reset to empty, because bMapped judges by pSourceFirst alone.
  if (pFirstClass && pSecondClass && !bMapClasses(pFirstClass, pSecondClass, request, &m_mapping)) m_mapping = {};
}

const CPairList* CInstanceMemberMap::pFirstInstanceFirst() const noexcept {
  if (!bMapped()) return nullptr;
  // The side is compared because the mapping's source need not be the first instance's class. When
  // both instances share a class, this picks pSourceFirst and the second accessor pTargetFirst.
  return m_mapping.pSourceFirst->pFirstSide() == m_pFirst->pDescription() ? m_mapping.pSourceFirst.get()
                                                                          : m_mapping.pTargetFirst.get();
}

const CPairList* CInstanceMemberMap::pSecondInstanceFirst() const noexcept {
  if (!bMapped()) return nullptr;
  return pFirstInstanceFirst() == m_mapping.pSourceFirst.get() ? m_mapping.pTargetFirst.get()
                                                               : m_mapping.pSourceFirst.get();
}
