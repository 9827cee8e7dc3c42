#pragma once
// The member mapping between two class instances, as the copy and the
// exchange of instances use it: the members of the two classes paired by
// their mapped names, with either instance's side first.
#include "vm/types/memberaccess/MemberMapping.h"

class CInstance;

class CInstanceMemberMap {
 public:
  // Maps the classes of the two instances (borrowed for the map's life).
  // Without two instances of classes, or on a conflict of mapped names
  // (the error of the request), the map holds no pairs.
  CInstanceMemberMap(CInstance* pFirst, CInstance* pSecond, IMappingRequest& request) noexcept;
  CInstanceMemberMap(const CInstanceMemberMap&) = delete;
  CInstanceMemberMap& operator=(const CInstanceMemberMap&) = delete;

  bool bMapped() const noexcept { return m_mapping.pSourceFirst != nullptr; }
  CInstance* pFirst() const noexcept { return m_pFirst; }
  CInstance* pSecond() const noexcept { return m_pSecond; }
  // The pairs with the first (second) instance's member first; null when
  // nothing is mapped.
  const CPairList* pFirstInstanceFirst() const noexcept;
  const CPairList* pSecondInstanceFirst() const noexcept;

 private:
  CInstance* m_pFirst;
  CInstance* m_pSecond;
  SMapping m_mapping;
};
