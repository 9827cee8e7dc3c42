#include "vm/variables/instancevalues/InstanceBinary.h"

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/CollectionWalkGuard.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/variables/instancevalues/InstanceValueHost.h"
#include "vm/variables/storage/StorageTypedValue.h"

namespace {

void WriteEmptyBlock(CBinaryStream& stream) noexcept { stream.nEndSizedBlock(stream.nBeginSizedBlock()); }

// Overwrites the 32-bit word at nOffset, keeping the cursor.
void Patch(CBinaryStream& stream, uint32_t nOffset, uint32_t nValue) noexcept {
  const uint32_t nEnd = stream.nPosition();
  if (stream.bSetPosition(nOffset)) stream.WriteInt32(nValue);
  stream.bSetPosition(nEnd);
}

void WriteRecordExtra(CBinaryStream& stream, CInstance* pInstance) noexcept {
  std::u16string name, text;
  int32_t nNumber = 0;
  IInstanceValueHost* pHost = pInstanceValueHost();
  if (!pHost || !pHost->bRecordIdentity(pInstance, &name, &nNumber, &text)) {
    // Without the record service: two empty texts and 0.
    name.clear();
    text.clear();
    nNumber = 0;
  }
  const uint32_t nBlock = stream.nBeginSizedBlock();
  stream.WriteStringRecord(name);
  stream.WriteInt32(uint32_t(nNumber));
  stream.WriteStringRecord(text);
  stream.nEndSizedBlock(nBlock);
}

// The mark of a member record's flags byte that the binary form writes it.
constexpr uint8_t kMemberWritten = 0x2;

// Every member whose record is marked written and not excluded (static);
// the count is the class's whole member count.
void WriteMembers(CBinaryStream& stream, CInstance* pInstance) noexcept {
  CClassDescription* pClass = pInstance->pDescription();
  const auto& members = pClass->m_variables;
  stream.WriteInt32(uint32_t(members.size()));
  for (size_t i = 0; i < members.size(); ++i) {
    const CVariableEntry* pEntry = members[i];
    if (!pEntry || pEntry->bStatic() || !(pEntry->nFlags & kMemberWritten)) continue;
    const uint8_t* pStorage =
        pInstance->pDataBase() + pClass->nDataDisplacement() + pClass->m_nBasePartSize + pEntry->nOffset;
    CTypedValue value;
    if (ConvertStorageToTypedValue(pStorage, pEntry->type, &value) != 0) continue;
    const uint32_t nBlock = stream.nBeginSizedBlock();
    stream.WriteInt32(uint32_t(i));
    value.WriteToStream(stream);
    stream.nEndSizedBlock(nBlock);
  }
  WriteEmptyBlock(stream);
}

// Writes the element when it is an instance; answers 1 when it was one.
uint32_t nWriteElement(CBinaryStream& stream, IElement* pElement) noexcept {
  CInstance* pHeld = pElementInstance(pElement);
  if (pHeld) WriteInstanceBinary(stream, pHeld);
  if (pElement) pElement->Release();
  return pHeld ? 1 : 0;
}

uint32_t nWriteListElements(CBinaryStream& stream, IListSource* pSource) noexcept {
  CCallBlock block(nullptr);
  const int32_t nCount = pSource->nCount(&block, nullptr);
  uint32_t nWritten = 0;
  for (int32_t i = 0; i < nCount; ++i) nWritten += nWriteElement(stream, pSource->pElementAt(i, &block, nullptr));
  return nWritten;
}

// Kind 6 writes each key with its element.
uint32_t nWriteKeyedElements(CBinaryStream& stream, IKeyedListSource* pSource, bool bWithKeys) noexcept {
  CCallBlock block(nullptr);
  const int32_t nCount = pSource->nCount(&block, nullptr);
  uint32_t nWritten = 0;
  for (int32_t i = 0; i < nCount; ++i) {
    IElement* pElement = pSource->pElementAt(i, &block, nullptr);
    if (!bWithKeys) {
      nWritten += nWriteElement(stream, pElement);
      continue;
    }
    CTypedValue key;
    CRefString text;
    if (pSource->nKeyAt(i, &key, &block, nullptr) == 0) key.nGetRefString(&text);
    const uint32_t nBlock = stream.nBeginSizedBlock();
    const char16_t* psz = text.pszGet();
    stream.WriteStringRecord(psz ? psz : u"");
    nWritten += nWriteElement(stream, pElement);
    stream.nEndSizedBlock(nBlock);
  }
  return nWritten;
}

void WriteCollectionMember(CBinaryStream& stream, CInstance* pInstance, const CCollectionMember& member,
                           uint32_t nIndex) noexcept {
  const int32_t nKind = member.nKind();
  if (nKind != kCollectionList && nKind != kCollectionKeyedList && nKind != kCollectionTextKeys) return;
  ICollectionSource* pCollection = member.pCollection(pInstance, nullptr, nullptr);
  if (!pCollection) return;
  const uint32_t nBlock = stream.nBeginSizedBlock();
  stream.WriteInt32(nIndex);
  stream.WriteInt32(uint32_t(member.m_nKind));
  const uint32_t nCountAt = stream.nPosition();
  stream.WriteInt32(0);
  const uint32_t nWritten =
      nKind == kCollectionList
          ? nWriteListElements(stream, static_cast<IListSource*>(pCollection))
          : nWriteKeyedElements(stream, static_cast<IKeyedListSource*>(pCollection), nKind == kCollectionTextKeys);
  Patch(stream, nCountAt, nWritten);
  stream.nEndSizedBlock(nBlock);
  pCollection->Release();
}

void WriteCollectionMembers(CBinaryStream& stream, CInstance* pInstance) noexcept {
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  const size_t nCount = pTable ? pTable->m_members.size() : 0;
  stream.WriteInt32(uint32_t(nCount));
  for (size_t i = 0; i < nCount; ++i) {
    const CCollectionMember* pMember = pTable->m_members[i];
    if (pMember && pMember->m_bWritten && !(pMember->m_nFlags & kCollectionMemberNotVisited))
      WriteCollectionMember(stream, pInstance, *pMember, uint32_t(i));
  }
  WriteEmptyBlock(stream);
}

}  // namespace

void WriteInstanceBinary(CBinaryStream& stream, CInstance* pInstance) noexcept {
  const uint32_t nOuter = stream.nBeginSizedBlock();
  CCollectionWalkGuard guard(pInstance);
  if (pInstance && pInstance->pDescription() && !guard.bCycle()) {
    stream.WriteStringRecord(pInstance->pDescription()->Name());
    const uint32_t nExtra = stream.nBeginSizedBlock();
    if (pInstance->bIsComponentClass(kRecordClass)) WriteRecordExtra(stream, pInstance);
    stream.nEndSizedBlock(nExtra);
    WriteMembers(stream, pInstance);
    WriteCollectionMembers(stream, pInstance);
  }
  stream.nEndSizedBlock(nOuter);
}
