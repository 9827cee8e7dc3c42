#include "vm/variables/collections/MapAdapter.h"

#include <new>

#include "common/values/CTypedValue.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/EntryValues.h"

namespace {

// Key type of the described array: the member does not declare one, and
// text keys are what associative arrays take by default.
constexpr uint16_t kDescribedKeyType = 16;

}  // namespace

CMapAdapter* CMapAdapter::pNew(const CCollectionMember& member, IAccessorSource* pSource) noexcept {
  if (!pSource) return nullptr;
  auto* p = new (std::nothrow) CMapAdapter(member, pSource);
  if (!p) pSource->Release();
  return p;
}

void CMapAdapter::Release() noexcept {
  m_pSource->Release();
  delete this;
}

uint32_t CMapAdapter::nDeleteAll(CExecContext* pContext, CXError* pError) noexcept {
  CCallBlock block(pContext);
  return m_pSource->nDeleteAllKeys(&block, pError);
}

uint32_t CMapAdapter::nAddWithKey(const CStackEntry& value, const CStackEntry& key, CExecContext* pContext,
                                  CXError* pError) noexcept {
  CTypedValue typedKey, typedValue;
  if (!bEntryTypedValue(key, &typedKey, pContext, pError) || !bEntryTypedValue(value, &typedValue, pContext, pError))
    return kCollectionFailed;
  CCallBlock block(pContext);
  return m_pSource->nAddKey(typedKey, typedValue, &block, pError);
}

uint32_t CMapAdapter::nDeleteKey(const CStackEntry& key, CExecContext* pContext, CXError* pError,
                                 int32_t* pnCount) noexcept {
  if (pnCount) *pnCount = 1;
  CTypedValue typedKey;
  if (!bEntryTypedValue(key, &typedKey, pContext, pError)) return kCollectionFailed;
  CCallBlock block(pContext);
  return m_pSource->nDeleteKey(typedKey, &block, pError);
}

int32_t CMapAdapter::nDescribeType(STypeTarget* pTarget, CExecContext*, CXError*) noexcept {
  auto* pDeclared = new (std::nothrow) CAssociativeArray(m_member.m_elementType, kDescribedKeyType, 0, 0);
  if (!pDeclared) return -1;
  pDeclared->AddRef();  // held here until the description takes its own
  const bool bMade = bMakeAssociativeType(pDeclared, &pTarget->type);
  pDeclared->Release();
  if (!bMade) return -1;
  pTarget->nFlags |= 1;
  return 0;
}
