/*
 * Builds the member tables of enumerations and finds, stores, compares and describes values, which
 * are pointers to members. Members of different enumerations are matched by identity, the address
 * of the definition reached through the copies, and not by name. Tables keep pointers to
 * definitions and to copied members, so both must outlive the enumeration and stay in place. Base
 * enumerations have to be filled before the members that copy from them are added.
 */
#include "vm/builtins/enumerations/EnumerationTypes.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/text/TextCompare.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

constexpr uint32_t kNameComparison = 3;  // case and accents ignored

bool bSameName(const std::u16string& a, std::u16string_view b) {
  // The comparison takes zero-terminated text, which a view does not guarantee, hence the copy.
  const std::u16string other(b);
  return nCompareText(a.c_str(), other.c_str(), kNameComparison) == 0;
}

void ReportMemberNotFound(CXError* pError, std::u16string_view name, const CEnumeration& enumeration) {
  if (!pError)
    return;
  const std::u16string text(name);
  pError->SetError(VmModuleInfo(), kErrEnumMemberNotFound, text.c_str(), enumeration.Name().c_str());
}

}  // namespace

const CEnumMember* CEnumMember::pValidate(CXError* pError) const noexcept {
  // Unresolved means both the position -1 and no definition; such a member still needs an owner,
  // whose name goes into the error.
  if (m_nPosition != kUnresolvedPosition || m_pDefinition)
    return this;
  ReportMemberNotFound(pError, m_name, *m_pOwner);
  return nullptr;
}

const SEnumMemberDef* CEnumMember::pIdentity() const noexcept {
  // Follows the copies down to a member that copies nothing. An inherited member has a definition
  // of its own, but it is passed over in favour of the base member's.
  return m_pCopied ? m_pCopied->pIdentity() : m_pDefinition;
}

const CEnumMember* CEnumeration::pMemberAt(int32_t nIndex) const noexcept {
  if (nIndex < 0 || nIndex >= nCount())
    return nullptr;
  const size_t index = size_t(nIndex);
  // With 3 own and 2 inherited members, index 4 gives inherited member 4 - 3 = 1, the second one.
  return index < m_own.size() ? m_own[index].get() : m_inherited[index - m_own.size()].get();
}

const CEnumMember* CEnumeration::pMemberByIdentity(const SEnumMemberDef* pIdentity) const noexcept {
  for (int32_t i = 0; i < nCount(); ++i)
    if (pMemberAt(i)->pIdentity() == pIdentity)
      return pMemberAt(i);
  return nullptr;
}

bool AddOwnMember(CEnumeration& enumeration, const SEnumMemberDef& definition, IEnumerationSource& source) noexcept {
  // The position is the count so far, so it equals the index in pMemberAt as long as own members
  // are added before inherited ones.
  const int32_t position = enumeration.nCount();
  if (definition.nBaseMember < 0) {
    enumeration.Own().push_back(
        std::make_unique<CEnumMember>(&enumeration, position, definition.name, &definition, nullptr));
    return true;
  }
  const CEnumMember* pBase = nullptr;
  // A base in the same enumeration must be an own member added earlier: with two own members so
  // far, base member 2 is not found. In another enumeration the index covers the whole table,
  // inherited members included.
  if (definition.nBaseEnumeration == enumeration.nModuleIndex()) {
    if (size_t(definition.nBaseMember) < enumeration.OwnMembers().size())
      pBase = enumeration.OwnMembers()[size_t(definition.nBaseMember)].get();
  } else if (CEnumeration* pBaseEnumeration = source.pEnumerationAt(definition.nBaseEnumeration)) {
    pBase = pBaseEnumeration->pMemberAt(definition.nBaseMember);
  }
  if (!pBase)
    return false;
  enumeration.Inherited().push_back(
      std::make_unique<CEnumMember>(&enumeration, position, pBase->Name(), &definition, pBase));
  return true;
}

bool bAddBaseMembers(CEnumeration& enumeration, const CEnumeration& base) noexcept {
  for (const auto& pMember : base.OwnMembers())
    enumeration.Own().push_back(std::make_unique<CEnumMember>(&enumeration, enumeration.nCount(), pMember->Name(),
                                                              pMember->pDefinition(), nullptr));
  // Copies are tied to the matching member here, not to the one in the base. If the base has own
  // member A and an inherited copy of A, the first loop makes a new A with the same definition,
  // and the copy then finds it. On failure the members added so far remain.
  for (const auto& pMember : base.InheritedMembers()) {
    const CEnumMember* pMatch = nullptr;
    for (const auto& pOwn : enumeration.OwnMembers())
      if (pOwn->pIdentity() == pMember->pIdentity())
        pMatch = pOwn.get();
    if (!pMatch)
      return false;
    enumeration.Inherited().push_back(std::make_unique<CEnumMember>(&enumeration, enumeration.nCount(),
                                                                    pMatch->Name(), pMember->pDefinition(), pMatch));
  }
  return true;
}

