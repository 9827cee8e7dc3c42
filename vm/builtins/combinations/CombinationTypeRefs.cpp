/*
 * Binds a library's reference to a combination type and turns indexes of its name list into member
 * sets. A reference starts unresolved; bEnsureResolved must succeed before pMemberByIndex can find
 * a member, because until then the list is empty and every index is out of range.
 */
#include "vm/builtins/combinations/CombinationTypeRefs.h"

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/builtins/combinations/CombinationValues.h"
#include "vm/builtins/declarations/StoredForms.h"
#include "vm/builtins/declarations/TypeRefTable.h"

CCombinationTypeRef::~CCombinationTypeRef() {
  // The placeholders were built with a pointer to the type, so they go before the reference on it.
  m_placeholders.clear();
  if (m_pType)
    m_pType->Release();
}

bool CCombinationTypeRef::bEnsureResolved(ICombinationTypeFinder& finder, uint32_t nCodePage,
                                          CXError* pError) noexcept {
  if (m_pType)
    return true;
  CCombinationType* pType = finder.pFindCombinationType(m_libraryName, m_typeName);
  // m_pType is still null here, so a later call tries again.
  if (!pType || !bResolveMembers(*pType)) {
    if (pError)
      pError->SetError(VmModuleInfo(), kErrCombinationTypeNotFound, m_typeName.c_str());
    return false;
  }
  pType->AddRef();
  // Set before the binding, since bBindNames looks the names up in m_pType.
  m_pType = pType;
  CBinaryStream& stream = finder.DescriptionStream();
  // The stream belongs to the finder, so its position is put back whether the binding succeeds or
  // not.
  const uint32_t cursor = stream.nPosition();
  const bool bound = stream.bSetPosition(m_nNameListOffset) && bBindNames(stream, nCodePage);
  stream.bSetPosition(cursor);
  if (!bound) {
    // A half-bound list is dropped completely, so that a new attempt does not append to it.
    m_members.clear();
    m_placeholders.clear();
    m_pType = nullptr;
    pType->Release();
  }
  return bound;
}

bool CCombinationTypeRef::bBindNames(CBinaryStream& stream, uint32_t nCodePage) noexcept {
  CSizedBlockReader list(stream);
  if (!list.bOpen() || !list.bInside(4))
    return false;
  const int32_t count = int32_t(stream.ReadInt32());
  for (int32_t i = 0; i < count; ++i) {
    CSizedBlockReader entry(stream);
    std::u16string name;
    if (!list.bInside(4) || !entry.bOpen() || entry.nEnd() > list.nEnd() ||
        !bReadStoredText(stream, kStringRecordOrAnsi, nCodePage, &name))
      return false;
    entry.End();
    // Each name adds exactly one entry, found or not, which keeps list positions and indexes
    // equal.
    if (const CCombinationMember* pMember = pFindMemberByName(*m_pType, name, true)) {
      m_members.push_back(pMember);
      continue;
    }
    m_placeholders.push_back(std::make_unique<CPlaceholderMember>(m_pType, std::move(name)));
    // The raw pointer stays valid when m_placeholders grows, because only the unique_ptr moves.
    m_members.push_back(m_placeholders.back().get());
  }
  list.End();
  return true;
}

CCombinationSet* pMemberByIndex(const CCombinationTypeRef& ref, int32_t nIndex, CXError* pError) noexcept {
  if (nIndex < 0 || nIndex >= ref.nCount()) {
    // The error carries the index when it is negative, otherwise the count: with 3 members, -2
    // reports -2 and 5 reports 3.
    if (pError)
      pError->SetError(VmModuleInfo(), kErrCombinationIndex, nIndex < 0 ? nIndex : ref.nCount());
    return nullptr;
  }
  // Validation may refuse the member, and the member it returns is the one used from here on.
  const CCombinationMember* pMember = ref.pMemberAt(nIndex)->pValidate(pError);
  if (!pMember)
    return nullptr;
  return pMemberSet(*pMember, pMember->pOwner()->pLibrary(), pError);
}

std::unique_ptr<CCombinationTypeRef> pMakeCombinationTypeRef(const STypeRefEntry& entry) {
  if (entry.nKind != kTypeRefWithTable)
    return nullptr;
  // The entry's body offset becomes the position of the name list, which is not read until the
  // reference is resolved.
  return std::make_unique<CCombinationTypeRef>(entry.name, entry.libraryName, entry.nBodyOffset);
}
