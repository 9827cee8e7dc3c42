#include "vm/interpreter/members/MemberCriteriaParse.h"

#include <string>
#include <string_view>

#include "common/text/NameKey.h"
#include "common/values/TypeCodes.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Where the members of an element type live: the description that names
// them and where the description's data starts in the row's storage.
struct SMemberOwner {
  CMemberScope* pScope = nullptr;
  uint32_t nDataStart = 0;
};

// Structures keep their members from the start of their block; instances
// after the class's data displacement. False for every other element type,
// or when a class cannot be completed (its error set then).
bool bMemberOwner(const CValueType& elementType, SMemberOwner* pOwner, CXError* pError) noexcept {
  auto* pScope = static_cast<CMemberScope*>(elementType.pDescription());
  switch (elementType.nCode() & kTypeCompareMask) {
    case kVtStructure:
    case kVtDynamicStructure: pOwner->pScope = pScope; break;
    case kVtClassInstance:
    case kVtClassReference: {
      auto* pClass = static_cast<CClassDescription*>(pScope);
      if (pClass && !bCompleteClassDescription(pClass, pError)) return false;
      pOwner->pScope = pClass;
      pOwner->nDataStart = pClass ? pClass->nDataDisplacement() : 0;
      break;
    }
    default: break;
  }
  if (!pOwner->pScope) SetVmErrorWithTypeName(pError, kErrCriterionType, nullptr, elementType);
  return pOwner->pScope != nullptr;
}

// One step of a member path: an instance variable of the scope (static
// members have no storage in the row). Adds its offset to *pnOffset.
bool bFindStoredMember(CMemberScope* pScope, const std::u16string& name, uint32_t* pnOffset,
                       CValueType* pType) noexcept {
  CNameKey key;
  key.source = name.c_str();
  UpdateNameKey(key);
  uint8_t nAccess = 0;
  const CVariableEntry* pEntry = pScope->pFindVariable(key, &nAccess, false);
  uint32_t nAddress = 0;
  if (!pEntry || pEntry->bStatic() || !pScope->bFindVariable(key, &nAddress, pType, nullptr, nullptr)) return false;
  *pnOffset += nAddress;
  return true;
}

// The offset and type of a member path: names joined by "." go down
// through members that are structures held inline.
bool bResolvePath(const SMemberOwner& owner, const std::u16string& path, SSortCriterion* pOut,
                  CXError* pError) noexcept {
  try {
    CMemberScope* pScope = owner.pScope;
    uint32_t nOffset = owner.nDataStart;
    CValueType type;
    for (size_t nStart = 0;;) {
      const size_t nDot = path.find(u'.', nStart);
      if (!pScope || !bFindStoredMember(pScope, path.substr(nStart, nDot - nStart), &nOffset, &type)) {
        SetVmError(pError, kErrArrayMemberPath, path.c_str(), owner.pScope->Name().c_str());
        return false;
      }
      if (nDot == std::u16string::npos) break;
      const bool bInline = (type.nCode() & kTypeCompareMask) == kVtStructure;
      pScope = bInline ? static_cast<CMemberScope*>(type.pDescription()) : nullptr;
      nStart = nDot + 1;
    }
    pOut->nOffset = nOffset;
    pOut->type = type;
    return true;
  } catch (...) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
}

}  // namespace

uint32_t nParseMemberCriteria(CExecContext*, const CValueType& elementType, const std::vector<SCriterion>& fields,
                              std::vector<SSortCriterion>* pCriteria, uint32_t, CXError* pError) noexcept {
  SMemberOwner owner;
  if (!bMemberOwner(elementType, &owner, pError)) return kCriteriaParseFailed;
  for (const SCriterion& field : fields) {
    SSortCriterion criterion;
    criterion.bAscending = field.bAscending;
    if (!bResolvePath(owner, field.name, &criterion, pError)) return kCriteriaParseFailed;
    const uint16_t nCode = criterion.type.nCode() & kTypeCompareMask;
    if (!bCanCompareEx(nCode, nCode, 0)) {
      SetVmErrorWithTypeName(pError, kErrCriterionType, nullptr, elementType);
      return kCriteriaParseFailed;
    }
    try {
      pCriteria->push_back(criterion);
    } catch (...) {
      SetVmError(pError, kErrArrayNoMemory);
      return kCriteriaParseFailed;
    }
  }
  return kCriteriaGiven;
}
