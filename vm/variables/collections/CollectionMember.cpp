/*
 * Finds which collection member an operation on an instance means, and fetches that member's
 * collection object. Classes register their tables in one map guarded by a mutex; lookups go from
 * instance to class description to table, and the choice by kind or name then scans that table in
 * declaration order. Tables and members are only pointed to, so they must stay alive while
 * registered or in use.
 */
#include "vm/variables/collections/CollectionMember.h"

#include <map>
#include <mutex>

#include "common/text/TextCompare.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionErrors.h"

// Codes without a twin, and codes already reduced, come back unchanged, so a second call does no
// harm. The mapping is not in step with the codes: 17 gives 8 but 18 gives 5.
int32_t nBaseCollectionKind(int32_t nKind) noexcept {
  switch (nKind) {
    case 15: return kCollectionEnumerable;
    case 16: return kCollectionList;
    case 17: return kCollectionKeyedList;
    case 18: return kCollectionGrid;
    case 19: return kCollectionKeyedGrid;
    case 20: return kCollectionAccessor;
    case 21: return kCollectionMap;
    default: return nKind;
  }
}

ICollectionSource* CCollectionMember::pCollection(CInstance* pInstance, CExecContext* pContext,
                                                  CXError* pError) const noexcept {
  if (!m_pfnAccessor || !pInstance) {
    SetVmError(pError, kErrIndexNoMember);
    return nullptr;
  }
  return m_pfnAccessor(pInstance, *this, pContext, pError);
}

namespace {

bool bOneIndexKind(int32_t nKind) noexcept {
  return nKind == kCollectionList || nKind == kCollectionKeyedList || nKind == kCollectionAccessor ||
         nKind == kCollectionMap;
}

}  // namespace

// With members of kinds 5, 4 and 14, the last one marked, the answer is the kind 4 member without
// bMarked and the kind 14 one with it.
const CCollectionMember* CCollectionMemberTable::pOneIndexDefault(bool bMarked) const noexcept {
  const CCollectionMember* pFirst = nullptr;
  for (const CCollectionMember* p : m_members) {
    if (!bOneIndexKind(p->nKind())) continue;
    if (!bMarked) return p;
    if (p->m_bDefault) return p;
    if (!pFirst) pFirst = p;
  }
  return pFirst;
}

const CCollectionMember* CCollectionMemberTable::pTwoIndexDefault() const noexcept {
  for (const CCollectionMember* p : m_members)
    if (p->nKind() == kCollectionGrid || p->nKind() == kCollectionKeyedGrid) return p;
  return nullptr;
}

const CCollectionMember* CCollectionMemberTable::pCountDefault() const noexcept {
  // A grid wins even when a list is declared before it.
  const CCollectionMember* p = pTwoIndexDefault();
  return p ? p : pOneIndexDefault(false);
}

namespace {

struct SRegistry {
  std::mutex lock;
  std::map<const CClassDescription*, const CCollectionMemberTable*> tables;
};

SRegistry& Registry() noexcept {
  // Built on first use, so it is ready even for a class registered during static initialisation.
  static SRegistry registry;
  return registry;
}

}  // namespace

void RegisterCollectionMembers(const CClassDescription* pClass, const CCollectionMemberTable* pTable) noexcept {
  SRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  // Inserting may throw for lack of memory, and an exception leaving a noexcept function ends the
  // program.
  try {
    r.tables[pClass] = pTable;
  } catch (...) {
  }
}

void UnregisterCollectionMembers(const CClassDescription* pClass) noexcept {
  SRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.tables.erase(pClass);
}

const CCollectionMemberTable* pCollectionMembersOf(const CClassDescription* pClass) noexcept {
  SRegistry& r = Registry();
  // The lock covers the lookup only; the caller uses the returned table after it is released.
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.tables.find(pClass);
  return it == r.tables.end() ? nullptr : it->second;
}

const CCollectionMemberTable* pCollectionMembersOf(const CInstance* pInstance) noexcept {
  return pInstance ? pCollectionMembersOf(pInstance->pDescription()) : nullptr;
}

const CCollectionMember* pCollectionMemberNamed(const CInstance* pInstance, const char16_t* pszName) noexcept {
  constexpr uint32_t kIgnoreCaseAndAccents = 3;
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  if (!pTable || !pszName) return nullptr;
  for (const CCollectionMember* p : pTable->m_members)
    if (!(p->m_nNameFlags & kCollectionMemberNoName) && nCompareText(p->m_name.c_str(), pszName, kIgnoreCaseAndAccents) == 0)
      return p;
  return nullptr;
}
