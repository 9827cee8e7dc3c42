/*
 * Makes a value out of one key of a collection member: the index is turned into a typed key once,
 * at creation, and later reads, counts and writes pass that key to the accessor source. A property
 * bound beforehand decides whether a read gives the element or its emptiness, and blocks writing.
 * The object holds a reference on the source from construction to deletion.
 */
#include "vm/variables/collections/AccessorElementRef.h"

#include <new>

#include "vm/types/state/StackEntry.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/EntryValues.h"
#include "vm/types/variablemodel/VariableErrors.h"

// The member is kept by reference and must outlive this object.
CAccessorElementRef::CAccessorElementRef(const CCollectionMember& member, IAccessorSource* pSource,
                                         bool bWritable) noexcept
    : m_member(member), m_pSource(pSource), m_bWritable(bWritable) {
  m_pSource->AddRef();
}

CAccessorElementRef* CAccessorElementRef::pNew(const CCollectionMember& member, IAccessorSource* pSource,
                                               const CStackEntry& index, bool bWritable, CExecContext* pContext,
                                               CXError* pError) noexcept {
  if (!pSource) return nullptr;
  auto* p = new (std::nothrow) CAccessorElementRef(member, pSource, bWritable);
  if (!p) return nullptr;
  if (!bEntryTypedValue(index, &p->m_key, pContext, pError)) {
    // DeleteThis, not a bare delete, gives back the source reference the constructor took.
    p->DeleteThis(true);
    return nullptr;
  }
  return p;
}

void CAccessorElementRef::DeleteThis(bool) noexcept {
  m_pSource->Release();
  delete this;
}

uint16_t CAccessorElementRef::nGetTypeCode(CExecContext*) noexcept {
  // Clears bit 0x100 and keeps the rest: 0x16f gives 0x6f, which is 111.
  return uint16_t(m_member.m_elementType.nCode() & 0xfeff);
}

// Accepts whatever number it is given; one that is not served fails later, in the read.
bool CAccessorElementRef::bBindProperty(int32_t nProperty, CXError*) noexcept {
  m_nProperty = nProperty;
  return true;
}

bool CAccessorElementRef::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                        uint32_t) noexcept {
  CCallBlock block(pContext);
  if (m_nProperty == -1) return m_pSource->nReadKey(m_key, pOut, &block, pError) == kCollectionDone;
  if (m_nProperty == kPropertyIsEmpty) {
    const int32_t nCount = m_pSource->nCountForKey(m_key, &block, pError);
    // Zero is a valid answer; only a negative count is a failure.
    if (nCount < 0) return false;
    pOut->SetBoolean(nCount == 0);
    return true;
  }
  SetVmError(pError, kErrReadRefused);
  return false;
}

bool CAccessorElementRef::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                        uint32_t) noexcept {
  if (!m_bWritable) return CVariableObject::bSetPropriete(source, pContext, pError, 0);
  if (m_nProperty != -1) {
    SetVmError(pError, kErrReadOnly);
    return false;
  }
  CTypedValue value;
  if (!bEntryTypedValue(source, &value, pContext, pError)) return false;
  CCallBlock block(pContext);
  return m_pSource->nWriteKey(m_key, value, &block, pError) == kCollectionDone;
}
