#include "vm/variables/model/MemberDescriptor.h"

#include <atomic>

#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

std::atomic<PFN_FindPropertyByName> gpfnFindProperty{nullptr};
std::atomic<PFN_PropertyResultType> gpfnResultType{nullptr};

constexpr uint16_t kNoProperty = 0xFFFF;

}  // namespace

int32_t nDescribedPropertyNumber(const SMemberDescriptor& descriptor, int32_t nKind) noexcept {
  if (descriptor.nKindCount > 0) {
    if (nKind < 0 || uint32_t(nKind) >= descriptor.nKindCount) return -2;
    const uint8_t* pEntry = descriptor.pKindTable + 2 * nKind;
    uint16_t nProperty = uint16_t(pEntry[0] | pEntry[1] << 8);
    return nProperty == kNoProperty ? -1 : nProperty;
  }
  PFN_FindPropertyByName pfnFind = gpfnFindProperty.load(std::memory_order_acquire);
  return pfnFind && descriptor.pszName ? pfnFind(nKind, descriptor.pszName) : -1;
}

void SetPropertyNameIndex(PFN_FindPropertyByName pfnFind) noexcept {
  gpfnFindProperty.store(pfnFind, std::memory_order_release);
}

void SetPropertyResultTypes(PFN_PropertyResultType pfnResultType) noexcept {
  gpfnResultType.store(pfnResultType, std::memory_order_release);
}

uint16_t nPropertyTypeCode(int32_t nFamily, int32_t nProperty, CExecContext*) noexcept {
  PFN_PropertyResultType pfnResultType = gpfnResultType.load(std::memory_order_acquire);
  if (nProperty == -1 || !pfnResultType) return 0;
  switch (pfnResultType(nFamily, nProperty)) {
    case 121: case 126: case 130: return 16;
    case 122: case 127: case 131: return 110;
    default: return 0;
  }
}

IVariable* pResolveMemberDescriptor(IVariable* pObject, const void* pDescriptor, CExecContext*,
                                    CXError* pError) noexcept {
  // An object designating a property has no members: the default refusal.
  if (pObject->bIsProperty() || !pDescriptor) {
    SetVmError(pError, kErrReadRefused);
    return nullptr;
  }
  const auto& descriptor = *static_cast<const SMemberDescriptor*>(pDescriptor);
  int32_t nProperty = nDescribedPropertyNumber(descriptor, pObject->nGetAccessKind());
  if (nProperty == -2) {
    ReportCodeTooRecent(pError, 4);
    return nullptr;
  }
  if (nProperty >= 0) return pObject->pGetProperty(nProperty, pError);
  if (descriptor.pszName && descriptor.pszName[0])
    SetVmError(pError, kErrMemberNotFound, descriptor.pszName);
  else
    SetVmError(pError, kErrNoPropertyBinding);
  return nullptr;
}