const CEnumMember* pFindMember(const CEnumeration& enumeration, std::u16string_view name, bool bSkipUnbound) noexcept {
  for (int32_t i = 0; i < enumeration.nCount(); ++i) {
    const CEnumMember* pMember = enumeration.pMemberAt(i);
    if (bSkipUnbound && !pMember->pDefinition())
      continue;
    if (bSameName(pMember->Name(), name))
      return pMember;
  }
  return nullptr;
}

const CEnumMember* pFindMemberOrError(const CEnumeration& enumeration, std::u16string_view name,
                                      CXError* pError) noexcept {
  // An empty name is not looked up and goes straight to the error.
  const CEnumMember* pMember = name.empty() ? nullptr : pFindMember(enumeration, name, false);
  if (!pMember)
    ReportMemberNotFound(pError, name, enumeration);
  return pMember;
}

bool bBelongsTo(const CEnumeration& enumeration, const CEnumMember* pMember, const CEnumMember** ppOut,
                CXError* pError) noexcept {
  *ppOut = nullptr;
  if (!pMember)
    return true;
  if (pMember->pOwner() == &enumeration) {
    *ppOut = pMember;
    return true;
  }
  // A member of another enumeration is accepted when one here has the same identity, and the
  // caller gets the local one.
  if (const CEnumMember* pCopy = enumeration.pMemberByIdentity(pMember->pIdentity())) {
    *ppOut = pCopy;
    return true;
  }
  if (pError)
    ReportConversionFailure(pError, kVtEnumeration, kVtEnumeration, kEnumReasonOtherEnumeration);
  return false;
}

bool bStoreEnumValue(const CEnumeration& enumeration, const CEnumMember** ppOut, const CStackEntry& entry,
                     CXError* pError) noexcept {
  const uint16_t kind = entry.nKind();
  // A zero for an enumeration that does not admit the empty value falls through to the conversion
  // failure, like other integers.
  if (kind == kTypeInt32 && enumeration.bAdmitsEmpty() && entry.Get<int32_t>() == 0) {
    *ppOut = nullptr;
    return true;
  }
  if (kind == kVtEnumeration) {
    // bBelongsTo clears its output first; the local keeps the variable's old value intact when the
    // store fails.
    const CEnumMember* pFound = nullptr;
    if (!bBelongsTo(enumeration, static_cast<const CEnumMember*>(entry.pPointer()), &pFound, pError))
      return false;
    *ppOut = pFound;
    return true;
  }
  if (pError)
    ReportConversionFailure(pError, kind, kVtEnumeration, kEnumReasonNotEnumeration);
  return false;
}

bool bGetAssociatedValue(const CEnumMember* pMember, CStackEntry* pOut, CXError* pError) noexcept {
  if (!pMember) {
    pOut->SetNullInt32();
    return true;
  }
  // Read through the identity, so a copy gives the associated value of the member it copies.
  const SEnumMemberDef* pDefinition = pMember->pIdentity();
  if (pDefinition && pDefinition->bHasAssociatedValue())
    return pOut->bFromTypedValue(pDefinition->associated, pError);
  if (pError)
    pError->SetError(VmModuleInfo(), kErrNoAssociatedValue, pMember->Name().c_str(),
                     pMember->pOwner()->Name().c_str());
  return false;
}

bool bCompareEnumValues(const CEnumMember* pA, const CEnumMember* pB, int32_t* pOut) noexcept {
  if (!pA || !pB) {
    *pOut = 0;
    if (!pA && !pB)
      return true;
    // The empty value sorts before a member, provided that the member's enumeration admits it;
    // otherwise the two have no order.
    const CEnumMember* pPresent = pA ? pA : pB;
    if (!pPresent->pOwner()->bAdmitsEmpty())
      return false;
    *pOut = pA ? 1 : -1;
    return true;
  }
  if (pA->pIdentity() == pB->pIdentity()) {
    *pOut = 0;
    return true;
  }
  // Both positions must come from one table. If A is at 2 and B's match in A's enumeration is at
  // 5, the result is -3, so A comes first. The next test tries B's enumeration the same way.
  if (const CEnumMember* pMatch = pA->pOwner()->pMemberByIdentity(pB->pIdentity())) {
    *pOut = pA->nPosition() - pMatch->nPosition();
    return true;
  }
  if (const CEnumMember* pMatch = pB->pOwner()->pMemberByIdentity(pA->pIdentity())) {
    *pOut = pMatch->nPosition() - pB->nPosition();
    return true;
  }
  return false;
}

void SetDefaultMember(const CEnumeration& enumeration, const CEnumMember** ppOut, std::u16string_view name) noexcept {
  // An unknown name raises no error here; an enumeration without members gives null.
  const CEnumMember* pNamed = name.empty() ? nullptr : pFindMember(enumeration, name, false);
  *ppOut = pNamed ? pNamed : enumeration.pMemberAt(0);
}

void DescribeEnumValue(const CEnumMember* pMember, SEnumValueDescription* pDescription) noexcept {
  pDescription->text = pMember ? pMember->Name() : std::u16string();
  pDescription->nType = kVtEnumeration;
  pDescription->nFlags = kDescriptionHasText;
}
