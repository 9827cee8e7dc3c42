#pragma once
// CCollectionMember: a class member whose value is a collection object
// reached through an accessor, and the per-class table of such members in
// declaration order, with the default-member choices the language makes
// when it counts, indexes or walks an instance without naming a member.
#include <cstdint>
#include <string>
#include <vector>

#include "vm/types/valuetypes/ValueType.h"

class CClassDescription;
class CExecContext;
class CInstance;
class CXError;
class ICollectionSource;
struct CCollectionMember;

// Given the instance, the member's collection object with a reference, or
// null with the error set.
using PfnCollectionAccessor = ICollectionSource* (*)(CInstance* pInstance, const CCollectionMember& member,
                                                     CExecContext* pContext, CXError* pError) noexcept;

// Kinds of collection members; each has a second code treated alike.
enum : int32_t {
  kCollectionEnumerable = 2,  // also 15
  kCollectionList = 4,        // also 16
  kCollectionGrid = 5,        // also 18
  kCollectionTextKeys = 6,
  kCollectionKeyedList = 8,   // also 17
  kCollectionKeyedGrid = 9,   // also 19
  kCollectionAccessor = 13,   // also 20
  kCollectionMap = 14,        // also 21
};

// The first code of a kind (15 -> 2, 16 -> 4, 17 -> 8, 18 -> 5, 19 -> 9, 20 -> 13, 21 -> 14).
int32_t nBaseCollectionKind(int32_t nKind) noexcept;

enum : uint32_t {
  kCollectionMemberNotVisited = 0x40,  // m_nFlags: left out of visits of the instance
  kCollectionMemberNoName = 0x1,       // m_nNameFlags: cannot be reached by name
};

struct CCollectionMember {
  CClassDescription* m_pOwner = nullptr;
  std::u16string m_name;
  uint32_t m_nFlags = 0;
  int32_t m_nKind = 0;
  // Code 111 with the class identifier as parameters for instance elements.
  CValueType m_elementType;
  PfnCollectionAccessor m_pfnAccessor = nullptr;
  void* m_pAccessorData = nullptr;  // for the accessor's own use
  uint8_t m_nAccessorKind = 0;
  bool m_bDefault = false;          // the accessor entry's default mark
  bool m_bWritten = true;           // the accessor entry's mark: written in the binary form
  uint32_t m_nNameFlags = 0;

  int32_t nKind() const noexcept { return nBaseCollectionKind(m_nKind); }
  bool bHoldsInstances() const noexcept { return (m_elementType.nCode() & 0xfeff) == 111; }
  // The member's collection object with a reference; null with the error set
  // (error 1151 when the member has no accessor).
  ICollectionSource* pCollection(CInstance* pInstance, CExecContext* pContext, CXError* pError) const noexcept;
};

// The collection members of one class, in declaration order (not owned).
class CCollectionMemberTable {
 public:
  std::vector<const CCollectionMember*> m_members;

  // First member of kind 4, 8, 13 or 14; with bMarked, the first such
  // member carrying the default mark when one does.
  const CCollectionMember* pOneIndexDefault(bool bMarked) const noexcept;
  // First member of kind 5 or 9.
  const CCollectionMember* pTwoIndexDefault() const noexcept;
  // Counting and the adapter queries: the two-index default, else the
  // one-index default without the mark.
  const CCollectionMember* pCountDefault() const noexcept;
};

// The table of a class description, kept beside it until unregistered.
void RegisterCollectionMembers(const CClassDescription* pClass, const CCollectionMemberTable* pTable) noexcept;
void UnregisterCollectionMembers(const CClassDescription* pClass) noexcept;
// Null when the class has no collection member.
const CCollectionMemberTable* pCollectionMembersOf(const CClassDescription* pClass) noexcept;
const CCollectionMemberTable* pCollectionMembersOf(const CInstance* pInstance) noexcept;
// The collection member of the instance's class that bears the name (case
// and accents ignored) and may be reached by name; null when none does.
const CCollectionMember* pCollectionMemberNamed(const CInstance* pInstance, const char16_t* pszName) noexcept;
